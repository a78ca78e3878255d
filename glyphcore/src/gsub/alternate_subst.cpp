// Lookup type 3, alternate substitution: a covered glyph becomes one of a
// set of alternates, chosen by the caller's function, else the first.
#include "gsub/apply.h"

namespace glyphcore::gsub {

bool ApplyAlternate(Apply& a, Span st, size_t pos) {
  uint16_t offset;
  if (!CoveredTable(a, st, pos, &offset) || !ReadGlyphArray(a, st, offset)) return false;
  const uint16_t glyph = a.buf[pos].glyph;
  const auto n = static_cast<uint16_t>(a.scratch.size());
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
