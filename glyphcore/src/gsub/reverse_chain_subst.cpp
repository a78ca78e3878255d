// Lookup type 8, reverse chaining contextual single substitution: walked
// from the end of the string, so a glyph's lookahead is already
// substituted; a covered glyph with matching backtrack and lookahead
// coverages becomes its substitute.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

bool ApplyReverseChain(Apply& a, const Lookup& lookup, Span st, size_t pos) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t coverage = r.U16();
  const uint16_t backtrack = r.U16();
  const size_t backtrack_at = r.pos();
  r.Skip(2 * size_t{backtrack});
  const uint16_t lookahead = r.U16();
  const size_t lookahead_at = r.pos();
  r.Skip(2 * size_t{lookahead});
  const uint16_t count = r.U16();
  const size_t substitutes_at = r.pos();
  if (!r.ok() || format != 1) return false;
  const int32_t index = otl::CoverageIndex(st, coverage, a.buf[pos].glyph);
  if (index < 0 || index >= count) return false;
  auto covered = [&](size_t array, uint16_t k, uint16_t g) {
    const uint16_t offset = r.U16At(array + 2 * size_t{k});
    return r.ok() && otl::CoverageIndex(st, offset, g) >= 0;
  };
  if (!MatchBacktrack(a, lookup, pos, backtrack, [&](uint16_t k, uint16_t g) { return covered(backtrack_at, k, g); }) ||
      !MatchLookahead(a, lookup, pos + 1, lookahead,
                      [&](uint16_t k, uint16_t g) { return covered(lookahead_at, k, g); }))
    return false;
  const uint16_t substitute = r.U16At(substitutes_at + 2 * size_t(index));
  if (!r.ok()) return false;
  a.SetGlyph(pos, substitute);
  return true;
}

}  // namespace glyphcore::gsub
