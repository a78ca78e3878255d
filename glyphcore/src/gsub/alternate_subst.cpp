// Lookup type 3, alternate substitution: a covered glyph becomes one of a
// set of alternates, chosen by the caller's function, else the first.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

bool ApplyAlternate(Apply& a, Span st, size_t pos) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t coverage = r.U16();
  const uint16_t count = r.U16();
  if (!r.ok() || format != 1) return false;
  const uint16_t glyph = a.buf[pos].glyph;
  const int32_t index = otl::CoverageIndex(st, coverage, glyph);
  if (index < 0 || index >= count) return false;
  const uint16_t offset = r.U16At(6 + 2 * size_t(index));
  if (!r.ok()) return false;
  Reader set(st, offset);
  const uint16_t n = set.U16();
  if (!set.ok() || n == 0 || !a.Spend(n)) return false;
  a.scratch.resize(n);
  for (uint16_t i = 0; i < n; ++i) a.scratch[i] = set.U16();
  if (!set.ok()) return false;
  uint16_t choice = 0;
  if (a.gsub.alternate != nullptr) {
    // The caller sees a copy, so the font's bytes and our scratch stay ours.
    std::vector<uint16_t> offered(a.scratch);
    choice = a.gsub.alternate(static_cast<TT_ULong>(pos), glyph, n, offered.data(), a.gsub.alternate_data);
    // A choice out of range takes the first alternate rather than a stray read.
    if (choice >= n) choice = 0;
  }
  a.SetGlyph(pos, a.scratch[choice]);
  return true;
}

}  // namespace glyphcore::gsub
