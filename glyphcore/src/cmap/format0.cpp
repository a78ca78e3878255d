// Format 0: a byte per code for the codes 0 to 255.
#include "cmap/cmap.h"

namespace glyphcore::cmap {

namespace {
constexpr size_t kHeader = 6;  // format, length, language
}

bool CheckFormat0(Span s) { return s.Contains(0, kHeader + 256); }

uint32_t LookupFormat0(Span s, uint32_t code) {
  if (code > 255) return 0;
  Reader r(s);
  return r.U8At(kHeader + code);
}

}  // namespace glyphcore::cmap
