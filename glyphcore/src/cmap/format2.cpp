// Format 2: high-byte mapping through sub-headers, for the two-byte CJK
// encodings. A code below 256 is a one-byte character when its key is 0;
// otherwise its high byte selects a sub-header and the low byte indexes it.
#include "cmap/cmap.h"

namespace glyphcore::cmap {

namespace {
constexpr size_t kKeys = 6;                // after format, length, language
constexpr size_t kSubHeaders = kKeys + 512;
constexpr size_t kSubHeaderSize = 8;       // firstCode, entryCount, idDelta, idRangeOffset
}  // namespace

bool CheckFormat2(Span s) {
  Reader r(s);
  uint16_t max_key = 0;
  for (size_t i = 0; i < 256; ++i) {
    uint16_t k = r.U16At(kKeys + i * 2);
    if (k > max_key) max_key = k;
  }
  size_t sub_headers = max_key / 8 + 1;
  return r.ok() && s.Contains(kSubHeaders, sub_headers * kSubHeaderSize);
}

uint32_t LookupFormat2(Span s, uint32_t code) {
  if (code > 0xFFFF) return 0;
  Reader r(s);
  uint32_t low;
  uint16_t key;
  if (code < 256) {
    key = r.U16At(kKeys + code * 2);
    if (key != 0) return 0;  // a lead byte, not a character
    low = code;
  } else {
    key = r.U16At(kKeys + (code >> 8) * 2);
    if (key == 0) return 0;  // that high byte starts no two-byte code
    low = code & 0xFF;
  }
  size_t sh = kSubHeaders + size_t{key / 8u} * kSubHeaderSize;
  uint16_t first = r.U16At(sh);
  uint16_t count = r.U16At(sh + 2);
  uint16_t delta = r.U16At(sh + 4);
  uint16_t range_offset = r.U16At(sh + 6);
  if (!r.ok() || low < first || low >= uint32_t{first} + count) return 0;
  // idRangeOffset counts from its own position.
  uint16_t g = r.U16At(sh + 6 + range_offset + size_t{low - first} * 2);
  if (!r.ok() || g == 0) return 0;
  return (g + delta) & 0xFFFFu;
}

}  // namespace glyphcore::cmap
