#include <algorithm>
#include <limits>

#include "frame/glyphdraw.h"
#include "frame/graphics.h"

namespace {

// Positions and boxes are worked in 64 bits: a far-off position or a huge
// box must not wrap around onto the Surface.
bool Fits26Dot6(int64_t v) {
  return v >= std::numeric_limits<TT_F26Dot6>::min() && v <= std::numeric_limits<TT_F26Dot6>::max();
}

}  // namespace

int DrawGlyph(int gray, TT_Glyph glyph, int32_t x, int32_t y) {
  if (Surface.bits == nullptr) return 0;
  if (gray == 0) {
    // A position the engine cannot be given in 26.6 lies far off the Surface.
    if (!Fits26Dot6(int64_t{x} * 64) || !Fits26Dot6(int64_t{y} * 64)) return 0;
    return TT_Get_Glyph_Bitmap(glyph, &Surface, x * 64, y * 64);
  }
  if (GlyphPixmap.bits == nullptr) return 0;

  TT_Glyph_Metrics metrics = {};
  TT_Get_Glyph_Metrics(glyph, &metrics);
  // The box, snapped outwards to whole pixels.
  const int64_t left = int64_t{metrics.bbox.xMin} & -64;
  const int64_t bottom = int64_t{metrics.bbox.yMin} & -64;
  const int64_t right = (int64_t{metrics.bbox.xMax} + 63) & -64;
  const int64_t top = (int64_t{metrics.bbox.yMax} + 63) & -64;
  if (!Fits26Dot6(-left) || !Fits26Dot6(-bottom)) return 0;

  ClearGlyphPixmap();
  const TT_Error error =
      TT_Get_Glyph_Pixmap(glyph, &GlyphPixmap, static_cast<TT_F26Dot6>(-left), static_cast<TT_F26Dot6>(-bottom));
  if (error != 0) return error;

  int64_t x0 = x + left / 64, x1 = x + right / 64;
  int64_t y0 = y + bottom / 64, y1 = y + top / 64;
  if (x0 >= Surface.width || y0 >= Surface.rows || x1 < 0 || y1 < 0) return 0;
  x1 = std::min<int64_t>(x1, x0 + GlyphPixmap.width - 1);
  y1 = std::min<int64_t>(y1, y0 + GlyphPixmap.rows - 1);
  int64_t skipLines = 0, skipColumns = 0;
  if (y0 < 0) {
    skipLines = -y0;
    y0 = 0;
  }
  y1 = std::min<int64_t>(y1, Surface.rows - 1);
  if (x0 < 0) {
    skipColumns = -x0;
    x0 = 0;
  }
  // A byte a pixel: a Surface narrower in bytes than in pixels (a mono one)
  // is only written within its lines.
  x1 = std::min<int64_t>(x1, std::min(Surface.width, Surface.pitch) - 1);

  const auto* pixmap = static_cast<const uint8_t*>(GlyphPixmap.bits);
  auto* surface = static_cast<uint8_t*>(Surface.bits);
  for (int64_t line = y0, k = skipLines; line <= y1; ++line, ++k) {
    const uint8_t* p = pixmap + k * GlyphPixmap.pitch + skipColumns;
    uint8_t* s = surface + line * Surface.pitch + x0;
    for (int64_t column = x0; column <= x1; ++column, ++p, ++s) {
      // Levels above 4 (a pixmap rendered with other palette bytes) count
      // as full coverage instead of reading past the table.
      const unsigned both = static_cast<unsigned>(*s | *p);
      *s = both < 8 ? GrayMerge[both] : 4;
    }
  }
  return 0;
}
