// Format 4: segments of 16-bit codes, searched by their end codes; each
// maps by a delta or through the glyph array its range offset points into.
#include "cmap/cmap.h"

namespace glyphcore::cmap {

namespace {
constexpr size_t kSegCountX2 = 6;
constexpr size_t kEndCodes = 14;
}  // namespace

bool CheckFormat4(Span s) {
  Reader r(s);
  uint16_t seg_x2 = r.U16At(kSegCountX2);
  if (!r.ok() || seg_x2 == 0 || (seg_x2 & 1) != 0) return false;
  // endCode, reservedPad, startCode, idDelta, idRangeOffset.
  return s.Contains(kEndCodes, size_t{seg_x2} * 4 + 2);
}

uint32_t LookupFormat4(Span s, uint32_t code) {
  if (code > 0xFFFF) return 0;
  Reader r(s);
  size_t seg_count = r.U16At(kSegCountX2) / 2;
  const size_t ends = kEndCodes;
  const size_t starts = ends + seg_count * 2 + 2;
  const size_t deltas = starts + seg_count * 2;
  const size_t range_offsets = deltas + seg_count * 2;
  // The first segment whose end is not below the code. A font with unsorted
  // segments gets a wrong answer here, never a read outside the table.
  size_t lo = 0, hi = seg_count;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (r.U16At(ends + mid * 2) < code)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == seg_count) return 0;
  uint16_t start = r.U16At(starts + lo * 2);
  uint16_t delta = r.U16At(deltas + lo * 2);
  uint16_t range_offset = r.U16At(range_offsets + lo * 2);
  if (!r.ok() || code < start) return 0;
  if (range_offset == 0) return (code + delta) & 0xFFFFu;
  // The offset counts from its own position in the idRangeOffset array.
  size_t at = range_offsets + lo * 2 + range_offset + size_t{code - start} * 2;
  uint16_t g = r.U16At(at);
  if (!r.ok() || g == 0) return 0;
  return (g + delta) & 0xFFFFu;
}

}  // namespace glyphcore::cmap
