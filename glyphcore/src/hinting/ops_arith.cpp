// Arithmetic and logic. Values are 32-bit; sums wrap as the fixed-width
// registers of the classic rasterisers do, products and quotients saturate.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

template <typename F>
bool Binary(Exec& x, F f) {
  if (!x.Need(2)) return false;
  const int32_t b = x.Pop();
  const int32_t a = x.stack[x.sp - 1];
  x.stack[x.sp - 1] = f(a, b);
  return true;
}

template <typename F>
bool Unary(Exec& x, F f) {
  if (!x.Need(1)) return false;
  x.stack[x.sp - 1] = f(x.stack[x.sp - 1]);
  return true;
}

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// LT (0x50): pops e2, e1; pushes e1 < e2.
bool OpLt(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a < b}; }); }
// LTEQ (0x51): pops e2, e1; pushes e1 <= e2.
bool OpLtEq(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a <= b}; }); }
// GT (0x52): pops e2, e1; pushes e1 > e2.
bool OpGt(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a > b}; }); }
// GTEQ (0x53): pops e2, e1; pushes e1 >= e2.
bool OpGtEq(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a >= b}; }); }
// EQ (0x54): pops e2, e1; pushes e1 == e2.
bool OpEq(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a == b}; }); }
// NEQ (0x55): pops e2, e1; pushes e1 != e2.
bool OpNeq(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a != b}; }); }

// ODD (0x56): pops e; pushes 1 when e, rounded with the round state, is an odd number of pixels.
bool OpOdd(Exec& x, const Insn&) {
  return Unary(x, [&x](int32_t v) { return int32_t{(x.Round(v) & 127) == 64}; });
}
// EVEN (0x57): pops e; pushes 1 when e, rounded with the round state, is an even number of pixels.
bool OpEven(Exec& x, const Insn&) {
  return Unary(x, [&x](int32_t v) { return int32_t{(x.Round(v) & 127) == 0}; });
}

// AND (0x5A): pops e2, e1; pushes e1 && e2.
bool OpAnd(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a != 0 && b != 0}; }); }
// OR (0x5B): pops e2, e1; pushes e1 || e2.
bool OpOr(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return int32_t{a != 0 || b != 0}; }); }
// NOT (0x5C): pops e; pushes !e.
bool OpNot(Exec& x, const Insn&) { return Unary(x, [](int32_t v) { return int32_t{v == 0}; }); }

// ADD (0x60): pops n2, n1; pushes n1 + n2.
bool OpAdd(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return Wrap(int64_t{a} + b); }); }
// SUB (0x61): pops n2, n1; pushes n1 - n2.
bool OpSub(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return Wrap(int64_t{a} - b); }); }

// DIV (0x62): pops n2, n1; pushes n1 * 64 / n2 (26.6 division), truncated toward zero.
bool OpDiv(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  if (x.stack[x.sp - 1] == 0) return x.Fail(TT_Err_Hint_Division_By_Zero);
  return Binary(x, [](int32_t a, int32_t b) { return Saturate32(int64_t{a} * 64 / b); });
}

// MUL (0x63): pops n2, n1; pushes n1 * n2 / 64 (26.6 product), rounded.
bool OpMul(Exec& x, const Insn&) {
  return Binary(x, [](int32_t a, int32_t b) { return Saturate32(MulShiftRound<6>(a, b)); });
}

// ABS (0x64): pops n; pushes |n|.
bool OpAbs(Exec& x, const Insn&) { return Unary(x, [](int32_t v) { return Saturate32(v < 0 ? -int64_t{v} : v); }); }
// NEG (0x65): pops n; pushes -n.
bool OpNeg(Exec& x, const Insn&) { return Unary(x, [](int32_t v) { return Saturate32(-int64_t{v}); }); }
// FLOOR (0x66): pops n; pushes the largest whole pixel not above n.
bool OpFloor(Exec& x, const Insn&) { return Unary(x, [](int32_t v) { return FloorPix(v); }); }
// CEILING (0x67): pops n; pushes the smallest whole pixel not below n.
bool OpCeiling(Exec& x, const Insn&) { return Unary(x, [](int32_t v) { return CeilPix(v); }); }
// MAX (0x8B): pops e2, e1; pushes the larger.
bool OpMax(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return a > b ? a : b; }); }
// MIN (0x8C): pops e2, e1; pushes the smaller.
bool OpMin(Exec& x, const Insn&) { return Binary(x, [](int32_t a, int32_t b) { return a < b ? a : b; }); }

}  // namespace

void AddArithmeticOps(Handler* t) {
  t[0x50] = OpLt;
  t[0x51] = OpLtEq;
  t[0x52] = OpGt;
  t[0x53] = OpGtEq;
  t[0x54] = OpEq;
  t[0x55] = OpNeq;
  t[0x56] = OpOdd;
  t[0x57] = OpEven;
  t[0x5A] = OpAnd;
  t[0x5B] = OpOr;
  t[0x5C] = OpNot;
  t[0x60] = OpAdd;
  t[0x61] = OpSub;
  t[0x62] = OpDiv;
  t[0x63] = OpMul;
  t[0x64] = OpAbs;
  t[0x65] = OpNeg;
  t[0x66] = OpFloor;
  t[0x67] = OpCeiling;
  t[0x8B] = OpMax;
  t[0x8C] = OpMin;
}

}  // namespace glyphcore::hint
