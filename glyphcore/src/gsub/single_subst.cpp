// Lookup type 1, single substitution: format 1 adds a delta to the glyph
// index, format 2 lists a substitute for each covered glyph.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

bool ApplySingle(Apply& a, Span st, size_t pos) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t coverage = r.U16();
  if (!r.ok()) return false;
  const uint16_t glyph = a.buf[pos].glyph;
  const int32_t index = otl::CoverageIndex(st, coverage, glyph);
  if (index < 0) return false;
  if (format == 1) {
    const int16_t delta = r.I16();
    if (!r.ok()) return false;
    a.SetGlyph(pos, static_cast<uint16_t>(glyph + delta));  // modulo 65536
    return true;
  }
  if (format == 2) {
    const uint16_t count = r.U16();
    if (index >= count) return false;
    const uint16_t substitute = r.U16At(6 + 2 * size_t(index));
    if (!r.ok()) return false;
    a.SetGlyph(pos, substitute);
    return true;
  }
  return false;
}

}  // namespace glyphcore::gsub
