#include "fontdump.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "type1/charstring.h"
#include "type1/cipher.h"
#include "type1/hex_line_writer.h"
#include "type1/mark_matcher.h"
#include "type1/segment_writer.h"
#include "type1/tool.h"

namespace fontdump {
namespace {

using type1::ReadByte;
using type1::WriteByte;

// The program's own texts.
constexpr char kRevisionText[] = "$Revision: 1.2 $";
constexpr char kBanner[] = "This is fontdump %s.\n";
constexpr char kNotPfb[] = "error: is this really a PFB file?\n";
constexpr char kUnknownCommand[] = "UNKNOWN_%d";
constexpr char kUnknownEscape[] = "UNKNOWN_12_%d";
constexpr char kBlockOpen[] = " {\n";
constexpr char kBlockClose[] = "\t}";
constexpr char kClosingLine[] = "mark currentfile closefile\n";
constexpr char kLenIV[] = "/lenIV ";

constexpr int kEnd = -1;
constexpr int32_t kLineSize = 256;  // at most 255 bytes and the terminator
constexpr int32_t kEexecLeadingBytes = 4;

struct DumpState {
  FILE* in;
  FILE* out;
  FILE* err;
  bool ended;  // the source has reported its end; it stays ended
  bool kind_chosen;
  bool pfb;
  int32_t segment_type;
  int32_t segment_left;
  bool hex_phase;
  type1::MarkMatcher mark;
  bool decrypting;
  type1::Type1Cipher eexec;
  type1::Type1Cipher charstring;
  int32_t lenIV;
  uint8_t line[kLineSize];
  int32_t line_length;
  bool charstring_follows;
  bool line_start;
};

DumpState Dump;

void StartDump(FILE* in, FILE* out, FILE* err) {
  Dump.in = in;
  Dump.out = out;
  Dump.err = err;
  Dump.ended = false;
  Dump.kind_chosen = false;
  Dump.pfb = false;
  Dump.segment_type = type1::kPfbText;
  Dump.segment_left = 0;
  Dump.hex_phase = false;
  Dump.mark = type1::MarkMatcher{};
  Dump.decrypting = false;
  Dump.eexec = type1::Type1Cipher{};
  Dump.charstring = type1::Type1Cipher{};
  Dump.lenIV = 4;
  Dump.line[0] = 0;
  Dump.line_length = 0;
  Dump.charstring_follows = false;
  Dump.line_start = true;
}

int EndOfInput() {
  Dump.ended = true;
  return kEnd;
}

// Reads a segment header's length; false at the end of the input.
bool ReadSegmentLength(int32_t* length) {
  uint32_t value = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c = ReadByte(Dump.in);
    if (c == EOF) return false;
    value |= static_cast<uint32_t>(c) << shift;
  }
  *length = static_cast<int32_t>(value);
  return true;
}

// One byte of font data: PFB segment data, PFA cleartext or PFA hex pairs.
int RawByte() {
  if (Dump.ended) return kEnd;
  int c = ReadByte(Dump.in);
  if (c == EOF) return EndOfInput();
  if (!Dump.kind_chosen) {
    Dump.kind_chosen = true;
    Dump.pfb = c == type1::kPfbMarker;
  }
  if (Dump.pfb) {
    if (Dump.segment_left <= 0) {
      // c is the marker of a segment header; its value is not tested.
      for (;;) {
        const int type = ReadByte(Dump.in);
        if (type == type1::kPfbEnd) return EndOfInput();
        if (type != type1::kPfbText && type != type1::kPfbBinary) type1::Fail(Dump.err, kNotPfb);
        Dump.segment_type = type;
        int32_t length = 0;
        if (!ReadSegmentLength(&length)) return EndOfInput();
        Dump.segment_left = length;
        if (length > 0) break;
        // An empty segment holds no data: the next byte is the next header's marker.
        if (ReadByte(Dump.in) == EOF) return EndOfInput();
      }
      c = ReadByte(Dump.in);
      if (c == EOF) return EndOfInput();
    }
    --Dump.segment_left;
    if (Dump.segment_type == type1::kPfbText && c == '\r') c = '\n';
    type1::FeedMark(Dump.mark, static_cast<uint8_t>(c));
    return c;
  }
  if (!Dump.hex_phase) {
    if (type1::FeedMark(Dump.mark, static_cast<uint8_t>(c))) Dump.hex_phase = true;
    return c;
  }
  // White space is skipped before a pair's first digit only.
  while (type1::IsWhiteSpace(c)) {
    c = ReadByte(Dump.in);
    if (c == EOF) return EndOfInput();
  }
  const int low = ReadByte(Dump.in);
  if (low == EOF) return EndOfInput();
  return type1::HexDigitValue(c) * 16 + type1::HexDigitValue(low);
}

// In a PFB whose text lines end in CR LF the mark is complete at the CR (read
// as a line feed); the LF still left in the text segment is not part of the
// encrypted bytes, which start with the binary segment.
void SkipLineEndsLeftInTextSegment() {
  while (Dump.pfb && Dump.segment_type == type1::kPfbText && Dump.segment_left > 0) {
    const int c = ReadByte(Dump.in);
    if (c == EOF) return;
    if (c != '\n' && c != '\r') {
      std::ungetc(c, Dump.in);
      return;
    }
    --Dump.segment_left;
  }
}

// Raw bytes, decrypted from the first complete mark on.
int DecryptedByte() {
  const int c = RawByte();
  if (c == kEnd) return kEnd;
  if (Dump.decrypting) return type1::DecryptByte(Dump.eexec, static_cast<uint8_t>(c));
  if (type1::MarkComplete(Dump.mark)) {
    Dump.decrypting = true;
    type1::SetKey(Dump.eexec, type1::kEexecKey);
    SkipLineEndsLeftInTextSegment();
    for (int i = 0; i < kEexecLeadingBytes; ++i) {
      const int leading = RawByte();
      if (leading == kEnd) break;
      type1::DecryptByte(Dump.eexec, static_cast<uint8_t>(leading));
    }
  }
  return c;
}

// A decrypted byte taken through the charstring cipher.
int CharstringByte() {
  const int c = DecryptedByte();
  if (c == kEnd) return kEnd;
  return type1::DecryptByte(Dump.charstring, static_cast<uint8_t>(c));
}

bool EndsWith(const char* tail) {
  return Dump.line_length >= 4 && std::memcmp(Dump.line + Dump.line_length - 4, tail, 4) == 0;
}

// Fills the line buffer; a line ended by a charstring start command loses
// that command and sets charstring_follows.
void ReadLine() {
  Dump.charstring_follows = false;
  Dump.line_length = 0;
  for (;;) {
    const int c = DecryptedByte();
    if (c == kEnd) break;
    Dump.line[Dump.line_length++] = static_cast<uint8_t>(c);
    if (EndsWith(" -| ") || EndsWith(" RD ")) {
      Dump.line_length -= 4;
      Dump.charstring_follows = true;
      break;
    }
    if (c == '\r') {
      Dump.line[Dump.line_length - 1] = '\n';
      break;
    }
    if (c == '\n' || Dump.line_length == kLineSize - 1) break;
  }
  Dump.line[Dump.line_length] = 0;
}

// Reads a decimal number as %d would (white space, sign, digits), clamped to
// 32 bits; 0 when there is none.
int32_t ReadDecimal(const uint8_t* p, const uint8_t* end) {
  while (p < end && type1::IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

void PickUpLenIV() {
  const int32_t key_length = static_cast<int32_t>(sizeof(kLenIV) - 1);
  const uint8_t* end = Dump.line + Dump.line_length;
  for (const uint8_t* p = Dump.line; p + key_length < end; ++p) {
    if (std::memcmp(p, kLenIV, key_length) != 0) continue;
    // A negative value is not taken.
    if (p[key_length] >= '0' && p[key_length] <= '9') Dump.lenIV = ReadDecimal(p + key_length, end);
    return;
  }
}

// Output goes through the unlocked stdio calls: the tool is single-threaded
// and most of its output is short tokens.
void WriteText(const void* text, size_t length) { fwrite_unlocked(text, 1, length, Dump.out); }

void EmitToken(const char* token, size_t length) {
  WriteByte(Dump.out, Dump.line_start ? '\t' : ' ');
  WriteText(token, length);
  Dump.line_start = false;
}

// The decimal digits of value, as "%d" writes them; returns their count.
size_t FormatNumber(int32_t value, char token[16]) {
  char digits[12];
  int count = 0;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int at = 0;
  if (value < 0) token[at++] = '-';
  while (count > 0) token[at++] = digits[--count];
  token[at] = '\0';
  return static_cast<size_t>(at);
}

void EmitToken(const char* token) { EmitToken(token, std::strlen(token)); }

void EmitLineEnd() {
  WriteByte(Dump.out, '\n');
  Dump.line_start = true;
}

// Writes the charstring that follows the line as a block of tokens. Stops at
// the end of the input rather than inventing bytes.
void DecodeCharstring() {
  int32_t cut = Dump.line_length > 0 ? Dump.line_length - 1 : 0;
  while (cut > 0 && Dump.line[cut] != ' ' && Dump.line[cut] != '\t') --cut;
  int64_t n = ReadDecimal(Dump.line + cut, Dump.line + Dump.line_length);  // wide: lenIV may count it far below zero
  Dump.line_length = cut;
  Dump.line[cut] = 0;
  WriteText(Dump.line, static_cast<size_t>(cut));
  WriteText(kBlockOpen, sizeof(kBlockOpen) - 1);
  type1::SetKey(Dump.charstring, type1::kCharstringKey);

  bool ended = false;
  for (int32_t i = 0; i < Dump.lenIV && !ended; ++i) {
    ended = CharstringByte() == kEnd;
    --n;
  }
  while (n > 0 && !ended) {
    --n;
    const int v = CharstringByte();
    if (v == kEnd) break;
    char token[32];
    if (v >= 32) {
      uint8_t bytes[5] = {static_cast<uint8_t>(v), 0, 0, 0, 0};
      const int size = type1::CharstringNumberSize(bytes[0]);
      for (int i = 1; i < size && !ended; ++i) {
        const int more = CharstringByte();
        ended = more == kEnd;
        bytes[i] = static_cast<uint8_t>(more);
      }
      if (ended) break;
      n -= size - 1;
      EmitToken(token, FormatNumber(type1::DecodeCharstringNumber(bytes), token));
    } else if (v == type1::kEscapeByte) {
      const int e = CharstringByte();
      if (e == kEnd) break;
      --n;
      const char* name = type1::CharstringCommandName(type1::kEscapeByte, e);
      if (name == nullptr) {
        std::snprintf(token, sizeof(token), kUnknownEscape, e);
        name = token;
      }
      EmitToken(name);
      EmitLineEnd();
    } else {
      const char* name = type1::CharstringCommandName(static_cast<uint8_t>(v), type1::kNoSecondByte);
      if (name == nullptr) {
        std::snprintf(token, sizeof(token), kUnknownCommand, v);
        name = token;
      }
      EmitToken(name);
      EmitLineEnd();
    }
  }
  WriteText(kBlockClose, sizeof(kBlockClose) - 1);
}

bool IsClosingLine() {
  const size_t length = sizeof(kClosingLine) - 1;
  return static_cast<size_t>(Dump.line_length) == length && std::memcmp(Dump.line, kClosingLine, length) == 0;
}

}  // namespace

int RunFontdump(FILE* in, FILE* out, FILE* err) {
  StartDump(in, out, err);
  try {
    for (;;) {
      ReadLine();
      // Also a line that held nothing but the start command: the dump ends
      // there, as at the end of the input.
      if (Dump.line_length == 0) break;
      PickUpLenIV();
      if (Dump.charstring_follows) {
        DecodeCharstring();
      } else {
        WriteText(Dump.line, static_cast<size_t>(Dump.line_length));
      }
      if (IsClosingLine()) break;
    }
  } catch (const type1::Type1Exit& exit) {
    return exit.status;
  }
  return 0;
}

int FontdumpMain(int argc, char** argv) {
  type1::PrintBanner(stderr, kBanner, kRevisionText);
  // Names past the second are ignored.
  return type1::RunOnNamedStreams(argc > 1 ? argv[1] : nullptr, "rb", argc > 2 ? argv[2] : nullptr, RunFontdump);
}

}  // namespace fontdump
