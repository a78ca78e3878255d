// Line segments -> pieces per pixel row -> coverage cells -> the five gray
// levels.
//
// The lines are first cut into pieces, one per pixel row they cross. Within
// a row, the pieces are sorted left to right in bands of the row where none
// starts, ends or crosses another, and the winding number is counted across
// each band: only the pieces where it changes between zero and not zero
// bound the glyph there. Overlapping contours, contours that coincide and
// contours that cross themselves thus count once, whichever way they run.
//
// Each pixel a boundary piece passes through gets a cell holding two sums:
// cover, the height crossed (1/256 pixel, signed by direction), and area,
// height times the sum of the piece's two x offsets in the pixel. Along a
// row, the covered area of a pixel is then 512 * (cover of the cells to its
// left and its own) - its area, in units of 1/131072 pixel. Sums are kept
// modulo 2^32: exact whenever the true value fits.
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

// The sums of one pixel.
struct Cell {
  uint32_t cover;
  uint32_t area;
};

// An accumulation grid over the tile's box, one cell per pixel plus a
// column past the right edge (where lines projected onto that edge land),
// with a bit per cell telling the sweep which cells lines touched. The
// sweep returns every cell it reads to zero, so the grid is clean between
// renders and only ever grows.
struct GrayWork {
  std::vector<Cell> grid;
  std::vector<uint64_t> touched;
  int32_t stride = 0;       // cells per grid row: width + 1
  int32_t mask_words = 0;   // touched words per row

  // The pieces of the lines, grouped by row: row y owns
  // pieces[row_starts[y] .. row_starts[y + 1]).
  struct Piece {
    int32_t x_lo, x_hi;    // x at the lower and the upper end
    int32_t fy_lo, fy_hi;  // heights in the row, 0 <= fy_lo < fy_hi <= 256
    int32_t dir;           // +1 where the line rises, -1 where it falls
  };
  std::vector<uint32_t> row_starts;
  std::vector<uint32_t> row_cursor;
  std::vector<uint8_t> row_split;  // 1 where some piece starts or ends inside the row
  std::vector<Piece> pieces;
  // One row's bands: their edges, and the pieces crossing each (x at the
  // band's foot and head).
  struct Crossing {
    int32_t x_lo, x_hi, dir;
  };
  std::vector<int32_t> band_edges;
  std::vector<Crossing> band;
  int64_t splits_left = 0;  // crossings of pieces still to be resolved exactly
  // The cells of the one row being rendered, kept clean like the grid.
  std::vector<Cell> row_cells;
  std::vector<uint64_t> row_mask;
};

// Stage: segments -> pieces, grouped by row, for a box `height` pixels
// high. Returns false when walking the lines would take more than `limit`
// cell steps.
bool BuildPieces(const std::vector<Line>& lines, int32_t height, size_t limit, GrayWork& work);

// Stage: the pieces of row y -> the cells of the glyph's boundary there,
// added into `row` (one cell per pixel plus one) and marked in `mask`.
void BuildRowCells(int32_t y, Cell* row, uint64_t* mask, GrayWork& work);

// Both stages for the whole box into the grid, `width` x `height` pixels.
// Returns false, touching no cell, when walking the lines would take more
// than `limit` cell steps.
bool BuildCells(const std::vector<Line>& lines, int32_t width, int32_t height, size_t limit,
                GrayWork& work);

// The level (0..4) of an area in 1/131072 pixel.
inline int Level(int64_t area) {
  if (area < 0) area = -area;
  const int64_t level = (area + 16384) >> 15;
  return level > 4 ? 4 : static_cast<int>(level);
}

// Stage: the cells of one row -> levels. Calls run(x0, x1, level) for every
// run of pixels x0..x1 (inclusive) with a level above 0, left to right.
// Leaves the cells and the mask zero.
template <typename Run>
void SweepRow(Cell* row, uint64_t* mask, int32_t mask_words, int32_t width, Run&& run) {
  int64_t cover = 0;
  int32_t previous = -1;
  for (int32_t w = 0; w < mask_words; ++w) {
    uint64_t bits = mask[w];
    if (bits == 0) continue;
    mask[w] = 0;
    do {
      const int32_t x = w * 64 + __builtin_ctzll(bits);
      bits &= bits - 1;
      if (cover != 0 && x > previous + 1) {
        const int span_level = Level(cover * 2 * kSub);
        if (span_level > 0) run(previous + 1, x - 1, span_level);
      }
      cover += static_cast<int32_t>(row[x].cover);
      const int64_t area = cover * 2 * kSub - static_cast<int32_t>(row[x].area);
      row[x] = Cell{0, 0};
      if (x < width) {
        const int level = Level(area);
        if (level > 0) run(x, x, level);
      }
      previous = x;
    } while (bits != 0);
  }
  if (cover != 0 && previous + 1 < width) {
    const int span_level = Level(cover * 2 * kSub);
    if (span_level > 0) run(previous + 1, width - 1, span_level);
  }
}

// The same over the whole grid: run(y, x0, x1, level), row by row.
template <typename Run>
void SweepCells(GrayWork& work, int32_t width, int32_t height, Run&& run) {
  for (int32_t y = 0; y < height; ++y) {
    SweepRow(work.grid.data() + static_cast<size_t>(y) * static_cast<size_t>(work.stride),
             work.touched.data() + static_cast<size_t>(y) * static_cast<size_t>(work.mask_words), work.mask_words,
             width, [&](int32_t x0, int32_t x1, int level) { run(y, x0, x1, level); });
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
