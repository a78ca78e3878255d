// The gray scan converter: walks each line through the pixels it crosses,
// collecting cover and area per pixel, then sweeps the rows.
#include "raster/gray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace glyphcore::raster {
namespace {

inline int32_t FloorDiv(int32_t a, int32_t b, int32_t* rem) {  // b > 0
  int32_t q = a / b;
  int32_t r = a % b;
  if (r < 0) {
    --q;
    r += b;
  }
  *rem = r;
  return q;
}

class CellWalker {
 public:
  explicit CellWalker(GrayWork& work) : work_(work) {}

  // Coordinates within [0, width * 256] x [0, height * 256].
  void AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (y0 == y1) return;  // crosses no height: no cover, no area
    int32_t ey0 = y0 >> kSubBits;
    const int32_t ey1 = y1 >> kSubBits;
    const int32_t fy0 = y0 & (kSub - 1);
    const int32_t fy1 = y1 & (kSub - 1);
    if (ey0 == ey1) {
      Scanline(ey0, x0, fy0, x1, fy1);
      return;
    }
    const int32_t dx = x1 - x0;
    int32_t dy = y1 - y0;
    int32_t first, incr;
    if (dy > 0) {
      first = kSub;
      incr = 1;
    } else {
      first = 0;
      incr = -1;
    }
    if (dx == 0) {
      // Vertical: one column, whole rows between the ends.
      const int32_t ex = x0 >> kSubBits;
      const int32_t two_fx = (x0 & (kSub - 1)) * 2;
      int32_t delta = first - fy0;
      Add(ex, ey0, delta, two_fx * delta);
      ey0 += incr;
      delta = 2 * first - kSub;
      while (ey0 != ey1) {
        Add(ex, ey0, delta, two_fx * delta);
        ey0 += incr;
      }
      delta = fy1 - kSub + first;
      Add(ex, ey0, delta, two_fx * delta);
      return;
    }
    int32_t p = (dy > 0 ? (kSub - fy0) : fy0) * dx;
    if (dy < 0) dy = -dy;
    int32_t mod;
    int32_t delta = FloorDiv(p, dy, &mod);
    int32_t x = x0 + delta;
    Scanline(ey0, x0, fy0, x, first);
    ey0 += incr;
    if (ey0 != ey1) {
      p = kSub * dx;
      int32_t rem;
      const int32_t lift = FloorDiv(p, dy, &rem);
      mod -= dy;
      while (ey0 != ey1) {
        delta = lift;
        mod += rem;
        if (mod >= 0) {
          mod -= dy;
          ++delta;
        }
        const int32_t x2 = x + delta;
        Scanline(ey0, x, kSub - first, x2, first);
        x = x2;
        ey0 += incr;
      }
    }
    Scanline(ey0, x, kSub - first, x1, fy1);
  }

 private:
  // The piece of a line inside row ey, from (x1, fy1) to (x2, fy2), fy in
  // [0, 256] within the row.
  void Scanline(int32_t ey, int32_t x1, int32_t fy1, int32_t x2, int32_t fy2) {
    if (fy1 == fy2) return;
    int32_t ex1 = x1 >> kSubBits;
    const int32_t ex2 = x2 >> kSubBits;
    const int32_t fx1 = x1 & (kSub - 1);
    const int32_t fx2 = x2 & (kSub - 1);
    if (ex1 == ex2) {
      const int32_t delta = fy2 - fy1;
      Add(ex1, ey, delta, (fx1 + fx2) * delta);
      return;
    }
    int32_t dx = x2 - x1;
    const int32_t dy = fy2 - fy1;
    int32_t first, incr, p;
    if (dx > 0) {
      p = (kSub - fx1) * dy;
      first = kSub;
      incr = 1;
    } else {
      p = fx1 * dy;
      first = 0;
      incr = -1;
      dx = -dx;
    }
    int32_t mod;
    int32_t delta = FloorDiv(p, dx, &mod);
    Add(ex1, ey, delta, (fx1 + first) * delta);
    int32_t y = fy1 + delta;
    ex1 += incr;
    if (ex1 != ex2) {
      p = kSub * dy;
      int32_t rem;
      const int32_t lift = FloorDiv(p, dx, &rem);
      mod -= dx;
      while (ex1 != ex2) {
        delta = lift;
        mod += rem;
        if (mod >= 0) {
          mod -= dx;
          ++delta;
        }
        Add(ex1, ey, delta, kSub * delta);
        y += delta;
        ex1 += incr;
      }
    }
    delta = fy2 - y;
    Add(ex1, ey, delta, (fx2 + kSub - first) * delta);
  }

  // Pieces of zero height add nothing; they are the only ones that can lie
  // on the row above the box.
  void Add(int32_t x, int32_t y, int32_t cover, int32_t area) {
    if (cover == 0) return;
    Cell& c = work_.grid[static_cast<size_t>(y) * static_cast<size_t>(work_.stride) + static_cast<size_t>(x)];
    c.cover += static_cast<uint32_t>(cover);
    c.area += static_cast<uint32_t>(area);
    work_.touched[static_cast<size_t>(y) * static_cast<size_t>(work_.mask_words) + static_cast<size_t>(x >> 6)] |=
        uint64_t{1} << (x & 63);
  }

  GrayWork& work_;
};

}  // namespace

bool BuildCells(const std::vector<Line>& lines, int32_t width, int32_t height, size_t limit,
                GrayWork& work) {
  // A line visits at most one cell per row and column it crosses, plus one.
  uint64_t steps = 0;
  for (const Line& l : lines) {
    steps += static_cast<uint64_t>(std::abs(l.x1 - l.x0) + std::abs(l.y1 - l.y0)) / kSub + 2;
  }
  if (steps > limit) return false;
  // The grid is all zero here; a new stride only reshapes zeros.
  work.stride = width + 1;
  work.mask_words = (width + 1 + 63) / 64;
  const size_t cells = static_cast<size_t>(work.stride) * static_cast<size_t>(height);
  if (work.grid.size() < cells) work.grid.resize(cells, Cell{0, 0});
  const size_t words = static_cast<size_t>(work.mask_words) * static_cast<size_t>(height);
  if (work.touched.size() < words) work.touched.resize(words, 0);
  CellWalker walker(work);
  for (const Line& l : lines) walker.AddLine(l.x0, l.y0, l.x1, l.y1);
  return true;
}

TT_Error RenderGrayTile(const std::vector<Line>& lines, const GrayTile& tile, const uint8_t palette[5],
                        GrayWork& work, const TargetRows& target) {
  // Far beyond any glyph (one at 533 pixels per em takes a few thousand
  // steps); it bounds the time a hostile outline can take.
  constexpr size_t kStepLimit = size_t{1} << 26;
  if (!BuildCells(lines, tile.width, tile.height, kStepLimit, work)) return TT_Err_Raster_Overflow;
  int32_t row_y = -1;
  uint8_t* row = nullptr;
  SweepCells(work, tile.width, tile.height, [&](int32_t y, int32_t x0, int32_t x1, int level) {
    if (y != row_y) {
      row_y = y;
      row = target.Row(tile.origin_y + y) + tile.origin_x;
    }
    if (x0 == x1) {
      row[x0] = palette[level];
    } else {
      std::memset(row + x0, palette[level], static_cast<size_t>(x1 - x0 + 1));
    }
  });
  return TT_Err_Ok;
}

}  // namespace glyphcore::raster
