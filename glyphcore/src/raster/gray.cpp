// The gray scan converter: cuts each line into one piece per pixel row,
// finds in each row the pieces that bound the glyph, walks those through the
// pixels they cross, collecting cover and area per pixel, then sweeps the
// rows.
#include "raster/gray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace glyphcore::raster {
namespace {

using Piece = GrayWork::Piece;
using Crossing = GrayWork::Crossing;

inline int32_t FloorDiv(int32_t a, int32_t b, int32_t* rem) {  // b > 0
  // Signs of slopes follow no pattern: the quotient is moved down without
  // a branch.
  const int32_t q = a / b;
  const int32_t r = a % b;
  const int32_t negative = r >> 31;  // -1 or 0
  *rem = r + (b & negative);
  return q + negative;
}

// a * b / c rounded to the nearest, c > 0. Pieces lie in a row of a gray
// tile, so |a| < 2^19 and 0 <= b <= c <= 256: the product fits 32 bits.
inline int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  const int32_t p = a * b;
  return (p >= 0 ? p + c / 2 : p - c / 2) / c;
}

// Walks a line through the pixel rows it crosses and hands each piece of
// positive height to piece(ey, x1, fy1, x2, fy2), in the line's direction,
// fy within the row in [0, 256], except the pieces between its two end rows,
// which cross their rows' whole height: those go to whole(ey, x1, x2), x1
// where the line enters the row, x2 where it leaves.
template <typename OnPiece, typename OnWhole>
void CutIntoRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, OnPiece&& piece, OnWhole&& whole) {
  if (y0 == y1) return;  // crosses no height: no cover, no area
  int32_t ey0 = y0 >> kSubBits;
  const int32_t ey1 = y1 >> kSubBits;
  const int32_t fy0 = y0 & (kSub - 1);
  const int32_t fy1 = y1 & (kSub - 1);
  if (ey0 == ey1) {
    piece(ey0, x0, fy0, x1, fy1);
    return;
  }
  const int32_t dx = x1 - x0;
  int32_t dy = y1 - y0;
  const int32_t first = dy > 0 ? kSub : 0;
  const int32_t incr = dy > 0 ? 1 : -1;
  if (dy < 0) dy = -dy;
  int32_t mod;
  int32_t x = x0 + FloorDiv((first == kSub ? (kSub - fy0) : fy0) * dx, dy, &mod);
  piece(ey0, x0, fy0, x, first);
  ey0 += incr;
  if (ey0 != ey1) {
    int32_t rem;
    const int32_t lift = FloorDiv(kSub * dx, dy, &rem);
    mod -= dy;
    while (ey0 != ey1) {
      // The carry follows the slope's fraction, which no predictor can:
      // taken without a branch.
      mod += rem;
      const int32_t carry = mod >= 0 ? 1 : 0;
      mod -= dy & -carry;
      const int32_t delta = lift + carry;
      whole(ey0, x, x + delta);
      x += delta;
      ey0 += incr;
    }
  }
  piece(ey0, x, kSub - first, x1, fy1);
}

// Collects the cells of one row at a time: `row` holds its cells and `mask`
// a bit per cell touched.
class CellWalker {
 public:
  void SetRow(Cell* row, uint64_t* mask) {
    row_ = row;
    mask_ = mask;
  }

  // The piece of a line inside row ey, from (x1, fy1) to (x2, fy2), fy in
  // [0, 256] within the row.
  // Most pieces stay within one pixel: that case is inlined where pieces
  // are handed over, the walk across pixels is not.
  __attribute__((always_inline)) void Scanline(int32_t ey, int32_t x1, int32_t fy1, int32_t x2, int32_t fy2) {
    if (fy1 == fy2) return;
    const int32_t ex1 = x1 >> kSubBits;
    if (ex1 == (x2 >> kSubBits)) {
      const int32_t delta = fy2 - fy1;
      Add(ex1, ey, delta, ((x1 & (kSub - 1)) + (x2 & (kSub - 1))) * delta);
      return;
    }
    Across(ey, x1, fy1, x2, fy2);
  }

 private:
  __attribute__((noinline)) void Across(int32_t ey, int32_t x1, int32_t fy1, int32_t x2, int32_t fy2) {
    int32_t ex1 = x1 >> kSubBits;
    const int32_t ex2 = x2 >> kSubBits;
    const int32_t fx1 = x1 & (kSub - 1);
    const int32_t fx2 = x2 & (kSub - 1);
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
        mod += rem;
        const int32_t carry = mod >= 0 ? 1 : 0;
        mod -= dx & -carry;
        delta = lift + carry;
        Add(ex1, ey, delta, kSub * delta);
        y += delta;
        ex1 += incr;
      }
    }
    delta = fy2 - y;
    Add(ex1, ey, delta, (fx2 + kSub - first) * delta);
  }

  // Pieces of zero height add nothing.
  void Add(int32_t x, int32_t, int32_t cover, int32_t area) {
    if (cover == 0) return;
    Cell& c = row_[x];
    c.cover += static_cast<uint32_t>(cover);
    c.area += static_cast<uint32_t>(area);
    mask_[x >> 6] |= uint64_t{1} << (x & 63);
  }

  Cell* row_ = nullptr;
  uint64_t* mask_ = nullptr;
};

// x of a piece at height fy of its row, fy_lo <= fy <= fy_hi.
inline int32_t XAt(const Piece& p, int32_t fy) {
  if (fy == p.fy_lo) return p.x_lo;
  if (fy == p.fy_hi) return p.x_hi;
  return p.x_lo + MulDivRound(p.x_hi - p.x_lo, fy - p.fy_lo, p.fy_hi - p.fy_lo);
}

// Sorts crossings by their middles.
void SortByMiddle(Crossing* b, size_t n) {
  for (size_t i = 1; i < n; ++i) {
    const Crossing v = b[i];
    const int64_t key = int64_t{v.x_lo} + v.x_hi;
    size_t j = i;
    while (j > 0 && int64_t{b[j - 1].x_lo} + b[j - 1].x_hi > key) {
      b[j] = b[j - 1];
      --j;
    }
    b[j] = v;
  }
}

// One band [lo, hi] of row y, crossed by band[begin, end) and by nothing
// else. Sorts the crossings left to right; where two of them swap places
// inside the band, it is cut there and each part resolved alone. Then the
// winding number is counted from the left, and the crossings where it turns
// from zero or to zero go to the cells as rising (entering the glyph) or
// falling (leaving it).
void ResolveBand(int32_t y, int32_t lo, int32_t hi, size_t begin, size_t end, GrayWork& work,
                 CellWalker& cells) {
  auto& band = work.band;
  {
    Crossing* b = band.data() + begin;
    const size_t n = end - begin;
    SortByMiddle(b, n);
    // Sorted by their middles, neighbours that keep their order at both
    // ends cross nowhere inside; if all neighbours do, no two pieces cross.
    for (size_t i = 0; i + 1 < n && work.splits_left > 0; ++i) {
      const int64_t d_lo = int64_t{b[i].x_lo} - b[i + 1].x_lo;
      const int64_t d_hi = int64_t{b[i].x_hi} - b[i + 1].x_hi;
      if ((d_lo > 0 && d_hi < 0) || (d_lo < 0 && d_hi > 0)) {
        const int32_t cut = lo + static_cast<int32_t>((d_lo * (hi - lo) + (d_lo - d_hi) / 2) / (d_lo - d_hi));
        if (cut <= lo || cut >= hi) continue;  // within a hair of an edge
        --work.splits_left;
        // Both parts are appended after the current one (the vector may
        // move, so positions are kept as indices).
        const size_t lower = band.size();
        for (size_t k = begin; k < end; ++k) {
          const Crossing c = band[k];
          const int32_t x = c.x_lo + MulDivRound(c.x_hi - c.x_lo, cut - lo, hi - lo);
          band.push_back({c.x_lo, x, c.dir});
        }
        const size_t upper = band.size();
        for (size_t k = begin; k < end; ++k) {
          const Crossing c = band[k];
          band.push_back({band[lower + (k - begin)].x_hi, c.x_hi, c.dir});
        }
        ResolveBand(y, lo, cut, lower, upper, work, cells);
        ResolveBand(y, cut, hi, upper, upper + (end - begin), work, cells);
        return;
      }
    }
  }
  int32_t winding = 0;
  for (size_t i = begin; i < end; ++i) {
    const Crossing c = band[i];
    const int32_t before = winding;
    winding += c.dir;
    if (before == 0 && winding != 0) {
      cells.Scanline(y, c.x_lo, lo, c.x_hi, hi);
    } else if (before != 0 && winding == 0) {
      cells.Scanline(y, c.x_hi, hi, c.x_lo, lo);
    }
  }
}

// Whether the half of a cap whose points but the turn lie between
// left_max and whatever, turning at left_turn, lies left of the other, whose
// points but the turn lie from right_min on and whose turn is right_turn:
// apart but for a turning point they share, and there only if one of them
// keeps strictly off its column.
inline bool Apart(int32_t left_max, int32_t left_turn, int32_t right_min, int32_t right_turn) {
  if (left_turn < right_turn) return std::max(left_max, left_turn) < std::min(right_min, right_turn);
  if (left_turn > right_turn) return false;
  return (left_max < left_turn && right_min >= left_turn) || (left_max <= left_turn && right_min > left_turn);
}

// Whether a piece ending at a cap's shared turning point keeps off the
// turn's column by more than half a unit at every other whole height: the
// band by band test, which rounds x at the heights where bands meet, then
// sees it apart from the other half there. Were both halves rounded onto
// the column, the test would see them tie and keep them in the pieces'
// order: such a cap passes only when its left half is met first and its
// pieces do not wrap round the row's end.
inline bool Slanted(const Piece& p) { return 2 * std::abs(p.x_hi - p.x_lo) > p.fy_hi - p.fy_lo; }

// A cheap proof, for a row where pieces start or end inside, that every
// piece bounds the glyph. The pieces of a line come in the order of its
// lines, so a contour passing through the row is usually a run of pieces
// one after the other, all the same way, each taking up the height where
// the last left off: a strand, met exactly once at every height of the row.
// If the row is nothing but strands, lying apart from each other in x
// (strictly, so no two meet even at a point) and running alternately up and
// down from left to right, every band sees the strands' pieces in that
// order and the winding number goes 0, 1, 0, ... (or 0, -1, 0, ...) across
// each: what the band by band test would find. False says nothing.
bool StrandsOnly(const Piece* pieces, size_t n, bool round, GrayWork& work) {
  if (work.band.size() < n) work.band.resize(n);
  Crossing* strands = work.band.data();  // x_lo, x_hi: the strand's leftmost and rightmost x
  // A strand starts at the row's foot when it rises, at its head when it
  // falls, ends at the other, and each next piece picks up where the last
  // ended.
  auto starts = [](const Piece& p) { return p.dir > 0 ? p.fy_lo == 0 : p.fy_hi == kSub; };
  auto ends = [](const Piece& p) { return p.dir > 0 ? p.fy_hi == kSub : p.fy_lo == 0; };
  // Where a contour begins inside the row, its strand is split between the
  // first and the last of the contour's pieces: the pieces are then read
  // round from a strand's start that follows a strand's end. (Which pieces
  // make a strand matters not for the proof, only that they take up the
  // row's height once between them.)
  // A cap is also read from its middle, so a row can be read from its
  // first piece too; the caller tries that first, then round.
  size_t from = 0;
  if (round) {
    if (starts(pieces[0])) return false;  // as read from the first
    from = 1;
    while (from < n && !(starts(pieces[from]) && ends(pieces[from - 1]))) ++from;
    if (from == n) return false;
  }
  auto at = [&](size_t k) -> const Piece& { return pieces[k + from < n ? k + from : k + from - n]; };
  // A contour may also turn back inside the row, at the top or the foot of
  // a bow or along a flat top or foot: a cap, two strands from one side of
  // the row to the height of the turn and back. If the halves keep strictly
  // apart in x (but for a turning point they share), every band the cap
  // reaches sees its two halves side by side, left half first:
  // the winding number steps away and back, and the cap's neighbours see
  // the same number on both sides of it. Caps are recorded with dir +-2,
  // the sign being their left half's.
  auto start_x = [](const Piece& p) { return p.dir > 0 ? p.x_lo : p.x_hi; };
  auto end_x = [](const Piece& p) { return p.dir > 0 ? p.x_hi : p.x_lo; };
  size_t count = 0;
  // Follows pieces of direction dir from height `reached` on until one ends
  // at height `until`, widening the strand's extent and the extent of its
  // pieces' ends; last is left at the final piece. False when the pieces
  // do not follow each other so.
  auto follow = [&](size_t& k, int32_t dir, int32_t until, int32_t& reached, int32_t& x_min, int32_t& x_max,
                    int32_t& ends_min, int32_t& ends_max, const Piece*& last) {
    while (reached != until) {
      if (k == n) return false;
      const Piece& p = at(k);
      if (p.dir != dir || (dir > 0 ? p.fy_lo : p.fy_hi) != reached) return false;
      x_min = std::min(x_min, std::min(p.x_lo, p.x_hi));
      x_max = std::max(x_max, std::max(p.x_lo, p.x_hi));
      ends_min = std::min(ends_min, std::min(start_x(p), end_x(p)));
      ends_max = std::max(ends_max, std::max(start_x(p), end_x(p)));
      reached = dir > 0 ? p.fy_hi : p.fy_lo;
      last = &p;
      ++k;
    }
    return true;
  };
  // Strands are kept in order of their leftmost x.
  auto insert = [&](int32_t x_min, int32_t x_max, int32_t kind) {
    size_t j = count++;
    while (j > 0 && strands[j - 1].x_lo > x_min) {
      strands[j] = strands[j - 1];
      --j;
    }
    strands[j] = {x_min, x_max, kind};
  };
  size_t i = 0;
  while (i < n) {
    const Piece& head = at(i);
    int32_t dir = head.dir;
    if (!starts(head)) {
      // A cap met from its middle: from the turn to one side of the row,
      // then back from that side to the turn's height.
      const int32_t turn_fy = dir > 0 ? head.fy_lo : head.fy_hi;
      const int32_t turn = start_x(head);
      int32_t x_min = std::min(head.x_lo, head.x_hi);
      int32_t x_max = std::max(head.x_lo, head.x_hi);
      int32_t first_min = end_x(head), first_max = first_min;
      int32_t reached = dir > 0 ? head.fy_hi : head.fy_lo;
      const int32_t side = dir > 0 ? kSub : 0;
      ++i;
      const Piece* first_end = &head;
      if (!follow(i, dir, side, reached, x_min, x_max, first_min, first_max, first_end)) return false;
      // The way back: its pieces' ends but the last.
      int32_t second_min = INT32_MAX, second_max = INT32_MIN;
      int32_t back = 0;
      bool later = false;
      const Piece* back_piece = &head;
      do {
        if (i == n) return false;
        const Piece& p = at(i);
        if (p.dir != -dir || (p.dir > 0 ? p.fy_lo : p.fy_hi) != reached) return false;
        x_min = std::min(x_min, std::min(p.x_lo, p.x_hi));
        x_max = std::max(x_max, std::max(p.x_lo, p.x_hi));
        second_min = std::min(second_min, start_x(p));
        second_max = std::max(second_max, start_x(p));
        if (later) {
          second_min = std::min(second_min, back);
          second_max = std::max(second_max, back);
        }
        later = true;
        back = end_x(p);
        back_piece = &p;
        reached = p.dir > 0 ? p.fy_hi : p.fy_lo;
        ++i;
      } while (reached != turn_fy);
      const bool may_tie = turn == back && !(Slanted(head) && Slanted(*back_piece));
      int32_t kind;
      if (Apart(first_max, turn, second_min, back) && !(may_tie && &head > back_piece)) {
        kind = 2 * dir;
      } else if (!may_tie && Apart(second_max, back, first_min, turn)) {
        kind = -2 * dir;
      } else {
        return false;
      }
      insert(x_min, x_max, kind);
      continue;
    }
    int32_t x_min = std::min(head.x_lo, head.x_hi);
    int32_t x_max = std::max(head.x_lo, head.x_hi);
    // The x of the first half's piece ends but the turning point (the
    // pieces need not join: only their heights are followed).
    int32_t half_min = start_x(head), half_max = half_min;
    int32_t last_end_x = end_x(head);
    const Piece* last_piece = &head;
    int32_t reached = dir > 0 ? head.fy_hi : head.fy_lo;
    const int32_t side = dir > 0 ? 0 : kSub;  // where the strand starts
    int32_t kind = dir;
    ++i;
    while (reached != kSub - side) {
      if (i == n) return false;
      const Piece& p = at(i);
      if (p.dir != dir) {
        // A turn: p must start at the height where the last piece ended,
        // and only once.
        if (kind != dir || (p.dir > 0 ? p.fy_lo : p.fy_hi) != reached) return false;
        const int32_t apex = last_end_x, back = start_x(p);
        const bool may_tie = apex == back && !(Slanted(*last_piece) && Slanted(p));
        const Piece* cap_end = &p;
        // The same for the second half, but its start.
        int32_t other_min = end_x(p), other_max = other_min;
        dir = p.dir;
        x_min = std::min(x_min, std::min(p.x_lo, p.x_hi));
        x_max = std::max(x_max, std::max(p.x_lo, p.x_hi));
        reached = dir > 0 ? p.fy_hi : p.fy_lo;
        ++i;
        if (!follow(i, dir, side, reached, x_min, x_max, other_min, other_max, cap_end)) return false;
        if (Apart(half_max, apex, other_min, back) && !(may_tie && &head > cap_end)) {
          kind = -2 * dir;  // the first half, running the other way, is left
        } else if (!may_tie && Apart(other_max, back, half_min, apex)) {
          kind = 2 * dir;
        } else {
          return false;
        }
        break;
      }
      if ((dir > 0 ? p.fy_lo : p.fy_hi) != reached) return false;
      x_min = std::min(x_min, std::min(p.x_lo, p.x_hi));
      x_max = std::max(x_max, std::max(p.x_lo, p.x_hi));
      half_min = std::min(half_min, std::min(last_end_x, start_x(p)));
      half_max = std::max(half_max, std::max(last_end_x, start_x(p)));
      last_end_x = end_x(p);
      last_piece = &p;
      reached = dir > 0 ? p.fy_hi : p.fy_lo;
      ++i;
    }
    insert(x_min, x_max, kind);
  }
  // Left to right, the winding number is 0 or the first strand's way: a
  // strand must lead to the other, a cap away from its own and back.
  const int32_t first = strands[0].dir > 0 ? 1 : -1;
  bool inside = false;
  for (size_t k = 0; k < count; ++k) {
    const int32_t d = strands[k].dir;
    if ((d > 0 ? 1 : -1) != (inside ? -first : first)) return false;
    if (d == 1 || d == -1) inside = !inside;
    if (k + 1 < count && strands[k].x_hi >= strands[k + 1].x_lo) return false;
  }
  return true;
}

// Rows of up to this many pieces are tested through sorted keys.
constexpr size_t kSmallRow = 16;

// Sorts distinct keys: exchanges without branches for up to four,
// insertion for more.
inline void SortKeys(uint64_t* k, size_t n) {
  auto exchange = [](uint64_t& a, uint64_t& b) {
    const uint64_t lo = std::min(a, b), hi = std::max(a, b);
    a = lo;
    b = hi;
  };
  switch (n) {
    case 0:
    case 1: return;
    case 2: exchange(k[0], k[1]); return;
    case 3:
      exchange(k[0], k[1]);
      exchange(k[1], k[2]);
      exchange(k[0], k[1]);
      return;
    case 4:
      exchange(k[0], k[1]);
      exchange(k[2], k[3]);
      exchange(k[0], k[2]);
      exchange(k[1], k[3]);
      exchange(k[1], k[2]);
      return;
    default:
      for (size_t i = 1; i < n; ++i) {
        const uint64_t v = k[i];
        size_t j = i;
        while (j > 0 && k[j - 1] > v) {
          k[j] = k[j - 1];
          --j;
        }
        k[j] = v;
      }
  }
}

// StrandsOnly for the usual row, read from its first piece, where no strand
// turns: each runs one way from one side of the row to the other. Accepts
// only rows StrandsOnly accepts; false says nothing.
bool MonotoneStrandsOnly(const Piece* pieces, size_t n, GrayWork& work) {
  if (work.band.size() < n) work.band.resize(n);
  Crossing* strands = work.band.data();  // x_lo, x_hi: the strand's leftmost and rightmost x
  // Heights counted along each piece's way, so that every strand runs from
  // 0 to 256 (taken without branches: directions come in no set order).
  auto start_h = [](const Piece& p) { return p.dir > 0 ? p.fy_lo : kSub - p.fy_hi; };
  auto end_h = [](const Piece& p) { return p.dir > 0 ? p.fy_hi : kSub - p.fy_lo; };
  // Strands in the pieces' order, and keys to sort them left to right.
  uint64_t order[kSmallRow];
  size_t count = 0;
  size_t i = 0;
  while (i < n) {
    const Piece& head = pieces[i];
    const int32_t dir = head.dir;
    if (start_h(head) != 0) return false;
    int32_t x_min = std::min(head.x_lo, head.x_hi);
    int32_t x_max = std::max(head.x_lo, head.x_hi);
    int32_t reached = end_h(head);
    ++i;
    while (reached != kSub) {
      if (i == n) return false;
      const Piece& p = pieces[i];
      if (p.dir != dir || start_h(p) != reached) return false;
      x_min = std::min(x_min, std::min(p.x_lo, p.x_hi));
      x_max = std::max(x_max, std::max(p.x_lo, p.x_hi));
      reached = end_h(p);
      ++i;
    }
    if (count == kSmallRow) return false;
    strands[count] = {x_min, x_max, dir};
    order[count] = uint64_t{static_cast<uint32_t>(x_min) ^ 0x80000000u} << 32 | count;
    ++count;
  }
  // Left to right, strands alternate in direction and keep apart.
  SortKeys(order, count);
  for (size_t k = 0; k + 1 < count; ++k) {
    const Crossing& a = strands[static_cast<uint32_t>(order[k])];
    const Crossing& b = strands[static_cast<uint32_t>(order[k + 1])];
    if (b.dir == a.dir || a.x_hi >= b.x_lo) return false;
  }
  return true;
}

// Row y: its pieces cut the row into bands wherever one starts or ends.
// Usually every piece bounds the glyph: in each band the pieces, left to
// right, alternate in direction (the winding number goes 0, 1, 0, 1, ... or
// 0, -1, 0, ..., the same way all along the row) and none crosses another.
// Then the pieces go to the cells whole. Otherwise each band is resolved
// alone.
void ResolveRow(int32_t y, Piece* pieces, size_t n, bool one_band, GrayWork& work, CellWalker& cells) {
  // Most rows are crossed from bottom to top by every piece: one band, the
  // pieces' own ends. Two such pieces run opposite ways (what rises through
  // a row also falls through it); more are sorted first.
  if (one_band && n <= kSmallRow) {
    // The order is needed only for the test: pieces add to the cells in any
    // order. So only keys are sorted, each the piece's middle (made
    // unsigned, order kept) above its index, by exchanges without branches
    // for the usual two, three or four pieces. Ties keep the pieces' order,
    // as the band by band test below, which sorts the same way, expects.
    uint64_t order[kSmallRow];
    for (size_t i = 0; i < n; ++i) {
      const uint32_t middle = static_cast<uint32_t>(pieces[i].x_lo + pieces[i].x_hi) ^ 0x80000000u;
      order[i] = uint64_t{middle} << 32 | i;
    }
    SortKeys(order, n);
    bool whole = true;
    for (size_t i = 0; i + 1 < n && whole; ++i) {
      const Piece& a = pieces[static_cast<uint32_t>(order[i])];
      const Piece& b = pieces[static_cast<uint32_t>(order[i + 1])];
      whole = b.dir == -a.dir && a.x_lo <= b.x_lo && a.x_hi <= b.x_hi;
    }
    if (whole) {
      for (size_t i = 0; i < n; ++i) {
        const Piece& p = pieces[i];
        if (p.dir > 0) {
          cells.Scanline(y, p.x_lo, 0, p.x_hi, kSub);
        } else {
          cells.Scanline(y, p.x_hi, kSub, p.x_lo, 0);
        }
      }
      return;
    }
  } else if (one_band) {
    for (size_t i = 1; i < n; ++i) {
      const Piece v = pieces[i];
      const int32_t key = v.x_lo + v.x_hi;
      size_t j = i;
      while (j > 0 && pieces[j - 1].x_lo + pieces[j - 1].x_hi > key) {
        pieces[j] = pieces[j - 1];
        --j;
      }
      pieces[j] = v;
    }
    bool whole = true;
    for (size_t i = 0; i + 1 < n && whole; ++i)
      whole = pieces[i + 1].dir == -pieces[i].dir && pieces[i].x_lo <= pieces[i + 1].x_lo &&
              pieces[i].x_hi <= pieces[i + 1].x_hi;
    if (whole) {
      for (size_t i = 0; i < n; ++i) {
        const Piece& p = pieces[i];
        if (p.dir > 0) {
          cells.Scanline(y, p.x_lo, 0, p.x_hi, kSub);
        } else {
          cells.Scanline(y, p.x_hi, kSub, p.x_lo, 0);
        }
      }
      return;
    }
  }
  if (!one_band && (MonotoneStrandsOnly(pieces, n, work) || StrandsOnly(pieces, n, false, work) ||
                    StrandsOnly(pieces, n, true, work))) {
    for (size_t i = 0; i < n; ++i) {
      const Piece& p = pieces[i];
      if (p.dir > 0) {
        cells.Scanline(y, p.x_lo, p.fy_lo, p.x_hi, p.fy_hi);
      } else {
        cells.Scanline(y, p.x_hi, p.fy_hi, p.x_lo, p.fy_lo);
      }
    }
    return;
  }
  auto& edges = work.band_edges;
  edges.clear();
  edges.push_back(0);
  for (size_t i = 0; i < n; ++i) {
    if (pieces[i].fy_lo > 0) edges.push_back(pieces[i].fy_lo);
    if (pieces[i].fy_hi < kSub) edges.push_back(pieces[i].fy_hi);
  }
  edges.push_back(kSub);
  if (edges.size() > 2) {
    for (size_t i = 2; i < edges.size() - 1; ++i) {
      const int32_t v = edges[i];
      size_t j = i;
      while (j > 1 && edges[j - 1] > v) {
        edges[j] = edges[j - 1];
        --j;
      }
      edges[j] = v;
    }
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  }
  auto gather = [&](int32_t lo, int32_t hi) {
    work.band.clear();
    for (size_t i = 0; i < n; ++i) {
      const Piece& p = pieces[i];
      if (p.fy_lo <= lo && p.fy_hi >= hi) work.band.push_back({XAt(p, lo), XAt(p, hi), p.dir});
    }
  };
  bool whole = true;
  int32_t first_dir = 0;
  for (size_t e = 0; e + 1 < edges.size() && whole; ++e) {
    gather(edges[e], edges[e + 1]);
    Crossing* b = work.band.data();
    const size_t m = work.band.size();
    SortByMiddle(b, m);
    if (m == 0) continue;
    if (first_dir == 0) first_dir = b[0].dir;
    whole = b[0].dir == first_dir;
    for (size_t i = 0; i + 1 < m && whole; ++i)
      whole = b[i + 1].dir == -b[i].dir && b[i].x_lo <= b[i + 1].x_lo && b[i].x_hi <= b[i + 1].x_hi;
  }
  if (whole) {
    for (size_t i = 0; i < n; ++i) {
      const Piece& p = pieces[i];
      if (p.dir > 0) {
        cells.Scanline(y, p.x_lo, p.fy_lo, p.x_hi, p.fy_hi);
      } else {
        cells.Scanline(y, p.x_hi, p.fy_hi, p.x_lo, p.fy_lo);
      }
    }
    return;
  }
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    gather(edges[e], edges[e + 1]);
    ResolveBand(y, edges[e], edges[e + 1], 0, work.band.size(), work, cells);
  }
}

// The commonest rows of a large glyph: two to four sides of strokes, each
// crossing the row's whole height within one pixel. When the pieces pass
// the test of ResolveRow, their levels follow here straight from the cells
// they would have made, with the sweep's arithmetic; otherwise returns
// false, having drawn nothing.
template <typename Run>
bool StrokeRow(const Piece* pieces, size_t n, int32_t width, Run&& run) {
  uint64_t order[4];
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = pieces[i];
    if ((p.x_lo >> kSubBits) != (p.x_hi >> kSubBits)) return false;
    const uint32_t middle = static_cast<uint32_t>(p.x_lo + p.x_hi) ^ 0x80000000u;
    order[i] = uint64_t{middle} << 32 | i;
  }
  SortKeys(order, n);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Piece& l = pieces[static_cast<uint32_t>(order[i])];
    const Piece& r = pieces[static_cast<uint32_t>(order[i + 1])];
    if (r.dir != -l.dir || l.x_lo > r.x_lo || l.x_hi > r.x_hi) return false;
  }
  // In that order the pixels never fall (x_lo rises), so equal ones are
  // neighbours: their cells are one. A piece walked its own way through one
  // pixel has cover 256 a side and area the sum of its two x offsets times
  // that.
  int32_t cell_x[4], cell_cover[4], cell_area[4];
  size_t cells = 0;
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = pieces[static_cast<uint32_t>(order[i])];
    const int32_t x = p.x_lo >> kSubBits;
    const int32_t cover = kSub * p.dir;
    const int32_t area = ((p.x_lo & (kSub - 1)) + (p.x_hi & (kSub - 1))) * cover;
    if (cells > 0 && cell_x[cells - 1] == x) {
      cell_cover[cells - 1] += cover;
      cell_area[cells - 1] += area;
    } else {
      cell_x[cells] = x;
      cell_cover[cells] = cover;
      cell_area[cells] = area;
      ++cells;
    }
  }
  int64_t cover = 0;
  int32_t previous = -1;
  for (size_t i = 0; i < cells; ++i) {
    const int32_t x = cell_x[i];
    if (cover != 0 && x > previous + 1) {
      const int span_level = Level(cover * 2 * kSub);
      if (span_level > 0) run(previous + 1, x - 1, span_level);
    }
    cover += cell_cover[i];
    if (x < width) {
      const int level = Level(cover * 2 * kSub - cell_area[i]);
      if (level > 0) run(x, x, level);
    }
    previous = x;
  }
  if (cover != 0 && previous + 1 < width) {
    const int span_level = Level(cover * 2 * kSub);
    if (span_level > 0) run(previous + 1, width - 1, span_level);
  }
  return true;
}

}  // namespace

bool BuildPieces(const std::vector<Line>& lines, int32_t height, size_t limit, GrayWork& work) {
  // A line visits at most one cell per row and column it crosses, plus one.
  uint64_t steps = 0;
  for (const Line& l : lines) {
    steps += static_cast<uint64_t>(std::abs(l.x1 - l.x0) + std::abs(l.y1 - l.y0)) / kSub + 2;
  }
  if (steps > limit) return false;

  // Pieces per row, counted with a difference array, then laid out row by
  // row. A line of positive height has a piece in every row from the one
  // holding its lower end to the one holding the last bit below its upper.
  const size_t rows = static_cast<size_t>(height);
  work.row_starts.assign(rows + 1, 0);
  for (const Line& l : lines) {
    if (l.y0 == l.y1) continue;
    const int32_t lo = std::min(l.y0, l.y1), hi = std::max(l.y0, l.y1);
    work.row_starts[static_cast<size_t>(lo >> kSubBits)] += 1;
    work.row_starts[static_cast<size_t>(((hi - 1) >> kSubBits) + 1)] -= 1;  // wraps; undone below
  }
  uint32_t running = 0, total = 0;
  for (size_t r = 0; r < rows; ++r) {
    running += work.row_starts[r];
    work.row_starts[r] = total;
    total += running;
  }
  work.row_starts[rows] = total;
  work.pieces.resize(total);
  work.row_cursor.assign(work.row_starts.begin(), work.row_starts.end());
  work.row_split.assign(rows, 0);
  Piece* const pieces = work.pieces.data();
  uint32_t* const cursor = work.row_cursor.data();
  for (const Line& l : lines) {
    // Most pieces lie between a line's end rows, where they need neither
    // their heights tested nor their row marked.
    const bool rising = l.y1 > l.y0;
    CutIntoRows(
        l.x0, l.y0, l.x1, l.y1,
        [&](int32_t ey, int32_t xa, int32_t fya, int32_t xb, int32_t fyb) {
          if (fya == fyb) return;
          const size_t r = static_cast<size_t>(ey);
          const Piece p = fya < fyb ? Piece{xa, xb, fya, fyb, 1} : Piece{xb, xa, fyb, fya, -1};
          if (p.fy_lo != 0 || p.fy_hi != kSub) work.row_split[r] = 1;
          pieces[cursor[r]++] = p;
        },
        [&](int32_t ey, int32_t xa, int32_t xb) {
          const size_t r = static_cast<size_t>(ey);
          pieces[cursor[r]++] = rising ? Piece{xa, xb, 0, kSub, 1} : Piece{xb, xa, 0, kSub, -1};
        });
  }

  // Pieces that cross inside a row are cut where they cross; a hostile
  // outline could ask for that endlessly, so past a budget of a few per
  // piece they are left as they are.
  work.splits_left = 4 * static_cast<int64_t>(total) + 1024;
  return true;
}

void BuildRowCells(int32_t y, Cell* row, uint64_t* mask, GrayWork& work) {
  const uint32_t begin = work.row_starts[static_cast<size_t>(y)], end = work.row_starts[static_cast<size_t>(y) + 1];
  if (begin == end) return;
  CellWalker walker;
  walker.SetRow(row, mask);
  ResolveRow(y, work.pieces.data() + begin, end - begin, work.row_split[static_cast<size_t>(y)] == 0, work, walker);
}

bool BuildCells(const std::vector<Line>& lines, int32_t width, int32_t height, size_t limit,
                GrayWork& work) {
  if (!BuildPieces(lines, height, limit, work)) return false;
  // The grid is all zero here; a new stride only reshapes zeros.
  work.stride = width + 1;
  work.mask_words = (width + 1 + 63) / 64;
  const size_t cells = static_cast<size_t>(work.stride) * static_cast<size_t>(height);
  if (work.grid.size() < cells) work.grid.resize(cells, Cell{0, 0});
  const size_t words = static_cast<size_t>(work.mask_words) * static_cast<size_t>(height);
  if (work.touched.size() < words) work.touched.resize(words, 0);
  for (int32_t y = 0; y < height; ++y) {
    BuildRowCells(y, work.grid.data() + static_cast<size_t>(y) * static_cast<size_t>(work.stride),
                  work.touched.data() + static_cast<size_t>(y) * static_cast<size_t>(work.mask_words), work);
  }
  return true;
}

TT_Error RenderGrayTile(const std::vector<Line>& lines, const GrayTile& tile, const uint8_t palette[5],
                        GrayWork& work, const TargetRows& target) {
  // Far beyond any glyph (one at 533 pixels per em takes a few thousand
  // steps); it bounds the time a hostile outline can take.
  constexpr size_t kStepLimit = size_t{1} << 26;
  if (!BuildPieces(lines, tile.height, kStepLimit, work)) return TT_Err_Raster_Overflow;
  // Row by row: the cells of one row stay in the cache from the walk that
  // fills them to the sweep that empties them.
  const size_t stride = static_cast<size_t>(tile.width) + 1;
  const size_t mask_words = (stride + 63) / 64;
  if (work.row_cells.size() < stride) work.row_cells.resize(stride, Cell{0, 0});
  if (work.row_mask.size() < mask_words) work.row_mask.resize(mask_words, 0);
  for (int32_t y = 0; y < tile.height; ++y) {
    const uint32_t begin = work.row_starts[static_cast<size_t>(y)];
    const uint32_t end = work.row_starts[static_cast<size_t>(y) + 1];
    if (begin == end) continue;
    uint8_t* row = target.Row(tile.origin_y + y) + tile.origin_x;
    auto run = [&](int32_t x0, int32_t x1, int level) {
      if (x0 == x1) {
        row[x0] = palette[level];
      } else {
        std::memset(row + x0, palette[level], static_cast<size_t>(x1 - x0 + 1));
      }
    };
    if (end - begin >= 2 && end - begin <= 4 && work.row_split[static_cast<size_t>(y)] == 0 &&
        StrokeRow(work.pieces.data() + begin, end - begin, tile.width, run))
      continue;
    BuildRowCells(y, work.row_cells.data(), work.row_mask.data(), work);
    SweepRow(work.row_cells.data(), work.row_mask.data(), static_cast<int32_t>(mask_words), tile.width, run);
  }
  return TT_Err_Ok;
}

}  // namespace glyphcore::raster
