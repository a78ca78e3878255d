// Lookup type 2, multiple substitution: a covered glyph becomes a sequence
// of glyphs, each with the property word of the glyph it replaces. An empty
// sequence is not allowed by the format and is not applied.
#include "gsub/apply.h"
#include "otl/coverage.h"

namespace glyphcore::gsub {

bool ApplyMultiple(Apply& a, Span st, size_t pos, size_t* next) {
  Reader r(st);
  const uint16_t format = r.U16();
  const uint16_t coverage = r.U16();
  const uint16_t count = r.U16();
  if (!r.ok() || format != 1) return false;
  const int32_t index = otl::CoverageIndex(st, coverage, a.buf[pos].glyph);
  if (index < 0 || index >= count) return false;
  const uint16_t offset = r.U16At(6 + 2 * size_t(index));
  if (!r.ok()) return false;
  Reader seq(st, offset);
  const uint16_t n = seq.U16();
  if (!seq.ok() || n == 0 || !a.Spend(n)) return false;
  a.scratch.resize(n);
  for (uint16_t i = 0; i < n; ++i) a.scratch[i] = seq.U16();
  if (!seq.ok() || !a.SetSequence(pos, a.scratch.data(), n)) return false;
  *next = pos + n;
  return true;
}

}  // namespace glyphcore::gsub
