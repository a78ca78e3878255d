#include "pfbunpack.h"

#include <cstdint>

#include "type1/hex_line_writer.h"
#include "type1/segment_writer.h"
#include "type1/tool.h"

namespace pfbunpack {
namespace {

using type1::ReadByte;
using type1::WriteByte;

// The program's own texts.
constexpr char kRevisionText[] = "$Revision: 1.1 $";
constexpr char kBanner[] = "This is pfbunpack %s.\n";
constexpr char kUsage[] = "usage: pfbunpack [input [output]]\n";
constexpr char kMissingMarker[] = "error:  missing marker (128) at beginning of block %d";
constexpr char kBadBlockType[] = "error: bad block type %d in block %d\n";
constexpr char kCutShort[] = "error: unexpected end of input in block %d\n";

struct UnpackState {
  FILE* in;
  FILE* out;
  FILE* err;
  int32_t segment;
  int previous_type;
  type1::HexLineWriter hex;
};

UnpackState Unpack;

// The segment's length, little-endian, as a signed count: a negative one
// (top bit set) copies nothing.
int32_t ReadLength() {
  uint32_t value = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c = ReadByte(Unpack.in);
    if (c == EOF) type1::Fail(Unpack.err, kCutShort, static_cast<int>(Unpack.segment));
    value |= static_cast<uint32_t>(c) << shift;
  }
  return static_cast<int32_t>(value);
}

// A segment cut short by the end of the input is reported, not padded.
int ReadSegmentByte() {
  const int c = ReadByte(Unpack.in);
  if (c == EOF) type1::Fail(Unpack.err, kCutShort, static_cast<int>(Unpack.segment));
  return c;
}

}  // namespace

int RunPfbunpack(FILE* in, FILE* out, FILE* err) {
  Unpack.in = in;
  Unpack.out = out;
  Unpack.err = err;
  Unpack.segment = 1;
  Unpack.previous_type = type1::kPfbText;
  Unpack.hex = type1::HexLineWriter{out, 0};
  try {
    for (;;) {
      const int marker = ReadByte(in);
      if (marker == EOF) break;
      if (marker != type1::kPfbMarker) type1::Fail(err, kMissingMarker, static_cast<int>(Unpack.segment));
      const int type = ReadByte(in);
      if (type == type1::kPfbText) {
        // Ends the last hex line; the hex writer's column is left as it is.
        if (Unpack.previous_type != type1::kPfbText) WriteByte(out, '\n');
        Unpack.previous_type = type1::kPfbText;
        const int32_t length = ReadLength();
        for (int32_t i = 0; i < length; ++i) {
          const int c = ReadSegmentByte();
          WriteByte(out, c == '\r' ? '\n' : static_cast<uint8_t>(c));
        }
      } else if (type == type1::kPfbBinary) {
        Unpack.previous_type = type1::kPfbBinary;
        const int32_t length = ReadLength();
        for (int32_t i = 0; i < length; ++i) type1::HexPutByte(Unpack.hex, static_cast<uint8_t>(ReadSegmentByte()));
      } else if (type != type1::kPfbEnd) {
        // The one error of the tools that lets the run go on.
        std::fprintf(err, kBadBlockType, type, static_cast<int>(Unpack.segment));
      }
      ++Unpack.segment;
    }
  } catch (const type1::Type1Exit& exit) {
    return exit.status;
  }
  return 0;
}

int PfbunpackMain(int argc, char** argv) {
  type1::PrintBanner(stderr, kBanner, kRevisionText);
  if (argc > 3) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return type1::RunOnNamedStreams(argc > 1 ? argv[1] : nullptr, "rb", argc > 2 ? argv[2] : nullptr, RunPfbunpack);
}

}  // namespace pfbunpack
