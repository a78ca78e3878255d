// Loading a glyph's outline into a zone: simple and composite glyphs, their
// phantom points and scaling.
#pragma once

#include "hinting/hinter.h"
#include "objects.h"

namespace glyphcore {

struct LoadScale {
  int32_t x = 0x10000;  // 16.16, font units to the zone's cur units
  int32_t y = 0x10000;
  // Grid-fit what can be fitted without the font's programs (composite
  // offsets flagged round-to-grid); the rest of the fitting is the caller's.
  bool hint = false;
  // With a hinter, every simple glyph and composite runs its program as it
  // is loaded, its phantom points entering at whole pixels.
  hint::GlyphHinter* hinter = nullptr;
};

// Loads glyph `index` of the face into the zone: its points in font units
// and scaled, flags, contour ends and, after the outline points, the four
// phantom points. The points are moved so that the horizontal origin
// (the first phantom point) lies at x = 0. On failure the zone is empty.
TT_Error LoadGlyphZone(Face& face, uint32_t index, const LoadScale& scale, GlyphZone* zone);

}  // namespace glyphcore
