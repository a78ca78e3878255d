// Interpolation: IP between two reference points, and IUP over the
// untouched points of every contour.
#include <utility>

#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

// a * b / c, rounded half away from zero, for c != 0. Coordinate
// differences may need 33 bits, so large products go through long double.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  constexpr int64_t kSmall = int64_t{1} << 31;
  if (a > -kSmall && a < kSmall && b > -kSmall && b < kSmall) {
    const int64_t p = a * b;
    const bool negative = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
    const int64_t r = (ap + ac / 2) / ac;
    return Saturate32(negative ? -r : r);
  }
  const long double r = static_cast<long double>(a) * static_cast<long double>(b) / static_cast<long double>(c);
  if (r >= 2147483647.0L) return INT32_MAX;
  if (r <= -2147483648.0L) return INT32_MIN;
  return static_cast<int32_t>(r < 0 ? r - 0.5L : r + 0.5L);
}

// IP (0x39): pops p1..ploop; keeps each point (zp2) where it was, relatively, between rp1 (zp0)
// and rp2 (zp1).
bool OpIp(Exec& x, const Insn&) {
  Zone *z0 = x.zp[0], *z1 = x.zp[1], *z = x.zp[2];
  const uint32_t rp1 = x.gs.rp1, rp2 = x.gs.rp2;
  if (!x.PointOk(z0, static_cast<int32_t>(rp1)) || !x.PointOk(z1, static_cast<int32_t>(rp2))) return false;
  const int32_t org_range = x.DualProjectOrg(z1, rp2, z0, rp1);
  const int32_t cur_range = x.ProjectCur(z1, rp2, z0, rp1);
  for (int32_t n = x.gs.loop; n > 0; --n) {
    if (x.budget == 0) return x.Fail(TT_Err_Hint_Budget_Exhausted);
    --x.budget;
    if (x.sp == 0) break;  // see LoopEnds in ops_move.cpp
    const int32_t p = x.Pop();
    if (!x.PointOk(z, p)) return false;
    const uint32_t pp = static_cast<uint32_t>(p);
    const int32_t org_d = x.DualProjectOrg(z, pp, z0, rp1);
    const int32_t cur_d = x.ProjectCur(z, pp, z0, rp1);
    // Reference points that coincided originally give no scale: the point
    // keeps its original distance from rp1.
    const int32_t want = org_range != 0 ? MulDiv(org_d, cur_range, org_range) : org_d;
    x.Move(z, pp, Saturate32(int64_t{want} - cur_d));
  }
  x.gs.loop = 1;
  return true;
}

// One axis of IUP: org and cur coordinates through a member pointer.
struct Axis {
  int32_t TT_Vector::*c;
  uint8_t touch;
};

// Places untouched point i from its neighbours a and b, touched: between
// them (originally) it is interpolated, outside it moves as the nearer did.
inline void Place(const Zone& z, Axis ax, uint32_t i, uint32_t a, uint32_t b) {
  int32_t o1 = z.org[a].*ax.c, o2 = z.org[b].*ax.c, c1 = z.cur[a].*ax.c, c2 = z.cur[b].*ax.c;
  if (o1 > o2) {
    std::swap(o1, o2);
    std::swap(c1, c2);
  }
  const int32_t o = z.org[i].*ax.c;
  int32_t& c = z.cur[i].*ax.c;
  if (o <= o1)
    c = Saturate32(int64_t{o} + c1 - o1);
  else if (o >= o2)
    c = Saturate32(int64_t{o} + c2 - o2);
  else
    c = Saturate32(int64_t{c1} + MulDiv(int64_t{o} - o1, int64_t{c2} - c1, int64_t{o2} - o1));
}

void InterpolateContour(const Zone& z, Axis ax, uint32_t first, uint32_t last) {
  uint32_t start = first;
  while (start <= last && !(z.touch[start] & ax.touch)) ++start;
  if (start > last) return;  // nothing touched: the contour stays
  uint32_t a = start;
  for (;;) {
    // The next touched point after a, going round the contour.
    uint32_t b = a == last ? first : a + 1;
    while (!(z.touch[b] & ax.touch)) b = b == last ? first : b + 1;
    for (uint32_t i = a == last ? first : a + 1; i != b; i = i == last ? first : i + 1) Place(z, ax, i, a, b);
    if (b == start) break;
    a = b;
  }
}

// IUP[a] (0x30-0x31): pops nothing; moves untouched points of the glyph zone (zp2) in y (0x30)
// or x (0x31) with their touched neighbours.
bool OpIup(Exec& x, const Insn& in) {
  const Zone& z = *x.zp[2];
  const Axis ax = (in.op & 1) ? Axis{&TT_Vector::x, kTouchX} : Axis{&TT_Vector::y, kTouchY};
  uint32_t first = 0;
  for (uint32_t c = 0; c < z.n_contours; ++c) {
    const uint32_t last = z.ends[c] - z.end_base;
    if (last < first || last >= z.n_points) return x.Fail(TT_Err_Hint_Contour_Out_Of_Range);
    InterpolateContour(z, ax, first, last);
    first = last + 1;
  }
  return true;
}

}  // namespace

void AddInterpolateOps(Handler* t) {
  t[0x39] = OpIp;
  t[0x30] = t[0x31] = OpIup;
}

}  // namespace glyphcore::hint
