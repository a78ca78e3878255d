/*
 * Writes a PFB stream by buffering bytes into segments of the current type, each written as 0x80,
 * the type byte, a four-byte little-endian length and the data. PfbStart must run first.
 * PfbPutByte opens a segment lazily and flushes it when it reaches the block length, and PfbFinish
 * flushes and writes the end marker.
 */
#include "type1/segment_writer.h"

#include <algorithm>

#include "type1/tool.h"

namespace type1 {

void PfbStart(PfbSegmentWriter& writer, FILE* out, int32_t block_length) {
  writer.out = out;
  writer.length = -1;
  writer.type = kPfbText;
  writer.block_length = std::clamp(block_length, kMinBlockLength, kMaxBlockLength);
}

void PfbPutByte(PfbSegmentWriter& writer, uint8_t byte) {
  // A length of -1 means no segment is open, so a flush with nothing put writes no empty segment.
  if (writer.length < 0) {
    WriteByte(writer.out, kPfbMarker);
    WriteByte(writer.out, writer.type);
    writer.length = 0;
  }
  writer.buffer[writer.length++] = byte;
  if (writer.length >= writer.block_length) PfbFlush(writer);
}

void PfbFlush(PfbSegmentWriter& writer) {
  if (writer.length < 0) return;
  // The marker and type are already in the stream, so only the length and the buffered data follow
  // them here.
  const uint32_t length = static_cast<uint32_t>(writer.length);
  for (int shift = 0; shift < 32; shift += 8) WriteByte(writer.out, static_cast<uint8_t>(length >> shift));
  std::fwrite(writer.buffer, 1, length, writer.out);
  writer.length = -1;
}

void PfbSetType(PfbSegmentWriter& writer, uint8_t type) { writer.type = type; }

void PfbFinish(PfbSegmentWriter& writer) {
  PfbFlush(writer);
  WriteByte(writer.out, kPfbMarker);
  WriteByte(writer.out, kPfbEnd);
}

}  // namespace type1
