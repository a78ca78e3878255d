// Class definition tables: format 1 gives the classes of one run of glyphs,
// format 2 ranges of glyphs with a class each. Glyphs outside are class 0.
#include "otl/coverage.h"

namespace glyphcore::otl {

uint16_t ClassOf(Span table, size_t offset, uint16_t glyph) {
  if (offset == 0) return 0;
  Reader r(table, offset);
  const uint16_t format = r.U16();
  if (format == 1) {
    const uint16_t start = r.U16();
    const uint16_t count = r.U16();
    if (!r.ok() || glyph < start || glyph - start >= count) return 0;
    const uint16_t c = r.U16At(r.pos() + 2 * size_t(glyph - start));
    return r.ok() ? c : 0;
  }
  if (format == 2) {
    const uint16_t count = r.U16();
    if (!r.ok()) return 0;
    const size_t base = r.pos();
    size_t lo = 0, hi = count;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const size_t at = base + 6 * mid;
      const uint16_t start = r.U16At(at);
      const uint16_t end = r.U16At(at + 2);
      const uint16_t c = r.U16At(at + 4);
      if (!r.ok()) return 0;
      if (glyph < start)
        hi = mid;
      else if (glyph > end)
        lo = mid + 1;
      else
        return c;
    }
  }
  return 0;
}

}  // namespace glyphcore::otl
