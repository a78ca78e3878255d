// Format 6: one dense run of 16-bit codes.
#include "cmap/cmap.h"

namespace glyphcore::cmap {

namespace {
constexpr size_t kFirstCode = 6;
constexpr size_t kGlyphs = 10;
}  // namespace

bool CheckFormat6(Span s) {
  Reader r(s);
  uint16_t count = r.U16At(kFirstCode + 2);
  // The glyph array holds count 16-bit entries from offset 10, and all of them must fit in the
  // span.
  return r.ok() && s.Contains(kGlyphs, size_t{count} * 2);
}

uint32_t LookupFormat6(Span s, uint32_t code) {
  Reader r(s);
  uint32_t first = r.U16At(kFirstCode);
  uint32_t count = r.U16At(kFirstCode + 2);
  // The 32-bit first keeps code - first from wrapping; first 32 and count 3 map code 34 to entry
  // 2.
  if (!r.ok() || code < first || code - first >= count) return 0;
  return r.U16At(kGlyphs + size_t{code - first} * 2);
}

}  // namespace glyphcore::cmap
