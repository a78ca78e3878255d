// Writes PFB segments: 0x80, the type, a little-endian length and the data.
#pragma once

#include <cstdint>
#include <cstdio>

namespace type1 {

inline constexpr uint8_t kPfbMarker = 0x80;
inline constexpr uint8_t kPfbText = 1;
inline constexpr uint8_t kPfbBinary = 2;
inline constexpr uint8_t kPfbEnd = 3;

inline constexpr int32_t kMaxBlockLength = 131066;  // 2^17 - 6
inline constexpr int32_t kMinBlockLength = 250;

// The header's marker and type go out when a segment opens; its length and
// data when it is flushed, so nothing else can come between them.
struct PfbSegmentWriter {
  FILE* out = nullptr;
  int32_t length = -1;  // -1: no segment open
  uint8_t type = kPfbText;
  int32_t block_length = kMaxBlockLength;
  uint8_t buffer[kMaxBlockLength];
};

// Sets the writer up on out; the block length is kept within the buffer.
void PfbStart(PfbSegmentWriter& writer, FILE* out, int32_t block_length);
void PfbPutByte(PfbSegmentWriter& writer, uint8_t byte);
void PfbFlush(PfbSegmentWriter& writer);
// The caller flushes first; the type applies to the next segment that opens.
void PfbSetType(PfbSegmentWriter& writer, uint8_t type);
void PfbFinish(PfbSegmentWriter& writer);

}  // namespace type1
