// 'glyf' records: the glyph header, simple glyph descriptions and composite
// component records.
#pragma once

#include <glyphcore/glyphcore.h>

#include "glyph/zone.h"
#include "reader.h"

namespace glyphcore::glyf {

struct Header {
  int16_t n_contours = 0;  // negative: a composite
  int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
bool ReadHeader(Reader& r, Header* h);

// Appends a simple glyph's contours and points, in font units, to the zone,
// after the points already there, and records its instructions. The zone
// must have room (Reserve) for the points its contour ends announce; the
// caller checks the total against the limits first via CountSimplePoints.
TT_Error ReadSimple(Reader& r, int n_contours, GlyphZone* zone, Span* instructions);

// Component flags.
enum : uint16_t {
  kArgsAreWords = 0x0001,
  kArgsAreXY = 0x0002,
  kRoundXYToGrid = 0x0004,
  kHaveScale = 0x0008,
  kMoreComponents = 0x0020,
  kHaveXYScale = 0x0040,
  kHaveTwoByTwo = 0x0080,
  kHaveInstructions = 0x0100,
  kUseMyMetrics = 0x0200,
  kOverlapCompound = 0x0400,
  kScaledComponentOffset = 0x0800,
  kUnscaledComponentOffset = 0x1000,
};

struct Component {
  uint16_t flags = 0;
  uint16_t glyph = 0;
  int32_t arg1 = 0, arg2 = 0;  // offsets (signed) or point numbers (unsigned)
  bool has_matrix = false;
  // x' = xx*x + yx*y, y' = xy*x + yy*y, 2.14, in the order of the font.
  int32_t xx = 0x4000, xy = 0, yx = 0, yy = 0x4000;
};
bool ReadComponent(Reader& r, Component* c);

}  // namespace glyphcore::glyf
