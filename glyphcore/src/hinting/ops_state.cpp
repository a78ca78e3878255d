// Graphics state: vectors, reference points, zones, the settings moves
// read, and the questions a program asks about the size and the engine.
#include <cmath>

#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

constexpr int32_t kEngineVersion = 35;

// A unit vector in 2.14 along (dx, dy); the x axis when both are 0.
Vector Normalize(int64_t dx, int64_t dy) {
  if (dx == 0 && dy == 0) return {0x4000, 0};
  const double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
  const double len = std::sqrt(fx * fx + fy * fy);
  Vector v;
  v.x = static_cast<int32_t>(std::lround(fx * 16384.0 / len));
  v.y = static_cast<int32_t>(std::lround(fy * 16384.0 / len));
  return v;
}

bool SetZone(Exec& x, uint32_t which) {
  if (!x.Need(1)) return false;
  const int32_t z = x.Pop();
  if (z != 0 && z != 1) return x.Fail(TT_Err_Hint_Zone_Out_Of_Range);
  const uint32_t u = static_cast<uint32_t>(z);
  if (u == 0) x.twilight_used = true;
  if (which == 0 || which == 3) x.gs.zp0 = u, x.zp[0] = &x.zones[u];
  if (which == 1 || which == 3) x.gs.zp1 = u, x.zp[1] = &x.zones[u];
  if (which == 2 || which == 3) x.gs.zp2 = u, x.zp[2] = &x.zones[u];
  return true;
}

// SVTCA[a] (0x00-0x01): pops nothing; both vectors to the y (0) or x (1) axis.
bool OpSvtca(Exec& x, const Insn& in) {
  const Vector v = (in.op & 1) ? Vector{0x4000, 0} : Vector{0, 0x4000};
  x.gs.proj = x.gs.free = x.gs.dual = v;
  x.VectorsChanged();
  return true;
}

// SPVTCA[a] (0x02-0x03): pops nothing; projection (and dual) vector to an axis.
bool OpSpvtca(Exec& x, const Insn& in) {
  x.gs.proj = x.gs.dual = (in.op & 1) ? Vector{0x4000, 0} : Vector{0, 0x4000};
  x.VectorsChanged();
  return true;
}

// SFVTCA[a] (0x04-0x05): pops nothing; freedom vector to an axis.
bool OpSfvtca(Exec& x, const Insn& in) {
  x.gs.free = (in.op & 1) ? Vector{0x4000, 0} : Vector{0, 0x4000};
  x.VectorsChanged();
  return true;
}

// The line from p1 (zp2) to p2 (zp1), turned a quarter counter-clockwise
// when a is set; from current or, for the dual vector, original positions.
bool LineVector(Exec& x, const Insn& in, bool original, Vector* out) {
  if (!x.Need(2)) return false;
  const int32_t p1 = x.Pop(), p2 = x.Pop();
  if (!x.PointOk(x.zp[2], p1) || !x.PointOk(x.zp[1], p2)) return false;
  const TT_Vector* a = original ? x.zp[2]->org : x.zp[2]->cur;
  const TT_Vector* b = original ? x.zp[1]->org : x.zp[1]->cur;
  int64_t dx = int64_t{b[p2].x} - a[p1].x, dy = int64_t{b[p2].y} - a[p1].y;
  if (in.op & 1) {
    const int64_t t = dx;
    dx = -dy;
    dy = t;
  }
  *out = Normalize(dx, dy);
  return true;
}

// SPVTL[a] (0x06-0x07): pops p1, p2; projection vector along the line p1-p2 (perpendicular when a).
bool OpSpvtl(Exec& x, const Insn& in) {
  if (!LineVector(x, in, false, &x.gs.proj)) return false;
  x.gs.dual = x.gs.proj;
  x.VectorsChanged();
  return true;
}

// SFVTL[a] (0x08-0x09): pops p1, p2; freedom vector along the line p1-p2 (perpendicular when a).
bool OpSfvtl(Exec& x, const Insn& in) {
  if (!LineVector(x, in, false, &x.gs.free)) return false;
  x.VectorsChanged();
  return true;
}

// SDPVTL[a] (0x86-0x87): pops p1, p2; dual vector from the original line, projection from the current one.
bool OpSdpvtl(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t p1 = x.stack[x.sp - 1], p2 = x.stack[x.sp - 2];
  if (!LineVector(x, in, true, &x.gs.dual)) return false;
  x.stack[x.sp++] = p2;
  x.stack[x.sp++] = p1;
  if (!LineVector(x, in, false, &x.gs.proj)) return false;
  x.VectorsChanged();
  return true;
}

bool PopVector(Exec& x, Vector* v) {
  if (!x.Need(2)) return false;
  const int32_t y = x.Pop(), xx = x.Pop();
  // The font gives 2.14 components; they are made unit length here, so a
  // sloppy or hostile pair cannot scale every later move.
  *v = Normalize(static_cast<int16_t>(xx), static_cast<int16_t>(y));
  return true;
}

// SPVFS (0x0A): pops y, x; projection vector from the stack.
bool OpSpvfs(Exec& x, const Insn&) {
  if (!PopVector(x, &x.gs.proj)) return false;
  x.gs.dual = x.gs.proj;
  x.VectorsChanged();
  return true;
}

// SFVFS (0x0B): pops y, x; freedom vector from the stack.
bool OpSfvfs(Exec& x, const Insn&) {
  if (!PopVector(x, &x.gs.free)) return false;
  x.VectorsChanged();
  return true;
}

// GPV (0x0C): pops nothing; pushes the projection vector's x, y.
bool OpGpv(Exec& x, const Insn&) {
  if (!x.Room(2)) return false;
  x.Push(x.gs.proj.x);
  x.Push(x.gs.proj.y);
  return true;
}

// GFV (0x0D): pops nothing; pushes the freedom vector's x, y.
bool OpGfv(Exec& x, const Insn&) {
  if (!x.Room(2)) return false;
  x.Push(x.gs.free.x);
  x.Push(x.gs.free.y);
  return true;
}

// SFVTPV (0x0E): pops nothing; freedom vector to the projection vector.
bool OpSfvtpv(Exec& x, const Insn&) {
  x.gs.free = x.gs.proj;
  x.VectorsChanged();
  return true;
}

// SRP0 (0x10): pops p; reference point 0.
bool OpSrp0(Exec& x, const Insn&) { return x.Need(1) && (x.gs.rp0 = static_cast<uint32_t>(x.Pop()), true); }
// SRP1 (0x11): pops p; reference point 1.
bool OpSrp1(Exec& x, const Insn&) { return x.Need(1) && (x.gs.rp1 = static_cast<uint32_t>(x.Pop()), true); }
// SRP2 (0x12): pops p; reference point 2.
bool OpSrp2(Exec& x, const Insn&) { return x.Need(1) && (x.gs.rp2 = static_cast<uint32_t>(x.Pop()), true); }

// SZP0 (0x13): pops zone; zone pointer 0.
bool OpSzp0(Exec& x, const Insn&) { return SetZone(x, 0); }
// SZP1 (0x14): pops zone; zone pointer 1.
bool OpSzp1(Exec& x, const Insn&) { return SetZone(x, 1); }
// SZP2 (0x15): pops zone; zone pointer 2.
bool OpSzp2(Exec& x, const Insn&) { return SetZone(x, 2); }
// SZPS (0x16): pops zone; all three zone pointers.
bool OpSzps(Exec& x, const Insn&) { return SetZone(x, 3); }

// SLOOP (0x17): pops n; the next loop instruction repeats n times.
bool OpSloop(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t n = x.Pop();
  // 0 repeats nothing (fonts use it so); a negative count is an error.
  // Every repetition also pops or counts against the budget, so a huge
  // count ends by itself.
  if (n < 0) return x.Fail(TT_Err_Hint_Invalid_Argument);
  x.gs.loop = n;
  return true;
}

// SMD (0x1A): pops distance; minimum distance.
bool OpSmd(Exec& x, const Insn&) { return x.Need(1) && (x.gs.min_distance = x.Pop(), true); }
// SCVTCI (0x1D): pops distance; control value cut-in.
bool OpScvtci(Exec& x, const Insn&) { return x.Need(1) && (x.gs.cvt_cutin = x.Pop(), true); }
// SSWCI (0x1E): pops distance; single width cut-in.
bool OpSswci(Exec& x, const Insn&) { return x.Need(1) && (x.gs.sw_cutin = x.Pop(), true); }

// SSW (0x1F): pops n in font units; single width value, scaled to pixels.
bool OpSsw(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  x.gs.sw_value = MulFix(x.Pop(), x.size.y_scale);
  return true;
}

// SDB (0x5E): pops n; delta base.
bool OpSdb(Exec& x, const Insn&) { return x.Need(1) && (x.gs.delta_base = x.Pop(), true); }

// SDS (0x5F): pops n; delta shift (0 to 6).
bool OpSds(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t n = x.Pop();
  if (n < 0 || n > 6) return x.Fail(TT_Err_Hint_Invalid_Argument);
  x.gs.delta_shift = n;
  return true;
}

// FLIPON (0x4D): pops nothing; auto flip on.
bool OpFlipOn(Exec& x, const Insn&) { return x.gs.auto_flip = true; }
// FLIPOFF (0x4E): pops nothing; auto flip off.
bool OpFlipOff(Exec& x, const Insn&) { return !(x.gs.auto_flip = false); }

// SANGW (0x7E): pops weight; the angle weight, which nothing uses any more.
bool OpSangw(Exec& x, const Insn&) { return x.Need(1) && (--x.sp, true); }
// AA (0x7F): pops p; adjust angle, a no-op kept for old fonts.
bool OpAa(Exec& x, const Insn&) { return x.Need(1) && (--x.sp, true); }

// INSTCTRL (0x8E): pops selector, value; instruction control bits, in 'prep' only.
bool OpInstctrl(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const int32_t selector = x.Pop();
  const int32_t value = x.Pop();
  if (x.program->kind != TT_Hint_Program_CVT) return true;
  // Selectors 1 (no glyph programs) and 2 (glyphs ignore 'prep' settings);
  // later selectors belong to later engine versions.
  if (selector < 1 || selector > 2) return true;
  const uint8_t bit = static_cast<uint8_t>(1u << (selector - 1));
  x.gs.instruct_control = value != 0 ? (x.gs.instruct_control | bit) : (x.gs.instruct_control & ~bit);
  return true;
}

// SCANCTRL (0x85): pops n; whether drop-out control is on, by ppem and transformation.
bool OpScanctrl(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const uint32_t n = static_cast<uint32_t>(x.Pop()) & 0xFFFF;
  const uint32_t threshold = n & 0xFF;
  const uint16_t ppem = x.Ppem();
  const bool small = threshold == 0xFF || ppem <= threshold;
  bool on = false;
  if ((n & 0x100) && small) on = true;
  if ((n & 0x200) && x.size.rotated) on = true;
  if ((n & 0x400) && x.size.stretched) on = true;
  if ((n & 0x800) && !small) on = false;
  if ((n & 0x1000) && !x.size.rotated) on = false;
  if ((n & 0x2000) && !x.size.stretched) on = false;
  x.gs.scan_control = on;
  return true;
}

// SCANTYPE (0x8D): pops n; the drop-out rules.
bool OpScantype(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  x.gs.scan_type = x.Pop();
  return true;
}

// GETINFO (0x88): pops selector; pushes what the engine is: version 35, rotation, stretching.
bool OpGetinfo(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t selector = x.Pop();
  int32_t r = 0;
  if (selector & 1) r |= kEngineVersion;
  if ((selector & 2) && x.size.rotated) r |= 0x100;
  if ((selector & 4) && x.size.stretched) r |= 0x200;
  // Grayscale (selector 32) stays 0: the programs hint for the 1-bit grid.
  x.Push(r);
  return true;
}

// MPPEM (0x4B): pops nothing; pushes pixels per em along the projection vector.
bool OpMppem(Exec& x, const Insn&) {
  if (!x.Room(1)) return false;
  x.Push(x.Ppem());
  return true;
}

// MPS (0x4C): pops nothing; pushes the point size in 26.6.
bool OpMps(Exec& x, const Insn&) {
  if (!x.Room(1)) return false;
  x.Push(x.size.pointsize);
  return true;
}

}  // namespace

void AddStateOps(Handler* t) {
  t[0x00] = t[0x01] = OpSvtca;
  t[0x02] = t[0x03] = OpSpvtca;
  t[0x04] = t[0x05] = OpSfvtca;
  t[0x06] = t[0x07] = OpSpvtl;
  t[0x08] = t[0x09] = OpSfvtl;
  t[0x86] = t[0x87] = OpSdpvtl;
  t[0x0A] = OpSpvfs;
  t[0x0B] = OpSfvfs;
  t[0x0C] = OpGpv;
  t[0x0D] = OpGfv;
  t[0x0E] = OpSfvtpv;
  t[0x10] = OpSrp0;
  t[0x11] = OpSrp1;
  t[0x12] = OpSrp2;
  t[0x13] = OpSzp0;
  t[0x14] = OpSzp1;
  t[0x15] = OpSzp2;
  t[0x16] = OpSzps;
  t[0x17] = OpSloop;
  t[0x1A] = OpSmd;
  t[0x1D] = OpScvtci;
  t[0x1E] = OpSswci;
  t[0x1F] = OpSsw;
  t[0x5E] = OpSdb;
  t[0x5F] = OpSds;
  t[0x4D] = OpFlipOn;
  t[0x4E] = OpFlipOff;
  t[0x7E] = OpSangw;
  t[0x7F] = OpAa;
  t[0x8E] = OpInstctrl;
  t[0x85] = OpScanctrl;
  t[0x8D] = OpScantype;
  t[0x88] = OpGetinfo;
  t[0x4B] = OpMppem;
  t[0x4C] = OpMps;
}

}  // namespace glyphcore::hint
