// The PFB writers' promise, checked by the fuzz targets of the two tools that
// write PFB: well-formed segments ending in 0x80 0x03, none longer than the
// block length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace type1_fuzz {

inline bool SegmentsWithin(const uint8_t* pfb, size_t size, int32_t block_length) {
  size_t at = 0;
  for (;;) {
    if (at + 2 > size || pfb[at] != 0x80) return false;
    if (pfb[at + 1] == 3) return at + 2 == size;
    if ((pfb[at + 1] != 1 && pfb[at + 1] != 2) || at + 6 > size) return false;
    const uint32_t length = pfb[at + 2] | (pfb[at + 3] << 8) | (pfb[at + 4] << 16) | (uint32_t{pfb[at + 5]} << 24);
    if (length > static_cast<uint32_t>(block_length) || size - (at + 6) < length) return false;
    at += 6 + length;
  }
}

}  // namespace type1_fuzz
