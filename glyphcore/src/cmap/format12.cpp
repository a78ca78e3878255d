// Format 12: sorted groups of 32-bit codes, each mapped to consecutive
// glyphs.
#include "cmap/cmap.h"

#include "cmap/groups.h"

namespace glyphcore::cmap {

bool CheckFormat12(Span s) {
  Reader r(s);
  uint32_t count = r.U32At(kGroupCount);
  return r.ok() && s.Contains(kGroups, size_t{count} * kGroupSize);
}

uint32_t LookupFormat12(Span s, uint32_t code) {
  Group g;
  if (!FindGroup(s, code, &g)) return 0;
  uint64_t glyph = uint64_t{g.start_glyph} + (code - g.start_code);
  return glyph > 0xFFFF ? 0 : static_cast<uint32_t>(glyph);
}

}  // namespace glyphcore::cmap
