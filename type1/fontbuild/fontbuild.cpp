/*
 * Turns the readable text form of a Type 1 font back into a PFA or PFB font. RunFontbuild reads
 * the input one line at a time with ReadLine, and HandleLine copies each line out through PutText.
 * Once the exact "currentfile eexec" line is seen, PutText encrypts, and PutByte routes every byte
 * into PFB segments, PFA hex lines or raw output. After a /Subrs line, a '{' hands control to
 * AssembleCharstring, which encodes, encrypts and writes the charstring. EndEexec always closes
 * the run with the clear trailer. All state lives in the global Build, which StartBuild must reset
 * before each run.
 */
#include "fontbuild.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "type1/charstring.h"
#include "type1/cipher.h"
#include "type1/hex_line_writer.h"
#include "type1/tool.h"

namespace fontbuild {

// Global, read by StartBuild and by every PutByte, so callers set it before RunFontbuild and it
// persists between runs.
FontbuildSettings Settings;

namespace {

using type1::ReadByte;
using type1::WriteByte;

// The program's own texts.
constexpr char kRevisionText[] = "$Revision: 1.2 $";
constexpr char kBanner[] = "This is fontbuild %s.\n";
constexpr char kUsage[] =
    "usage: fontbuild [-b] [-l block-length] [input [output]]\n"
    "\n-b means output in PFB format, otherwise PFA format.\n"
    "The block length applies to the length of blocks in the\n"
    "PFB output file; the default is to use the largest possible.\n";
constexpr char kNoStartCommand[] = "error: couldn't find charstring start command\n";
constexpr char kCannotUse[] = "error: cannot use `%s' in charstring\n";
constexpr char kBufferFull[] = "error: charstring_buf full (%d bytes)\n";
constexpr char kTokenTooLong[] = "error: token `%.64s...' too long for charstring\n";
constexpr char kNumberOutOfRange[] = "error: number `%s' out of range in charstring\n";
constexpr char kStartCommandTooLong[] = "error: charstring start command `%.*s' too long\n";
constexpr char kEexecLine[] = "currentfile eexec\n";
constexpr char kSubrs[] = "/Subrs";
constexpr char kLenIV[] = "/lenIV";
constexpr char kStringCurrentfile[] = "string currentfile";
// The trailer is eight of these 64-zero lines followed by cleartomark, always written in the clear
// after eexec ends.
constexpr char kZeroLine[] = "0000000000000000000000000000000000000000000000000000000000000000\n";
constexpr int kZeroLines = 8;
constexpr char kCleartomark[] = "cleartomark\n";

// ReadLine stops at 255 bytes, so a longer line reaches HandleLine in pieces. AssembleCharstring
// reuses the same buffer for tokens.
constexpr int32_t kLineSize = 256;  // at most 255 bytes and the terminator; also holds tokens
// The capacity includes the lenIV leading bytes: 4 of them plus 65531 one-byte numbers fill it
// exactly.
constexpr int32_t kCharstringBufSize = 65535;
// Holds up to 31 characters plus the terminator; a longer name fails in PickUpStartCommand.
constexpr int32_t kStartCommandSize = 32;  // names in fonts are two characters (RD, -|)
// Caps how much of a too-long start command the message shows.
constexpr int32_t kShownNameLength = 64;
// Zero bytes encrypted right after the eexec line, ahead of the private text.
constexpr int kEexecLeadingBytes = 4;

// eexec_active switches PutThroughEexec to encrypting and PFA output to hex. charstring_section is
// set by /Subrs and never cleared. charstring_start tells HandleLine that a '{' ended the line.
struct BuildState {
  FILE* in;
  FILE* out;
  FILE* err;
  bool eexec_active;
  type1::Type1Cipher eexec;
  type1::Type1Cipher charstring;
  type1::HexLineWriter hex;
  int32_t lenIV;
  bool charstring_section;
  char start_command[kStartCommandSize];
  uint8_t line[kLineSize];
  int32_t line_length;
  bool charstring_start;
  int32_t charstring_length;
  uint8_t charstring_buf[kCharstringBufSize];
  type1::PfbSegmentWriter segments;
};

BuildState Build;

// Each field is reset because Build outlives a run; benchmarks and tests call RunFontbuild many
// times.
void StartBuild(FILE* in, FILE* out, FILE* err) {
  Build.in = in;
  Build.out = out;
  Build.err = err;
  Build.eexec_active = false;
  Build.eexec = type1::Type1Cipher{};
  Build.charstring = type1::Type1Cipher{};
  Build.hex = type1::HexLineWriter{out, 0};
  Build.lenIV = 4;
  Build.charstring_section = false;
  Build.start_command[0] = '\0';
  Build.line[0] = 0;
  Build.line_length = 0;
  Build.charstring_start = false;
  Build.charstring_length = 0;
  // The block length is taken from Settings here, so changing Settings after the run has started
  // has no effect on the segment size.
  type1::PfbStart(Build.segments, out, Settings.block_length);
}

// For PFB, every byte goes into segments and only the segment type tells text from binary. For
// PFA, bytes are written as hex only while eexec is active.
void PutByte(uint8_t byte) {
  if (Settings.pfb_output) {
    type1::PfbPutByte(Build.segments, byte);
  } else if (Build.eexec_active) {
    type1::HexPutByte(Build.hex, byte);
  } else {
    WriteByte(Build.out, byte);
  }
}

// Encrypts first, then routes, so PFB binary segments and PFA hex both carry ciphertext.
void PutThroughEexec(uint8_t byte) {
  PutByte(Build.eexec_active ? type1::EncryptByte(Build.eexec, byte) : byte);
}

void PutText(const void* text, size_t length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(text);
  for (size_t i = 0; i < length; ++i) PutThroughEexec(bytes[i]);
}

void PutText(const char* text) { PutText(text, std::strlen(text)); }

// The eexec line is written before the flag is set, so it stays clear and closes the text segment.
// The flush then starts a binary segment. Example: 596 private bytes plus these 4 give 600, which
// split at 250 into 250, 250 and 100.
void StartEexec() {
  PutText(kEexecLine);
  if (Settings.pfb_output) {
    type1::PfbFlush(Build.segments);
    type1::PfbSetType(Build.segments, type1::kPfbBinary);
  }
  Build.eexec_active = true;
  type1::SetKey(Build.eexec, type1::kEexecKey);
  for (int i = 0; i < kEexecLeadingBytes; ++i) PutThroughEexec(0);
}

// Runs even if no eexec line was seen. PFA output then gets a '\n' and the trailer in the clear.
// The '\n' also ends the last hex line. The flag is cleared before the trailer so the trailer is
// not encrypted.
void EndEexec() {
  if (Settings.pfb_output) {
    type1::PfbFlush(Build.segments);
    type1::PfbSetType(Build.segments, type1::kPfbText);
  } else {
    WriteByte(Build.out, '\n');
  }
  Build.eexec_active = false;
  for (int i = 0; i < kZeroLines; ++i) PutText(kZeroLine);
  PutText(kCleartomark);
  if (Settings.pfb_output) type1::PfbFinish(Build.segments);
}

// Fills the line buffer. After /Subrs a '{' outside a comment starts a
// charstring: the line ends before it and charstring_start is set.
void ReadLine() {
  // A line ends after '\n', at 255 bytes, at EOF or just before a charstring '{'. That brace is
  // consumed, not stored. The comment flag lasts only for this line.
  Build.charstring_start = false;
  bool comment = false;
  Build.line_length = 0;
  for (;;) {
    const int c = ReadByte(Build.in);
    if (c == EOF) break;
    if (!comment && Build.charstring_section && c == '{') {
      Build.charstring_start = true;
      break;
    }
    Build.line[Build.line_length++] = static_cast<uint8_t>(c);
    if (c == '%') comment = true;
    if (c == '\n' || Build.line_length == kLineSize - 1) break;
  }
  // The line may itself hold zero bytes, so its length, not this terminator, bounds all later
  // scans.
  Build.line[Build.line_length] = 0;
}

// Where text first occurs in the line, or nullptr.
const uint8_t* FindInLine(const char* text) {
  // Bounded by line_length, so zero bytes inside the line do not stop the search.
  const size_t length = std::strlen(text);
  const uint8_t* end = Build.line + Build.line_length;
  for (const uint8_t* p = Build.line; p + length <= end; ++p)
    if (std::memcmp(p, text, length) == 0) return p;
  return nullptr;
}

// Exact match including the '\n', so "currentfile eexec\r\n" is not taken as the eexec line.
bool LineIs(const char* text) {
  const size_t length = std::strlen(text);
  return static_cast<size_t>(Build.line_length) == length && std::memcmp(Build.line, text, length) == 0;
}

// "%*s %d" from p: skip one word, then read a signed decimal clamped to 32
// bits. False when no number follows.
bool ReadNumberAfterWord(const uint8_t* p, int32_t* value) {
  // p points at "/lenIV". The digits are capped at 2^32 so a long run cannot overflow, then
  // clamped. Example: 99999999999 becomes INT32_MAX, and AssembleCharstring then overflows
  // charstring_buf. On false, lenIV keeps its value.
  const uint8_t* end = Build.line + Build.line_length;
  while (p < end && *p != 0 && !type1::IsWhiteSpace(*p)) ++p;
  while (p < end && type1::IsWhiteSpace(*p)) ++p;
  bool negative = false;
  // Only '-' makes the number negative; '+' is skipped.
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p >= end || *p < '0' || *p > '9') return false;
  int64_t number = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) number = std::min<int64_t>(number * 10 + (*p - '0'), int64_t{1} << 32);
  if (negative) number = -number;
  *value = static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
  return true;
}

// The name behind the first '/' before "string currentfile", as in
// /RD{string currentfile exch readstring pop}executeonly def.
void PickUpStartCommand(const uint8_t* found) {
  // Only the first '/' counts, and the name stops at white space or '{'. Example: "/-|{string
  // currentfile" gives "-|". With no slash, start_command is left as it was. "/ {" stores an empty
  // name, which HandleLine later refuses.
  const uint8_t* slash = nullptr;
  for (const uint8_t* p = Build.line; p < found; ++p) {
    if (*p == '/') {
      slash = p;
      break;
    }
  }
  if (slash == nullptr) return;
  const uint8_t* name = slash + 1;
  const uint8_t* name_end = name;
  while (name_end < found && !type1::IsWhiteSpace(*name_end) && *name_end != '{') ++name_end;
  const int32_t length = static_cast<int32_t>(name_end - name);
  if (length > kStartCommandSize - 1)
    type1::Fail(Build.err, kStartCommandTooLong, static_cast<int>(std::min(length, kShownNameLength)), name);
  std::memcpy(Build.start_command, name, static_cast<size_t>(length));
  Build.start_command[length] = '\0';
}

void AddCharstringByte(uint8_t byte) {
  // The bound is checked before each write, and every byte is encrypted with the charstring key as
  // it is added.
  if (Build.charstring_length >= kCharstringBufSize) type1::Fail(Build.err, kBufferFull, kCharstringBufSize);
  Build.charstring_buf[Build.charstring_length++] = type1::EncryptByte(Build.charstring, byte);
}

// An integer token: a digit or sign, then digits only; a lone sign is 0. A
// zero byte is no digit, so such a token is refused as a command would be.
bool IsIntegerToken(const char* token, int32_t length) {
  // The caller never passes an empty token. "12a" fails here and then fails as a command. "12\0" +
  // "34" fails on the zero byte, and the error shows only "12".
  if (!((token[0] >= '0' && token[0] <= '9') || token[0] == '-' || token[0] == '+')) return false;
  for (int32_t i = 1; i < length; ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

void AddNumberToken(const char* token, int32_t length) {
  const bool negative = token[0] == '-';
  int64_t value = 0;
  // The loop starts after a sign. The in-loop limit of INT32_MAX+1 stops a 200-digit token before
  // int64 overflows and still admits -2147483648. The check after negation catches +2147483648.
  for (int32_t i = (token[0] >= '0' && token[0] <= '9') ? 0 : 1; i < length; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > int64_t{INT32_MAX} + 1) type1::Fail(Build.err, kNumberOutOfRange, token);
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) type1::Fail(Build.err, kNumberOutOfRange, token);
  uint8_t bytes[5];
  const int size = type1::EncodeCharstringNumber(static_cast<int32_t>(value), bytes);
  for (int i = 0; i < size; ++i) AddCharstringByte(bytes[i]);
}

void AddCommandToken(const char* token, int32_t length) {
  // A token holding a zero byte can name no command.
  const type1::CharstringCommand* command =
      std::strlen(token) == static_cast<size_t>(length) ? type1::FindCharstringCommand(token) : nullptr;
  // The dereference below relies on Fail ending the run.
  if (command == nullptr) type1::Fail(Build.err, kCannotUse, token);
  AddCharstringByte(command->first);
  // Escape commands such as seac take a second byte; one-byte commands have kNoSecondByte.
  if (command->second != type1::kNoSecondByte) AddCharstringByte(static_cast<uint8_t>(command->second));
}

// Reads the charstring's tokens up to its closing brace, then writes its
// length, the start command and the encrypted bytes through eexec.
void AssembleCharstring() {
  // The key is reset for each charstring. A negative lenIV adds no leading bytes because the loop
  // does not run.
  Build.charstring_length = 0;
  type1::SetKey(Build.charstring, type1::kCharstringKey);
  for (int32_t i = 0; i < Build.lenIV; ++i) AddCharstringByte(0);
  // The line was already written by HandleLine, so its buffer is free to hold tokens.
  char* token = reinterpret_cast<char*>(Build.line);
  for (;;) {
    int c = ReadByte(Build.in);
    while (c != EOF && type1::IsWhiteSpace(c)) c = ReadByte(Build.in);
    if (c == EOF) break;
    if (c == '%') {
      while (c != EOF && c != '\n') c = ReadByte(Build.in);
      continue;
    }
    // A brace counts only at the start of a token. EOF also ends the charstring, and what was read
    // is still assembled.
    if (c == '}') break;  // what follows the brace is the next line's text, kept for the main loop
    int32_t length = 0;
    while (c != EOF && !type1::IsWhiteSpace(c)) {
      // Fails at 255 characters; the message shows the first 64 followed by "...".
      if (length == kLineSize - 1) {
        token[length] = '\0';
        type1::Fail(Build.err, kTokenTooLong, token);
      }
      token[length++] = static_cast<char>(c);
      c = ReadByte(Build.in);
    }
    token[length] = '\0';
    if (IsIntegerToken(token, length)) {
      AddNumberToken(token, length);
    } else {
      AddCommandToken(token, length);
    }
  }
  // The count covers every encrypted byte, lenIV bytes included. The text before the brace is
  // already out, so "dup 5{" becomes "dup 5" followed directly by the count, with no blank between
  // them.
  char count[16];
  std::snprintf(count, sizeof(count), "%d ", static_cast<int>(Build.charstring_length));
  PutText(count);
  PutText(Build.start_command);
  PutText(" ");
  for (int32_t i = 0; i < Build.charstring_length; ++i) PutThroughEexec(Build.charstring_buf[i]);
}

// "/Subrs" with white space right behind it; a line that names something
// longer, such as /SubrsX, still has its /lenIV or start command looked at.
bool NamesSubrs() {
  // Only the first "/Subrs" in the line is checked; at the end of the line it fails.
  const uint8_t* subrs = FindInLine(kSubrs);
  if (subrs == nullptr) return false;
  const uint8_t* behind = subrs + sizeof(kSubrs) - 1;
  return behind < Build.line + Build.line_length && type1::IsWhiteSpace(*behind);
}

void HandleLine() {
  // StartEexec writes the eexec line itself, hence the early return that skips PutText.
  if (LineIs(kEexecLine)) {
    StartEexec();
    return;
  }
  // At most one of these three checks applies to a line, in this order.
  if (NamesSubrs()) {
    Build.charstring_section = true;
  } else if (const uint8_t* lenIV = FindInLine(kLenIV); lenIV != nullptr) {
    ReadNumberAfterWord(lenIV, &Build.lenIV);
  } else if (const uint8_t* found = FindInLine(kStringCurrentfile); found != nullptr) {
    PickUpStartCommand(found);
  }
  PutText(Build.line, static_cast<size_t>(Build.line_length));
  if (Build.charstring_start) {
    if (Build.start_command[0] == '\0') type1::Fail(Build.err, kNoStartCommand);
    AssembleCharstring();
  }
}

}  // namespace

// At EOF the last ReadLine may return an empty line, which writes nothing. On Fail, the status is
// returned without EndEexec, and the output already written stays.
int RunFontbuild(FILE* in, FILE* out, FILE* err) {
  StartBuild(in, out, err);
  try {
    while (!std::feof(Build.in) && !std::ferror(Build.in)) {
      ReadLine();
      HandleLine();
    }
    EndEexec();
  } catch (const type1::Type1Exit& exit) {
    return exit.status;
  }
  return 0;
}

int FontbuildMain(int argc, char** argv) {
  type1::PrintBanner(stderr, kBanner, kRevisionText);
  // The leading '+' in the option string stops getopt at the first operand.
  opterr = 0;  // a wrong option gets the usage text, not getopt's own message
  int option;
  while ((option = getopt(argc, argv, "+bl:")) != -1) {
    switch (option) {
      case 'b':
        Settings.pfb_output = true;
        break;
      case 'l':
        Settings.block_length = type1::BlockLengthOption(optarg, stderr);
        break;
      default:
        std::fputs(kUsage, stderr);
        return 1;
    }
  }
  // At most an input and an output name; a missing one is passed as nullptr.
  if (argc - optind > 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return type1::RunOnNamedStreams(optind < argc ? argv[optind] : nullptr, "rb",
                                  optind + 1 < argc ? argv[optind + 1] : nullptr, RunFontbuild);
}

}  // namespace fontbuild
