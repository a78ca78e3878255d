// Lookup type 4, ligature substitution: for the covered first glyph, a set
// of ligatures, tried in the font's order; the first whose components
// follow (skipping the glyphs the lookup flags skip) replaces them.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

bool ApplyLigature(Apply& a, const Lookup& lookup, Span st, size_t pos) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t coverage = r.U16();
  const uint16_t count = r.U16();
  if (!r.ok() || format != 1) return false;
  const int32_t index = otl::CoverageIndex(st, coverage, a.buf[pos].glyph);
  if (index < 0 || index >= count) return false;
  const uint16_t set_offset = r.U16At(6 + 2 * size_t(index));
  if (!r.ok()) return false;
  const Span set = st.From(set_offset);
  Reader s(set);
  const uint16_t ligatures = s.U16();
  if (!s.ok()) return false;
  for (uint16_t i = 0; i < ligatures; ++i) {
    const uint16_t offset = s.U16At(2 + 2 * size_t{i});
    if (!s.ok() || !a.Spend()) return false;
    Reader lig(set, offset);
    const uint16_t glyph = lig.U16();
    const uint16_t components = lig.U16();
    if (!lig.ok() || components == 0) continue;
    const size_t first = lig.pos();
    size_t end;
    auto match = [&](uint16_t k, uint16_t g) {
      const uint16_t want = lig.U16At(first + 2 * size_t(k - 1));
      return lig.ok() && want == g;
    };
    if (MatchInput(a, lookup, pos, components, match, &end)) {
      a.Ligate(lookup, pos, end, glyph);
      return true;
    }
    if (a.failed()) return false;
  }
  return false;
}

}  // namespace glyphcore::gsub
