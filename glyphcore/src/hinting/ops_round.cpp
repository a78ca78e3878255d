// Rounding states and the instructions that round a value.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

bool SetRound(Exec& x, int32_t period, int32_t phase, int32_t threshold) {
  x.gs.round = {period, phase, threshold};
  return true;
}

// RTG (0x18): pops nothing; round to the pixel grid.
bool OpRtg(Exec& x, const Insn&) { return SetRound(x, 64, 0, 32); }
// RTHG (0x19): pops nothing; round to pixel centres.
bool OpRthg(Exec& x, const Insn&) { return SetRound(x, 64, 32, 32); }
// RTDG (0x3D): pops nothing; round to half pixels.
bool OpRtdg(Exec& x, const Insn&) { return SetRound(x, 32, 0, 16); }
// RDTG (0x7D): pops nothing; round down to the grid.
bool OpRdtg(Exec& x, const Insn&) { return SetRound(x, 64, 0, 0); }
// RUTG (0x7C): pops nothing; round up to the grid.
bool OpRutg(Exec& x, const Insn&) { return SetRound(x, 64, 0, 63); }
// ROFF (0x7A): pops nothing; rounding off.
bool OpRoff(Exec& x, const Insn&) { return SetRound(x, 0, 0, 0); }

// The SROUND byte over a base period (one pixel, or sqrt(2)/2 pixel):
// bits 7-6 the period (1/2, 1 or 2 base periods), 5-4 the phase (0, 1/4,
// 1/2 or 3/4 period), 3-0 the threshold (period - 1 for 0, else
// (n - 4) / 8 periods).
bool SuperRound(Exec& x, int32_t base) {
  if (!x.Need(1)) return false;
  const uint32_t n = static_cast<uint32_t>(x.Pop());
  int32_t period;
  switch ((n >> 6) & 3) {
    case 0: period = base / 2; break;
    case 1: period = base; break;
    case 2: period = base * 2; break;
    default: return x.Fail(TT_Err_Hint_Invalid_Argument);
  }
  const int32_t phase = period * static_cast<int32_t>((n >> 4) & 3) / 4;
  const int32_t t = static_cast<int32_t>(n & 15);
  const int32_t threshold = t == 0 ? period - 1 : (t - 4) * period / 8;
  return SetRound(x, period, phase, threshold);
}

// SROUND (0x76): pops n; super round over a one-pixel base.
bool OpSround(Exec& x, const Insn&) { return SuperRound(x, 64); }
// S45ROUND (0x77): pops n; super round over a sqrt(2)/2-pixel base.
bool OpS45round(Exec& x, const Insn&) { return SuperRound(x, 45); }

// ROUND[ab] (0x68-0x6B): pops n; pushes n rounded with the round state (no engine compensation).
bool OpRound(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  x.stack[x.sp - 1] = x.Round(x.stack[x.sp - 1]);
  return true;
}

// NROUND[ab] (0x6C-0x6F): pops n; pushes n with the engine compensation, which is 0 here.
bool OpNround(Exec& x, const Insn&) { return x.Need(1); }

}  // namespace

void AddRoundOps(Handler* t) {
  t[0x18] = OpRtg;
  t[0x19] = OpRthg;
  t[0x3D] = OpRtdg;
  t[0x7D] = OpRdtg;
  t[0x7C] = OpRutg;
  t[0x7A] = OpRoff;
  t[0x76] = OpSround;
  t[0x77] = OpS45round;
  for (int op = 0x68; op <= 0x6B; ++op) t[op] = OpRound;
  for (int op = 0x6C; op <= 0x6F; ++op) t[op] = OpNround;
}

}  // namespace glyphcore::hint
