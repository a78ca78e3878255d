// Lookup type 4, ligature substitution: for the covered first glyph, a set
// of ligatures, tried in the font's order; the first whose components
// follow (skipping the glyphs the lookup flags skip) replaces them.
#include "gsub/apply.h"

namespace glyphcore::gsub {

bool ApplyLigature(Apply& a, const Lookup& lookup, Span st, size_t pos) {
  uint16_t set_offset;
  if (!CoveredTable(a, st, pos, &set_offset)) return false;
  return TryEach(a, st.From(set_offset), [&](Span ligature) {
    Reader lig(ligature);
    const uint16_t glyph = lig.U16();
    const uint16_t components = lig.U16();
    if (!lig.ok() || components == 0) return false;
    size_t end;
    auto match = [&](uint16_t k, uint16_t g) {
      const uint16_t want = lig.U16At(4 + 2 * size_t(k - 1));
      return lig.ok() && want == g;
    };
    if (!MatchInput(a, lookup, pos, components, match, &end)) return false;
    a.Ligate(lookup, pos, end, glyph);
    return true;
  });
}

}  // namespace glyphcore::gsub
