#include <cstdlib>
#include <cstring>

#include "frame/glyphdraw.h"

RasterTarget GlyphPixmap = {0, 0, 0, 1, nullptr, 0};
const uint8_t GrayMerge[8] = {0, 1, 2, 3, 4, 4, 4, 4};

int AllocGlyphPixmap(int32_t w, int32_t h) {
  std::free(GlyphPixmap.bits);
  GlyphPixmap.bits = nullptr;
  GlyphPixmap.size = 0;
  GlyphPixmap.width = w + 32;
  GlyphPixmap.rows = h + 32;
  GlyphPixmap.pitch = (GlyphPixmap.width + 3) & ~3;
  GlyphPixmap.direction = 1;
  if (w < 0 || h < 0) return -1;
  const int32_t size = GlyphPixmap.pitch * GlyphPixmap.rows;
  GlyphPixmap.bits = std::calloc(static_cast<size_t>(size), 1);
  if (GlyphPixmap.bits == nullptr) return -1;
  GlyphPixmap.size = size;
  return 0;
}

void ClearGlyphPixmap() {
  if (GlyphPixmap.bits != nullptr) std::memset(GlyphPixmap.bits, 0, static_cast<size_t>(GlyphPixmap.size));
}
