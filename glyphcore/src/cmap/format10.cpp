// Format 10: one dense run of 32-bit codes.
#include "cmap/cmap.h"

namespace glyphcore::cmap {

namespace {
constexpr size_t kStartCode = 12;  // after format, reserved, length, language
constexpr size_t kGlyphs = 20;
}  // namespace

bool CheckFormat10(Span s) {
  Reader r(s);
  uint32_t count = r.U32At(kStartCode + 4);
  return r.ok() && s.Contains(kGlyphs, size_t{count} * 2);
}

uint32_t LookupFormat10(Span s, uint32_t code) {
  Reader r(s);
  uint32_t first = r.U32At(kStartCode);
  uint32_t count = r.U32At(kStartCode + 4);
  if (!r.ok() || code < first || code - first >= count) return 0;
  return r.U16At(kGlyphs + size_t{code - first} * 2);
}

}  // namespace glyphcore::cmap
