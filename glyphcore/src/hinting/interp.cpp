// The run loop, function calls, jumps, and the geometry every move shares.
#include "hinting/interp.h"

#include <array>
#include <cmath>

namespace glyphcore::hint {

namespace {

std::array<Handler, 256> MakeTable() {
  std::array<Handler, 256> t{};
  AddStackOps(t.data());
  AddArithmeticOps(t.data());
  AddControlOps(t.data());
  AddStateOps(t.data());
  AddRoundOps(t.data());
  AddStorageOps(t.data());
  AddMoveOps(t.data());
  AddDeltaOps(t.data());
  AddInterpolateOps(t.data());
  return t;
}

// An opcode the set lacks runs the font's definition of it, if any.
bool OpUndefined(Exec& x, const Insn& in) {
  const FuncDef& f = x.idefs[in.op];
  if (f.program == nullptr) return x.Fail(TT_Err_Hint_Invalid_Opcode);
  return x.Call(f, 0);
}

const std::array<Handler, 256> kTable = [] {
  std::array<Handler, 256> t = MakeTable();
  for (Handler& h : t)
    if (h == nullptr) h = OpUndefined;
  return t;
}();

template <bool kTrace>
TT_Error Loop(Exec& x) {
  for (;;) {
    if (x.ip >= x.n_insns) {
      // The end of the program; a function body always ends at its ENDF.
      if (x.depth == 0) return TT_Err_Ok;
      return x.error = TT_Err_Hint_Unmatched_Block;
    }
    const Insn& in = x.insns[x.ip++];
    if (x.budget == 0) return x.error = TT_Err_Hint_Budget_Exhausted;
    --x.budget;
    ++x.executed;
    if constexpr (kTrace) {
      TT_Hint_Step step{x.program->kind, in.pos, in.op, x.sp, x.glyph_index};
      x.trace(&step, x.trace_data);
    }
    if (!kTable[in.op](x, in)) return x.error;
  }
}

}  // namespace

void Exec::VectorsChanged() {
  int32_t d = static_cast<int32_t>((int64_t{gs.free.x} * gs.proj.x + int64_t{gs.free.y} * gs.proj.y) >> 14);
  // Freedom and projection at right angles make every move undefined; the
  // moves then act as if they were parallel rather than divide by zero.
  if (d > -0x400 && d < 0x400) d = 0x4000;
  fdotp = d;
  axis_moves = (gs.free.x == gs.proj.x && gs.free.y == gs.proj.y) &&
               ((gs.proj.x == 0x4000 && gs.proj.y == 0) || (gs.proj.x == 0 && gs.proj.y == 0x4000));
  if (size.x_scale == size.y_scale || gs.proj.y == 0x4000) {
    cvt_ratio = gs.proj.x == 0x4000 && size.x_scale != size.y_scale
                    ? static_cast<int32_t>((int64_t{size.x_scale} << 16) / size.y_scale)
                    : 0x10000;
  } else {
    // The projection's length in x pixels and y pixels.
    const double rx = static_cast<double>(size.x_scale) / size.y_scale;
    const double px = gs.proj.x / 16384.0 * rx, py = gs.proj.y / 16384.0;
    cvt_ratio = static_cast<int32_t>(std::lround(std::sqrt(px * px + py * py) * 65536.0));
  }
}

void Exec::Move(Zone* z, uint32_t i, int32_t d, bool touch) {
  TT_Vector& p = z->cur[i];
  if (axis_moves) {
    if (gs.free.x != 0) {
      p.x = Saturate32(int64_t{p.x} + d);
      if (touch) z->touch[i] |= kTouchX;
    } else {
      p.y = Saturate32(int64_t{p.y} + d);
      if (touch) z->touch[i] |= kTouchY;
    }
    return;
  }
  if (gs.free.x != 0) {
    p.x = Saturate32(int64_t{p.x} + (int64_t{d} * gs.free.x) / fdotp);
    if (touch) z->touch[i] |= kTouchX;
  }
  if (gs.free.y != 0) {
    p.y = Saturate32(int64_t{p.y} + (int64_t{d} * gs.free.y) / fdotp);
    if (touch) z->touch[i] |= kTouchY;
  }
}

void Exec::MoveOrg(Zone* z, uint32_t i, int32_t d) {
  TT_Vector& p = z->org[i];
  if (gs.free.x != 0) p.x = Saturate32(int64_t{p.x} + (int64_t{d} * gs.free.x) / fdotp);
  if (gs.free.y != 0) p.y = Saturate32(int64_t{p.y} + (int64_t{d} * gs.free.y) / fdotp);
}

namespace {
// The largest multiple of p not above t.
int64_t FloorTo(int64_t t, int64_t p) { return t >= 0 ? t - t % p : -(((-t) + p - 1) / p) * p; }
}  // namespace

// The magnitude is rounded and the sign kept: subtract the phase, add the
// threshold, truncate to the period, add the phase back. A result of the
// other sign becomes the phase itself, the smallest value on that grid.
int32_t RoundWith(const RoundState& r, int32_t d) {
  if (r.period == 0) return d;
  const int64_t a = d >= 0 ? int64_t{d} : -int64_t{d};
  int64_t t = FloorTo(a - r.phase + r.threshold, r.period) + r.phase;
  if (t < 0) t = r.phase;
  return Saturate32(d >= 0 ? t : -t);
}

int32_t Exec::Round(int32_t d) const {
  // Round to grid, the common state, without divisions.
  if (gs.round.period == 64 && gs.round.phase == 0 && gs.round.threshold == 32)
    return d >= 0 ? Saturate32((int64_t{d} + 32) & ~int64_t{63}) : -Saturate32((-int64_t{d} + 32) & ~int64_t{63});
  return RoundWith(gs.round, d);
}

void Exec::WriteCvt(uint32_t i, int32_t v) {
  cvt[i] = cvt_ratio == 0x10000 ? v : Saturate32((int64_t{v} << 16) / cvt_ratio);
}

uint16_t Exec::Ppem() const {
  if (size.x_ppem == size.y_ppem || gs.proj.y == 0x4000) return gs.proj.x == 0x4000 ? size.x_ppem : size.y_ppem;
  const double px = gs.proj.x / 16384.0 * size.x_ppem, py = gs.proj.y / 16384.0 * size.y_ppem;
  return static_cast<uint16_t>(std::lround(std::sqrt(px * px + py * py)));
}

bool Exec::Jump(int64_t target) {
  if (target < lo || target > hi) return Fail(TT_Err_Hint_Jump_Out_Of_Program);
  const uint32_t index = program->IndexAt(target);
  if (index == kNoMatch) return Fail(TT_Err_Hint_Jump_Out_Of_Program);
  ip = index;
  return true;
}

bool Exec::Call(const FuncDef& f, int32_t repeats) {
  if (depth >= kMaxCallDepth) return Fail(TT_Err_Hint_Call_Too_Deep);
  calls[depth++] = {program, ip, lo, hi, f, repeats};
  program = f.program;
  insns = f.program->insns.data();
  n_insns = static_cast<uint32_t>(f.program->insns.size());
  ip = f.start;
  // A function's jumps stay inside its body; its ENDF may be their target.
  lo = insns[f.start].pos;
  hi = insns[f.end].pos;
  return true;
}

TT_Error Run(Exec& x, const Program& program) {
  x.program = &program;
  x.insns = program.insns.data();
  x.n_insns = static_cast<uint32_t>(program.insns.size());
  x.ip = 0;
  x.lo = 0;
  x.hi = static_cast<uint32_t>(program.code.size);
  x.depth = 0;
  x.sp = 0;
  x.budget = kInstructionBudget;
  x.error = TT_Err_Ok;
  x.zp[0] = x.zp[1] = x.zp[2] = &x.zones[1];
  x.zp[0] = &x.zones[x.gs.zp0];
  x.zp[1] = &x.zones[x.gs.zp1];
  x.zp[2] = &x.zones[x.gs.zp2];
  x.VectorsChanged();
  return x.trace ? Loop<true>(x) : Loop<false>(x);
}

}  // namespace glyphcore::hint
