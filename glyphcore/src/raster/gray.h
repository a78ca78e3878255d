// Line segments -> coverage cells -> the five gray levels.
//
// Each pixel a line passes through gets a cell holding two sums over the
// pieces of line inside it: cover, the height crossed (1/256 pixel, signed by
// direction), and area, height times the sum of the piece's two x offsets in
// the pixel. Along a row, the winding-weighted area of a pixel is then
// 512 * (cover of the cells to its left and its own) - its area, in units of
// 1/131072 pixel; non-zero winding takes its magnitude, capped at a whole
// pixel. Sums are kept modulo 2^32: exact whenever the true value fits.
//
// Level = coverage * 4 rounded half up, so the bounds are 1/8, 3/8, 5/8 and
// 7/8 of a pixel: a half-covered pixel gives 2, a full one 4, and one covered
// by less than an eighth stays level 0, which is not written.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/geometry.h"
#include "raster/target.h"

namespace glyphcore::raster {

struct Cell {
  int32_t x;
  int32_t y;
  uint32_t cover;
  uint32_t area;
};

struct GrayWork {
  std::vector<Cell> cells;   // in the order the lines made them
  std::vector<Cell> sorted;  // grouped by row
  std::vector<uint32_t> starts;
};

// Stage: segments -> cells, for a box `width` x `height` pixels. Cells right
// of the box are dropped (they change no pixel inside it). Returns false past
// `limit` cells.
bool BuildCells(const std::vector<Line>& lines, int32_t width, int32_t height, size_t limit,
                GrayWork& work);

// Groups the cells by row (work.sorted, row y owning
// [starts[y], starts[y + 1])) and sorts each row by x.
void SortCells(int32_t height, GrayWork& work);

// The level (0..4) of a winding-weighted area in 1/131072 pixel.
inline int Level(int64_t area) {
  if (area < 0) area = -area;
  const int64_t level = (area + 16384) >> 15;
  return level > 4 ? 4 : static_cast<int>(level);
}

// Stage: cells -> levels. Calls run(y, x0, x1, level) for every run of
// pixels x0..x1 (inclusive) of row y with a level above 0; runs of one
// row come left to right.
template <typename Run>
void SweepCells(const GrayWork& work, int32_t width, int32_t height, Run&& run) {
  for (int32_t y = 0; y < height; ++y) {
    const Cell* c = work.sorted.data() + work.starts[y];
    const Cell* end = work.sorted.data() + work.starts[y + 1];
    int64_t cover = 0;
    while (c < end) {
      const int32_t x = c->x;
      uint32_t cell_cover = 0, cell_area = 0;
      while (c < end && c->x == x) {
        cell_cover += c->cover;
        cell_area += c->area;
        ++c;
      }
      cover += static_cast<int32_t>(cell_cover);
      const int level = Level(cover * 2 * kSub - static_cast<int32_t>(cell_area));
      if (level > 0) run(y, x, x, level);
      const int32_t next = c < end ? c->x : width;
      if (next > x + 1 && cover != 0) {
        const int span_level = Level(cover * 2 * kSub);
        if (span_level > 0) run(y, x + 1, next - 1, span_level);
      }
    }
  }
}

struct GrayTile {
  int32_t width = 0, height = 0;
  int64_t origin_x = 0, origin_y = 0;  // target pixel of the box's pixel (0, 0)
};

// Renders one tile: writes palette[level] where the level is above 0.
TT_Error RenderGrayTile(const std::vector<Line>& lines, const GrayTile& tile, const uint8_t palette[5],
                        GrayWork& work, const TargetRows& target);

}  // namespace glyphcore::raster
