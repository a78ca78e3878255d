// The points of a loaded glyph, kept so that the bytecode interpreter of the
// hinting work can run over them: the outline points in font units and
// scaled, their on-curve flags, the contour ends, the four phantom points
// after the outline points, and the glyph's instructions.
//
// The arrays only grow, so loading glyph after glyph does not allocate.
#pragma once

#include <glyphcore/glyphcore.h>

#include <vector>

#include "reader.h"

namespace glyphcore {

// Phantom points, in this order after the outline points: horizontal
// origin, horizontal advance, vertical origin, vertical advance.
enum Phantom { kOriginH = 0, kAdvanceH = 1, kOriginV = 2, kAdvanceV = 3, kPhantomCount = 4 };

struct GlyphZone {
  std::vector<TT_Vector> orus;  // font units
  std::vector<TT_Vector> cur;   // 26.6 pixels, scaled (and fitted when hinted)
  std::vector<TT_Vector> org;   // 26.6 pixels before the glyph's program ran (hinting)
  std::vector<uint8_t> touch;   // what the program moved, per axis (hinting)
  std::vector<uint8_t> tags;    // TT_Flag_On_Curve
  std::vector<uint16_t> ends;   // last point of each contour
  uint32_t n_points = 0;        // outline points, without the phantom points
  uint32_t n_contours = 0;
  Span instructions;            // the top-level glyph's own program

  // Room for n outline points plus the phantom points, and c contours.
  void Reserve(size_t n, size_t c) {
    if (orus.size() < n + kPhantomCount) {
      orus.resize(n + kPhantomCount);
      cur.resize(n + kPhantomCount);
      org.resize(n + kPhantomCount);
      touch.resize(n + kPhantomCount);
      tags.resize(n + kPhantomCount);
    }
    if (ends.size() < c) ends.resize(c);
  }
  void Clear() {
    n_points = 0;
    n_contours = 0;
    instructions = {};
  }
};

}  // namespace glyphcore
