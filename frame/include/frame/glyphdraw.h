// Drawing glyphs into the Surface.
#pragma once

#include <cstdint>

#include "glyphcore/glyphcore.h"

// The gray scratch raster for one glyph: a byte a pixel, bottom-up. Its
// bytes are null when the last AllocGlyphPixmap could not get them.
extern RasterTarget GlyphPixmap;

// The level two overlapping gray levels make, indexed by their bitwise OR.
extern const uint8_t GrayMerge[8];

// For a glyph box of w x h pixels: 0, or -1 when memory is short.
int AllocGlyphPixmap(int32_t w, int32_t h);
void ClearGlyphPixmap();

// Gray glyphs are drawn in GlyphPixmap first: it is made room for an em of
// the instance's size. Nothing in mono.
inline void FitGlyphPixmap(int gray, const TT_Instance_Metrics& metrics) {
  if (gray == 0) return;
  AllocGlyphPixmap(metrics.x_ppem, metrics.y_ppem);
  ClearGlyphPixmap();
}

// floor(v / 64) and ceil(v / 64) of a 26.6 value, as whole pixels.
inline int64_t FloorPixels(int64_t v) { return v >> 6; }
inline int64_t CeilPixels(int64_t v) { return (v + 63) >> 6; }

// DrawGlyph takes the origin in whole pixels and hands it on in 26.6, so an
// origin this far out or further cannot be passed; its glyph lies millions
// of pixels off the screen anyway.
constexpr int64_t DrawGlyphReach = int64_t{1} << 25;

// Draws the loaded glyph with its origin at Surface pixel (x, y), y counted
// up from the bottom line. Mono: the engine sets the pixels. Gray: the glyph
// is rendered in GlyphPixmap and merged into the Surface through GrayMerge.
// 0, or the engine's error code.
int DrawGlyph(int gray, TT_Glyph glyph, int32_t x, int32_t y);

// Draws a 1-bit source raster with its top-left pixel at target pixel (x, y),
// y counted down from the target's top line whatever its direction. depth
// is the target's bits per pixel (1 or 8); colour is the byte written for
// set pixels at depth 8. 0 when drawn or nothing is visible, -1 for a null
// raster, -2 for another depth.
int DrawMonoBitmap(RasterTarget* target, const RasterTarget* source, int depth, int32_t x, int32_t y,
                   int colour);
