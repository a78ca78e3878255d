// Format 13: like format 12, but every code of a group maps to the same
// glyph (a last-resort font).
#include "cmap/cmap.h"

#include "cmap/groups.h"

namespace glyphcore::cmap {

uint32_t LookupFormat13(Span s, uint32_t code) {
  Group g;
  if (!FindGroup(s, code, &g)) return 0;
  return g.start_glyph > 0xFFFF ? 0 : g.start_glyph;
}

}  // namespace glyphcore::cmap
