#include <algorithm>

#include "frame/glyphdraw.h"
#include "frame/graphics.h"

int DrawGlyph(int gray, TT_Glyph glyph, int32_t x, int32_t y) {
  if (Surface.bits == nullptr) return 0;
  if (gray == 0) return TT_Get_Glyph_Bitmap(glyph, &Surface, x * 64, y * 64);
  if (GlyphPixmap.bits == nullptr) return 0;

  TT_Glyph_Metrics metrics = {};
  TT_Get_Glyph_Metrics(glyph, &metrics);
  // The box, snapped outwards to whole pixels.
  const int32_t left = metrics.bbox.xMin & -64;
  const int32_t bottom = metrics.bbox.yMin & -64;
  const int32_t right = (metrics.bbox.xMax + 63) & -64;
  const int32_t top = (metrics.bbox.yMax + 63) & -64;

  ClearGlyphPixmap();
  const TT_Error error = TT_Get_Glyph_Pixmap(glyph, &GlyphPixmap, -left, -bottom);
  if (error != 0) return error;

  int32_t x0 = x + left / 64, x1 = x + right / 64;
  int32_t y0 = y + bottom / 64, y1 = y + top / 64;
  if (x0 >= Surface.width || y0 >= Surface.rows || x1 < 0 || y1 < 0) return 0;
  x1 = std::min(x1, x0 + GlyphPixmap.width - 1);
  y1 = std::min(y1, y0 + GlyphPixmap.rows - 1);
  int32_t skipLines = 0, skipColumns = 0;
  if (y0 < 0) {
    skipLines = -y0;
    y0 = 0;
  }
  y1 = std::min(y1, Surface.rows - 1);
  if (x0 < 0) {
    skipColumns = -x0;
    x0 = 0;
  }
  // A byte a pixel: a Surface narrower in bytes than in pixels (a mono one)
  // is only written within its lines.
  x1 = std::min(x1, std::min(Surface.width, Surface.pitch) - 1);

  const auto* pixmap = static_cast<const uint8_t*>(GlyphPixmap.bits);
  auto* surface = static_cast<uint8_t*>(Surface.bits);
  for (int32_t line = y0, k = skipLines; line <= y1; ++line, ++k) {
    const uint8_t* p = pixmap + static_cast<size_t>(k) * GlyphPixmap.pitch + skipColumns;
    uint8_t* s = surface + static_cast<size_t>(line) * Surface.pitch + x0;
    for (int32_t column = x0; column <= x1; ++column, ++p, ++s) {
      // Levels above 4 (a pixmap rendered with other palette bytes) count
      // as full coverage instead of reading past the table.
      const unsigned both = static_cast<unsigned>(*s | *p);
      *s = both < 8 ? GrayMerge[both] : 4;
    }
  }
  return 0;
}
