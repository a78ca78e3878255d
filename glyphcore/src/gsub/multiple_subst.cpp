// Lookup type 2, multiple substitution: a covered glyph becomes a sequence
// of glyphs, each with the property word of the glyph it replaces. An empty
// sequence is not allowed by the format and is not applied.
#include "gsub/apply.h"

namespace glyphcore::gsub {

bool ApplyMultiple(Apply& a, Span st, size_t pos, size_t* next) {
  uint16_t offset;
  if (!CoveredTable(a, st, pos, &offset) || !ReadGlyphArray(a, st, offset)) return false;
  const size_t n = a.scratch.size();
  if (!a.SetSequence(pos, a.scratch.data(), n)) return false;
  *next = pos + n;
  return true;
}

}  // namespace glyphcore::gsub
