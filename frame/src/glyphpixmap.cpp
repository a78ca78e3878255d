/*
 * Owns the gray glyph scratch raster and reallocates it for each glyph box, with a 32-pixel margin
 * in each direction.
 */
#include <cstdlib>
#include <cstring>
#include <limits>

#include "frame/glyphdraw.h"

RasterTarget GlyphPixmap = {0, 0, 0, 1, nullptr, 0};
// Levels 0 to 4 OR together into 0 to 7; any result above 4 is full coverage, so 2|4 = 6 gives 4.
const uint8_t GrayMerge[8] = {0, 1, 2, 3, 4, 4, 4, 4};

int AllocGlyphPixmap(int32_t w, int32_t h) {
  std::free(GlyphPixmap.bits);
  GlyphPixmap.bits = nullptr;
  GlyphPixmap.size = 0;
  GlyphPixmap.direction = 1;
  // A box whose pixmap would not fit the raster's 32-bit fields is as
  // short of memory as one the allocator refuses.
  const int64_t width = int64_t{w} + 32, rows = int64_t{h} + 32;
  // Lines are padded to four bytes: w = 65 gives width 97 and pitch 100, and with h = 64 the size
  // is 100 x 96 = 9600.
  const int64_t pitch = (width + 3) & ~int64_t{3};
  if (w < 0 || h < 0 || pitch * rows > std::numeric_limits<int32_t>::max()) {
    GlyphPixmap.width = GlyphPixmap.rows = GlyphPixmap.pitch = 0;
    return -1;
  }
  GlyphPixmap.width = static_cast<int32_t>(width);
  GlyphPixmap.rows = static_cast<int32_t>(rows);
  GlyphPixmap.pitch = static_cast<int32_t>(pitch);
  const int32_t size = GlyphPixmap.pitch * GlyphPixmap.rows;
  GlyphPixmap.bits = std::calloc(static_cast<size_t>(size), 1);
  if (GlyphPixmap.bits == nullptr) return -1;
  GlyphPixmap.size = size;
  return 0;
}

void ClearGlyphPixmap() {
  if (GlyphPixmap.bits != nullptr) std::memset(GlyphPixmap.bits, 0, static_cast<size_t>(GlyphPixmap.size));
}
