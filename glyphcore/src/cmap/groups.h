// The group array shared by formats 12 and 13.
#pragma once

#include "reader.h"

namespace glyphcore::cmap {

inline constexpr size_t kGroupCount = 12;  // after format, reserved, length, language
inline constexpr size_t kGroups = 16;
inline constexpr size_t kGroupSize = 12;   // startCharCode, endCharCode, glyph

struct Group {
  uint32_t start_code, end_code, start_glyph;
};

// The group holding code, by binary search over the sorted groups.
inline bool FindGroup(Span s, uint32_t code, Group* out) {
  Reader r(s);
  size_t lo = 0, hi = r.U32At(kGroupCount);
  while (lo < hi && r.ok()) {
    size_t mid = lo + (hi - lo) / 2;
    size_t at = kGroups + mid * kGroupSize;
    Group g{r.U32At(at), r.U32At(at + 4), r.U32At(at + 8)};
    if (!r.ok()) return false;
    if (code < g.start_code) {
      hi = mid;
    } else if (code > g.end_code) {
      lo = mid + 1;
    } else {
      *out = g;
      return true;
    }
  }
  return false;
}

}  // namespace glyphcore::cmap
