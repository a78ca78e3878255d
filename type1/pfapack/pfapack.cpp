#include "pfapack.h"

#include <unistd.h>

#include <cstring>

#include "type1/hex_line_writer.h"
#include "type1/tool.h"

namespace pfapack {

int32_t BlockLength = type1::kMaxBlockLength;

namespace {

using type1::ReadByte;

// The program's own texts.
constexpr char kRevisionText[] = "$Revision: 1.1 $";
constexpr char kBanner[] = "This is pfapack %s.\n";
constexpr char kUsage[] =
    "usage: pfapack [-l block-length] [input [output]]\n"
    "The block length applies to the length of blocks in the\n"
    "PFB output file; the default is to use the largest possible.\n";
constexpr char kAlreadyBinary[] = "error: input may already be binary (starts with 0x80)\n";
constexpr char kOneHexDigit[] = "error: only one hex digit\n";
constexpr char kEexecLine[] = "currentfile eexec\n";

constexpr int32_t kLineSize = 256;  // at most 255 bytes and the terminator

struct PackState {
  FILE* in;
  FILE* err;
  uint8_t line[kLineSize];
  int32_t line_length;
  type1::PfbSegmentWriter segments;
};

PackState Pack;

// Up to and including the next line feed, at most 255 bytes; a longer line
// comes as several pieces. Lines are handled by their length, so a zero byte
// in the text is data like any other.
bool ReadLine() {
  Pack.line_length = 0;
  while (Pack.line_length < kLineSize - 1) {
    const int c = ReadByte(Pack.in);
    if (c == EOF) break;
    Pack.line[Pack.line_length++] = static_cast<uint8_t>(c);
    if (c == '\n') break;
  }
  Pack.line[Pack.line_length] = 0;
  return Pack.line_length > 0;
}

void PutLine() {
  for (int32_t i = 0; i < Pack.line_length; ++i) type1::PfbPutByte(Pack.segments, Pack.line[i]);
}

bool LineIsEexecMark() {
  const size_t length = sizeof(kEexecLine) - 1;
  return static_cast<size_t>(Pack.line_length) == length && std::memcmp(Pack.line, kEexecLine, length) == 0;
}

// Only '0' characters (or none) before the line feed or the end of the piece.
bool LineIsZeros() {
  for (int32_t i = 0; i < Pack.line_length && Pack.line[i] != '\n'; ++i)
    if (Pack.line[i] != '0') return false;
  return true;
}

// Hex pairs from the line's start. A pair cut by the line feed or by the end
// of the piece is refused: a byte with an invented low nibble would be
// corrupted data.
void PutHexLine() {
  for (int32_t i = 0; i < Pack.line_length && Pack.line[i] != '\n'; i += 2) {
    if (i + 1 >= Pack.line_length || Pack.line[i + 1] == '\n') type1::Fail(Pack.err, kOneHexDigit);
    const int value = type1::HexDigitValue(Pack.line[i]) * 16 + type1::HexDigitValue(Pack.line[i + 1]);
    type1::PfbPutByte(Pack.segments, static_cast<uint8_t>(value));
  }
}

}  // namespace

int RunPfapack(FILE* in, FILE* out, FILE* err) {
  Pack.in = in;
  Pack.err = err;
  try {
    const int first = ReadByte(in);
    if (first == type1::kPfbMarker) type1::Fail(err, kAlreadyBinary);
    if (first != EOF) std::ungetc(first, in);
    type1::PfbStart(Pack.segments, out, BlockLength);
    while (ReadLine()) {
      if (Pack.segments.type == type1::kPfbText) {
        PutLine();
        if (LineIsEexecMark()) {
          type1::PfbFlush(Pack.segments);
          type1::PfbSetType(Pack.segments, type1::kPfbBinary);
        }
      } else if (LineIsZeros()) {
        type1::PfbFlush(Pack.segments);
        type1::PfbSetType(Pack.segments, type1::kPfbText);
        PutLine();
      } else {
        PutHexLine();
      }
    }
    type1::PfbFinish(Pack.segments);
  } catch (const type1::Type1Exit& exit) {
    return exit.status;
  }
  return 0;
}

int PfapackMain(int argc, char** argv) {
  type1::PrintBanner(stderr, kBanner, kRevisionText);
  opterr = 0;  // a wrong option gets the usage text, not getopt's own message
  int option;
  while ((option = getopt(argc, argv, "+l:")) != -1) {
    if (option != 'l') {
      std::fputs(kUsage, stderr);
      return 1;
    }
    BlockLength = type1::BlockLengthOption(optarg, stderr);
  }
  if (argc - optind > 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return type1::RunOnNamedStreams(optind < argc ? argv[optind] : nullptr, "r",
                                  optind + 1 < argc ? argv[optind + 1] : nullptr, RunPfapack);
}

}  // namespace pfapack
