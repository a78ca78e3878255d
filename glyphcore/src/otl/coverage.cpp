// Coverage tables: format 1 lists glyphs, format 2 ranges of glyphs; both
// sorted, so a glyph is found by halving. An unsorted (damaged) table only
// gives wrong answers, never a read outside it.
#include "otl/coverage.h"

namespace glyphcore::otl {

int32_t CoverageIndex(Span table, size_t offset, uint16_t glyph) {
  if (offset == 0) return -1;
  Reader r(table, offset);
  const uint16_t format = r.U16();
  const uint16_t count = r.U16();
  if (!r.ok()) return -1;
  const size_t base = r.pos();
  size_t lo = 0, hi = count;
  if (format == 1) {
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const uint16_t g = r.U16At(base + 2 * mid);
      if (!r.ok()) return -1;
      if (g < glyph)
        lo = mid + 1;
      else if (g > glyph)
        hi = mid;
      else
        return static_cast<int32_t>(mid);
    }
    return -1;
  }
  if (format == 2) {
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const size_t at = base + 6 * mid;
      const uint16_t start = r.U16At(at);
      const uint16_t end = r.U16At(at + 2);
      const uint16_t first_index = r.U16At(at + 4);
      if (!r.ok()) return -1;
      if (glyph < start)
        hi = mid;
      else if (glyph > end)
        lo = mid + 1;
      else
        return static_cast<int32_t>(first_index) + (glyph - start);
    }
    return -1;
  }
  return -1;
}

}  // namespace glyphcore::otl
