// Delta exceptions: moves of points and changes of control values at one
// size only.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

// The step an exception argument asks for when its size is the current
// one: the high nibble is the size above delta base (plus 16 or 32 for
// the second and third instruction), the low nibble the step, -8..-1 and
// 1..8 for 0..7 and 8..15, in units of 1/2^delta_shift pixel.
bool DeltaAt(const Exec& x, int32_t arg, int32_t range, uint16_t ppem, int32_t* d) {
  const int32_t at = x.gs.delta_base + range + ((arg >> 4) & 15);
  if (at != ppem) return false;
  int32_t steps = (arg & 15) - 8;
  if (steps >= 0) ++steps;
  *d = steps * (64 >> x.gs.delta_shift);
  return true;
}

bool Budgeted(Exec& x) {
  if (x.budget == 0) return x.Fail(TT_Err_Hint_Budget_Exhausted);
  --x.budget;
  return true;
}

// ListEnds: a count larger than the pairs on the stack ends the list where
// the stack does. Fonts in use count wrong (DejaVu Sans 'uni0250' asks for
// 21 pairs over 18); the pairs that are there still apply.
bool DeltaP(Exec& x, int32_t range) {
  if (!x.Need(1)) return false;
  const int32_t n = x.Pop();
  const uint16_t ppem = x.Ppem();
  Zone* z = x.zp[0];
  for (int32_t i = 0; i < n; ++i) {
    if (!Budgeted(x)) return false;
    if (x.sp < 2) break;  // see ListEnds
    const int32_t p = x.Pop(), arg = x.Pop();
    int32_t d;
    // The point matters only at the size the exception is for.
    if (!DeltaAt(x, arg, range, ppem, &d)) continue;
    if (!x.PointOk(z, p)) return false;
    x.Move(z, static_cast<uint32_t>(p), d);
  }
  return true;
}

bool DeltaC(Exec& x, int32_t range) {
  if (!x.Need(1)) return false;
  const int32_t n = x.Pop();
  const uint16_t ppem = x.Ppem();
  for (int32_t i = 0; i < n; ++i) {
    if (!Budgeted(x)) return false;
    if (x.sp < 2) break;  // see ListEnds
    const int32_t c = x.Pop(), arg = x.Pop();
    int32_t d;
    if (!DeltaAt(x, arg, range, ppem, &d)) continue;
    if (static_cast<uint32_t>(c) >= x.cvt_size) return x.Fail(TT_Err_Hint_CVT_Out_Of_Range);
    x.WriteCvt(static_cast<uint32_t>(c), Saturate32(int64_t{x.ReadCvt(static_cast<uint32_t>(c))} + d));
  }
  return true;
}

// DELTAP1 (0x5D): pops n, then n pairs p, arg; moves p (zp0) at sizes delta base + 0..15.
bool OpDeltap1(Exec& x, const Insn&) { return DeltaP(x, 0); }
// DELTAP2 (0x71): pops n, then n pairs p, arg; moves p (zp0) at sizes delta base + 16..31.
bool OpDeltap2(Exec& x, const Insn&) { return DeltaP(x, 16); }
// DELTAP3 (0x72): pops n, then n pairs p, arg; moves p (zp0) at sizes delta base + 32..47.
bool OpDeltap3(Exec& x, const Insn&) { return DeltaP(x, 32); }
// DELTAC1 (0x73): pops n, then n pairs c, arg; changes cvt[c] at sizes delta base + 0..15.
bool OpDeltac1(Exec& x, const Insn&) { return DeltaC(x, 0); }
// DELTAC2 (0x74): pops n, then n pairs c, arg; changes cvt[c] at sizes delta base + 16..31.
bool OpDeltac2(Exec& x, const Insn&) { return DeltaC(x, 16); }
// DELTAC3 (0x75): pops n, then n pairs c, arg; changes cvt[c] at sizes delta base + 32..47.
bool OpDeltac3(Exec& x, const Insn&) { return DeltaC(x, 32); }

}  // namespace

void AddDeltaOps(Handler* t) {
  t[0x5D] = OpDeltap1;
  t[0x71] = OpDeltap2;
  t[0x72] = OpDeltap3;
  t[0x73] = OpDeltac1;
  t[0x74] = OpDeltac2;
  t[0x75] = OpDeltac3;
}

}  // namespace glyphcore::hint
