// Moving points: absolute and relative moves, shifts, alignment, the
// intersection, and the instructions that read or flip points.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

int32_t Abs(int32_t v) { return v < 0 ? Saturate32(-int64_t{v}) : v; }

// LoopEnds: a loop instruction that finds the stack empty stops there
// instead of failing. Fonts in use end glyph programs with an IP over an
// empty stack (DejaVu Sans 'uni019C'); it moves nothing.
//
// One round of a loop instruction: budgeted like an instruction, so a large
// SLOOP count is bounded by the same budget.
bool Step(Exec& x) {
  if (x.budget == 0) return x.Fail(TT_Err_Hint_Budget_Exhausted);
  --x.budget;
  return true;
}

// A distance's minimum: at least min_distance away, on the side the
// original distance lies.
int32_t KeepMinimum(const Exec& x, int32_t dist, int32_t org_dist) {
  if (org_dist >= 0) return dist < x.gs.min_distance ? x.gs.min_distance : dist;
  return dist > -x.gs.min_distance ? -x.gs.min_distance : dist;
}

// The single width rule: a distance close enough to the single width
// value becomes it.
int32_t SingleWidth(const Exec& x, int32_t d) {
  if (Abs(Saturate32(int64_t{d} - (d >= 0 ? x.gs.sw_value : -x.gs.sw_value))) < x.gs.sw_cutin)
    return d >= 0 ? x.gs.sw_value : -x.gs.sw_value;
  return d;
}

// MDAP[a] (0x2E-0x2F): pops p; touches p (zp0), rounding its position when a; rp0 = rp1 = p.
bool OpMdap(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  const int32_t p = x.Pop();
  Zone* z = x.zp[0];
  if (!x.PointOk(z, p)) return false;
  int32_t d = 0;
  if (in.op & 1) {
    const int32_t cur = x.Project(z->cur[p].x, z->cur[p].y);
    d = Saturate32(int64_t{x.Round(cur)} - cur);
  }
  x.Move(z, static_cast<uint32_t>(p), d);
  x.gs.rp0 = x.gs.rp1 = static_cast<uint32_t>(p);
  return true;
}

// MIAP[a] (0x3E-0x3F): pops cvt, p; moves p (zp0) to the control value, rounded and cut in when a.
bool OpMiap(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t n = x.Pop(), p = x.Pop();
  Zone* z = x.zp[0];
  if (!x.PointOk(z, p)) return false;
  if (static_cast<uint32_t>(n) >= x.cvt_size) return x.Fail(TT_Err_Hint_CVT_Out_Of_Range);
  int32_t dist = x.ReadCvt(static_cast<uint32_t>(n));
  if (z->twilight) {
    // A twilight point is placed, original and current, at the value.
    z->org[p] = {0, 0};
    x.MoveOrg(z, static_cast<uint32_t>(p), dist);
    z->cur[p] = z->org[p];
  }
  const int32_t cur = x.Project(z->cur[p].x, z->cur[p].y);
  if (in.op & 1) {
    if (Abs(Saturate32(int64_t{dist} - cur)) > x.gs.cvt_cutin) dist = cur;
    dist = x.Round(dist);
  }
  x.Move(z, static_cast<uint32_t>(p), Saturate32(int64_t{dist} - cur));
  x.gs.rp0 = x.gs.rp1 = static_cast<uint32_t>(p);
  return true;
}

void AfterRelativeMove(Exec& x, const Insn& in, int32_t p) {
  x.gs.rp1 = x.gs.rp0;
  x.gs.rp2 = static_cast<uint32_t>(p);
  if (in.op & 0x10) x.gs.rp0 = static_cast<uint32_t>(p);
}

// MDRP[abcde] (0xC0-0xDF): pops p; keeps p (zp1) at its original distance from rp0 (zp0),
// with flags 0x10 set rp0, 0x08 minimum distance, 0x04 round.
bool OpMdrp(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  const int32_t p = x.Pop();
  Zone *z0 = x.zp[0], *z1 = x.zp[1];
  if (!x.PointOk(z1, p) || !x.PointOk(z0, static_cast<int32_t>(x.gs.rp0))) return false;
  const uint32_t rp0 = x.gs.rp0, pp = static_cast<uint32_t>(p);
  const int32_t org_dist = SingleWidth(x, x.DualProjectOrg(z1, pp, z0, rp0));
  int32_t dist = (in.op & 0x04) ? x.Round(org_dist) : org_dist;
  if (in.op & 0x08) dist = KeepMinimum(x, dist, org_dist);
  const int32_t cur_dist = x.ProjectCur(z1, pp, z0, rp0);
  x.Move(z1, pp, Saturate32(int64_t{dist} - cur_dist));
  AfterRelativeMove(x, in, p);
  return true;
}

// MIRP[abcde] (0xE0-0xFF): pops cvt, p; puts p (zp1) at the control value's distance from rp0
// (zp0), with flags 0x10 set rp0, 0x08 minimum distance, 0x04 round with the cut-in.
bool OpMirp(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t n = x.Pop(), p = x.Pop();
  Zone *z0 = x.zp[0], *z1 = x.zp[1];
  if (!x.PointOk(z1, p) || !x.PointOk(z0, static_cast<int32_t>(x.gs.rp0))) return false;
  if (static_cast<uint32_t>(n) >= x.cvt_size) return x.Fail(TT_Err_Hint_CVT_Out_Of_Range);
  const uint32_t rp0 = x.gs.rp0, pp = static_cast<uint32_t>(p);
  int32_t cvt_dist = SingleWidth(x, x.ReadCvt(static_cast<uint32_t>(n)));
  if (z1->twilight) {
    // A twilight point starts at the control value's distance from rp0.
    z1->org[pp] = z0->org[rp0];
    x.MoveOrg(z1, pp, cvt_dist);
    z1->cur[pp] = z1->org[pp];
  }
  const int32_t org_dist = x.DualProjectOrg(z1, pp, z0, rp0);
  const int32_t cur_dist = x.ProjectCur(z1, pp, z0, rp0);
  if (x.gs.auto_flip && ((org_dist < 0) != (cvt_dist < 0)) && cvt_dist != 0) cvt_dist = Saturate32(-int64_t{cvt_dist});
  int32_t dist = cvt_dist;
  if (in.op & 0x04) {
    if (Abs(Saturate32(int64_t{cvt_dist} - org_dist)) > x.gs.cvt_cutin) dist = org_dist;
    dist = x.Round(dist);
  }
  if (in.op & 0x08) dist = KeepMinimum(x, dist, org_dist);
  x.Move(z1, pp, Saturate32(int64_t{dist} - cur_dist));
  AfterRelativeMove(x, in, p);
  return true;
}

// MSIRP[a] (0x3A-0x3B): pops d, p; puts p (zp1) at distance d from rp0 (zp0); rp0 = p when a.
bool OpMsirp(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t d = x.Pop(), p = x.Pop();
  Zone *z0 = x.zp[0], *z1 = x.zp[1];
  if (!x.PointOk(z1, p) || !x.PointOk(z0, static_cast<int32_t>(x.gs.rp0))) return false;
  const uint32_t rp0 = x.gs.rp0, pp = static_cast<uint32_t>(p);
  if (z1->twilight) {
    z1->org[pp] = z0->org[rp0];
    x.MoveOrg(z1, pp, d);
    z1->cur[pp] = z1->org[pp];
  }
  const int32_t cur_dist = x.ProjectCur(z1, pp, z0, rp0);
  x.Move(z1, pp, Saturate32(int64_t{d} - cur_dist));
  x.gs.rp1 = x.gs.rp0;
  x.gs.rp2 = pp;
  if (in.op & 1) x.gs.rp0 = pp;
  return true;
}

// The shift instructions move points by the distance the reference point
// has moved: rp2 in zp1 (a = 0) or rp1 in zp0 (a = 1).
bool Displacement(Exec& x, const Insn& in, Zone** zone, uint32_t* rp, int32_t* d) {
  *zone = (in.op & 1) ? x.zp[0] : x.zp[1];
  *rp = (in.op & 1) ? x.gs.rp1 : x.gs.rp2;
  if (!x.PointOk(*zone, static_cast<int32_t>(*rp))) return false;
  const TT_Vector& c = (*zone)->cur[*rp];
  const TT_Vector& o = (*zone)->org[*rp];
  *d = x.Project(int64_t{c.x} - o.x, int64_t{c.y} - o.y);
  return true;
}

// SHP[a] (0x32-0x33): pops p1..ploop; shifts each point (zp2) by the reference point's move.
bool OpShp(Exec& x, const Insn& in) {
  Zone* rz;
  uint32_t rp;
  int32_t d;
  if (!Displacement(x, in, &rz, &rp, &d)) return false;
  Zone* z = x.zp[2];
  for (int32_t n = x.gs.loop; n > 0; --n) {
    if (!Step(x)) return false;
    if (x.sp == 0) break;  // see LoopEnds
    const int32_t p = x.Pop();
    if (!x.PointOk(z, p)) return false;
    x.Move(z, static_cast<uint32_t>(p), d);
  }
  x.gs.loop = 1;
  return true;
}

// SHC[a] (0x34-0x35): pops c; shifts contour c (zp2) by the reference point's move.
bool OpShc(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  const int32_t c = x.Pop();
  Zone* rz;
  uint32_t rp;
  int32_t d;
  if (!Displacement(x, in, &rz, &rp, &d)) return false;
  Zone* z = x.zp[2];
  if (static_cast<uint32_t>(c) >= z->n_contours) return x.Fail(TT_Err_Hint_Contour_Out_Of_Range);
  const uint32_t first = c == 0 ? 0 : z->ends[c - 1] - z->end_base + 1u;
  const uint32_t last = z->ends[c] - z->end_base;
  if (first > last || last >= z->n_points) return x.Fail(TT_Err_Hint_Contour_Out_Of_Range);
  for (uint32_t i = first; i <= last; ++i)
    if (z != rz || i != rp) x.Move(z, i, d);
  return true;
}

// SHZ[a] (0x36-0x37): pops e; shifts every point of zone e by the reference point's move, untouched.
bool OpShz(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  const int32_t e = x.Pop();
  if (e != 0 && e != 1) return x.Fail(TT_Err_Hint_Zone_Out_Of_Range);
  Zone* rz;
  uint32_t rp;
  int32_t d;
  if (!Displacement(x, in, &rz, &rp, &d)) return false;
  Zone* z = &x.zones[e];
  if (e == 0) x.twilight_used = true;
  // The phantom points keep their places: they carry the metrics.
  const uint32_t n = z->n_points - z->n_phantoms;
  for (uint32_t i = 0; i < n; ++i)
    if (z != rz || i != rp) x.Move(z, i, d, false);
  return true;
}

// SHPIX (0x38): pops d, p1..ploop; shifts each point (zp2) by d along the freedom vector.
bool OpShpix(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t d = x.Pop();
  Zone* z = x.zp[2];
  const int32_t dx = Saturate32((int64_t{d} * x.gs.free.x + 0x2000) >> 14);
  const int32_t dy = Saturate32((int64_t{d} * x.gs.free.y + 0x2000) >> 14);
  for (int32_t n = x.gs.loop; n > 0; --n) {
    if (!Step(x)) return false;
    if (x.sp == 0) break;  // see LoopEnds
    const int32_t p = x.Pop();
    if (!x.PointOk(z, p)) return false;
    TT_Vector& c = z->cur[p];
    c.x = Saturate32(int64_t{c.x} + dx);
    c.y = Saturate32(int64_t{c.y} + dy);
    if (x.gs.free.x != 0) z->touch[p] |= kTouchX;
    if (x.gs.free.y != 0) z->touch[p] |= kTouchY;
  }
  x.gs.loop = 1;
  return true;
}

// ALIGNRP (0x3C): pops p1..ploop; moves each point (zp1) onto rp0 (zp0) along the projection.
bool OpAlignrp(Exec& x, const Insn&) {
  Zone *z0 = x.zp[0], *z1 = x.zp[1];
  if (!x.PointOk(z0, static_cast<int32_t>(x.gs.rp0))) return false;
  for (int32_t n = x.gs.loop; n > 0; --n) {
    if (!Step(x)) return false;
    if (x.sp == 0) break;  // see LoopEnds
    const int32_t p = x.Pop();
    if (!x.PointOk(z1, p)) return false;
    const int32_t d = x.ProjectCur(z1, static_cast<uint32_t>(p), z0, x.gs.rp0);
    x.Move(z1, static_cast<uint32_t>(p), Saturate32(-int64_t{d}));
  }
  x.gs.loop = 1;
  return true;
}

// ALIGNPTS (0x27): pops p2, p1; moves p1 (zp1) and p2 (zp0) to meet halfway.
bool OpAlignpts(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const int32_t p2 = x.Pop(), p1 = x.Pop();
  Zone *z0 = x.zp[0], *z1 = x.zp[1];
  if (!x.PointOk(z1, p1) || !x.PointOk(z0, p2)) return false;
  const int32_t d = x.ProjectCur(z0, static_cast<uint32_t>(p2), z1, static_cast<uint32_t>(p1)) / 2;
  x.Move(z1, static_cast<uint32_t>(p1), d);
  x.Move(z0, static_cast<uint32_t>(p2), Saturate32(-int64_t{d}));
  return true;
}

// ISECT (0x0F): pops b1, b0, a1, a0, p; puts p (zp2) where the lines a0-a1 (zp1) and b0-b1
// (zp0) cross, or midway between all four points when they are parallel.
bool OpIsect(Exec& x, const Insn&) {
  if (!x.Need(5)) return false;
  const int32_t b1 = x.Pop(), b0 = x.Pop(), a1 = x.Pop(), a0 = x.Pop(), p = x.Pop();
  Zone *za = x.zp[1], *zb = x.zp[0], *z = x.zp[2];
  if (!x.PointOk(zb, b1) || !x.PointOk(zb, b0) || !x.PointOk(za, a1) || !x.PointOk(za, a0) ||
      !x.PointOk(z, p))
    return false;
  const TT_Vector A0 = za->cur[a0], A1 = za->cur[a1], B0 = zb->cur[b0], B1 = zb->cur[b1];
  const double dax = static_cast<double>(A1.x) - A0.x, day = static_cast<double>(A1.y) - A0.y;
  const double dbx = static_cast<double>(B1.x) - B0.x, dby = static_cast<double>(B1.y) - B0.y;
  const double denom = dax * dby - day * dbx;
  double rx, ry;
  if (denom == 0) {
    rx = (static_cast<double>(A0.x) + A1.x + B0.x + B1.x) / 4;
    ry = (static_cast<double>(A0.y) + A1.y + B0.y + B1.y) / 4;
  } else {
    const double t = ((static_cast<double>(B0.x) - A0.x) * dby - (static_cast<double>(B0.y) - A0.y) * dbx) / denom;
    rx = A0.x + t * dax;
    ry = A0.y + t * day;
  }
  auto clamp = [](double v) {
    if (v > 2147483647.0) return INT32_MAX;
    if (v < -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v < 0 ? v - 0.5 : v + 0.5);
  };
  z->cur[p] = {clamp(rx), clamp(ry)};
  z->touch[p] |= kTouchX | kTouchY;
  return true;
}

// UTP (0x29): pops p; marks p (zp0) untouched along the freedom vector's axes.
bool OpUtp(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t p = x.Pop();
  if (!x.PointOk(x.zp[0], p)) return false;
  uint8_t& t = x.zp[0]->touch[p];
  if (x.gs.free.x != 0) t = static_cast<uint8_t>(t & ~kTouchX);
  if (x.gs.free.y != 0) t = static_cast<uint8_t>(t & ~kTouchY);
  return true;
}

// FLIPPT (0x80): pops p1..ploop; turns each point (zp0) on curve or off.
bool OpFlippt(Exec& x, const Insn&) {
  Zone* z = x.zp[0];
  for (int32_t n = x.gs.loop; n > 0; --n) {
    if (!Step(x)) return false;
    if (x.sp == 0) break;  // see LoopEnds
    const int32_t p = x.Pop();
    if (!x.PointOk(z, p)) return false;
    z->tags[p] ^= TT_Flag_On_Curve;
  }
  x.gs.loop = 1;
  return true;
}

bool FlipRange(Exec& x, bool on) {
  if (!x.Need(2)) return false;
  const int32_t hi = x.Pop(), lo = x.Pop();
  Zone* z = x.zp[0];
  if (!x.PointOk(z, hi) || !x.PointOk(z, lo)) return false;
  for (int32_t i = lo; i <= hi; ++i)
    z->tags[i] = on ? static_cast<uint8_t>(z->tags[i] | TT_Flag_On_Curve)
                    : static_cast<uint8_t>(z->tags[i] & ~TT_Flag_On_Curve);
  return true;
}

// FLIPRGON (0x81): pops hi, lo; puts points lo..hi (zp0) on curve.
bool OpFliprgon(Exec& x, const Insn&) { return FlipRange(x, true); }
// FLIPRGOFF (0x82): pops hi, lo; puts points lo..hi (zp0) off curve.
bool OpFliprgoff(Exec& x, const Insn&) { return FlipRange(x, false); }

// GC[a] (0x46-0x47): pops p; pushes p's (zp2) current position (a = 0) or original one (a = 1)
// on the projection (dual) vector.
bool OpGc(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  const int32_t p = x.stack[x.sp - 1];
  Zone* z = x.zp[2];
  if (!x.PointOk(z, p)) return false;
  x.stack[x.sp - 1] = (in.op & 1) ? x.DualProject(z->org[p].x, z->org[p].y) : x.Project(z->cur[p].x, z->cur[p].y);
  return true;
}

// SCFS (0x48): pops value, p; moves p (zp2) so that its projection is value.
bool OpScfs(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const int32_t v = x.Pop(), p = x.Pop();
  Zone* z = x.zp[2];
  if (!x.PointOk(z, p)) return false;
  const int32_t cur = x.Project(z->cur[p].x, z->cur[p].y);
  x.Move(z, static_cast<uint32_t>(p), Saturate32(int64_t{v} - cur));
  if (z->twilight) z->org[p] = z->cur[p];
  return true;
}

// MD[a] (0x49-0x4A): pops p2, p1; pushes the distance from p2 (zp1) to p1 (zp0), current (0x49)
// or original (0x4A).
bool OpMd(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t p2 = x.Pop(), p1 = x.Pop();
  Zone *z0 = x.zp[0], *z1 = x.zp[1];
  if (!x.PointOk(z0, p1) || !x.PointOk(z1, p2)) return false;
  const uint32_t a = static_cast<uint32_t>(p1), b = static_cast<uint32_t>(p2);
  x.Push((in.op & 1) ? x.ProjectCur(z0, a, z1, b) : x.DualProjectOrg(z0, a, z1, b));
  return true;
}

}  // namespace

void AddMoveOps(Handler* t) {
  t[0x2E] = t[0x2F] = OpMdap;
  t[0x3E] = t[0x3F] = OpMiap;
  for (int op = 0xC0; op <= 0xDF; ++op) t[op] = OpMdrp;
  for (int op = 0xE0; op <= 0xFF; ++op) t[op] = OpMirp;
  t[0x3A] = t[0x3B] = OpMsirp;
  t[0x32] = t[0x33] = OpShp;
  t[0x34] = t[0x35] = OpShc;
  t[0x36] = t[0x37] = OpShz;
  t[0x38] = OpShpix;
  t[0x3C] = OpAlignrp;
  t[0x27] = OpAlignpts;
  t[0x0F] = OpIsect;
  t[0x29] = OpUtp;
  t[0x80] = OpFlippt;
  t[0x81] = OpFliprgon;
  t[0x82] = OpFliprgoff;
  t[0x46] = t[0x47] = OpGc;
  t[0x48] = OpScfs;
  t[0x49] = t[0x4A] = OpMd;
}

}  // namespace glyphcore::hint
