// Stack instructions: pushes from the instruction stream and the stack
// shuffles.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

// NPUSHB, PUSHB[n] (0x40, 0xB0-0xB7): pops nothing; pushes the bytes that follow.
bool OpPushBytes(Exec& x, const Insn& in) {
  if (!x.Room(in.count)) return false;
  const uint8_t* p = x.program->code.data + in.aux;
  for (uint32_t i = 0; i < in.count; ++i) x.Push(p[i]);
  return true;
}

// NPUSHW, PUSHW[n] (0x41, 0xB8-0xBF): pops nothing; pushes the signed words that follow.
bool OpPushWords(Exec& x, const Insn& in) {
  if (!x.Room(in.count)) return false;
  const uint8_t* p = x.program->code.data + in.aux;
  for (uint32_t i = 0; i < in.count; ++i, p += 2) x.Push(static_cast<int16_t>((p[0] << 8) | p[1]));
  return true;
}

// DUP (0x20): pops e; pushes e, e.
bool OpDup(Exec& x, const Insn&) {
  if (!x.Need(1) || !x.Room(1)) return false;
  x.Push(x.stack[x.sp - 1]);
  return true;
}

// POP (0x21): pops e; pushes nothing.
bool OpPop(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  --x.sp;
  return true;
}

// CLEAR (0x22): pops everything; pushes nothing.
bool OpClear(Exec& x, const Insn&) {
  x.sp = 0;
  return true;
}

// SWAP (0x23): pops e2, e1; pushes e2, e1.
bool OpSwap(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  int32_t* s = x.stack + x.sp;
  int32_t t = s[-1];
  s[-1] = s[-2];
  s[-2] = t;
  return true;
}

// DEPTH (0x24): pops nothing; pushes the number of values on the stack.
bool OpDepth(Exec& x, const Insn&) {
  if (!x.Room(1)) return false;
  x.Push(static_cast<int32_t>(x.sp));
  return true;
}

// CINDEX (0x25): pops k; pushes a copy of the k-th value from the top.
bool OpCIndex(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t k = x.stack[x.sp - 1];
  if (k <= 0 || static_cast<uint32_t>(k) > x.sp - 1) return x.Fail(TT_Err_Hint_Stack_Underflow);
  x.stack[x.sp - 1] = x.stack[x.sp - 1 - static_cast<uint32_t>(k)];
  return true;
}

// MINDEX (0x26): pops k; moves the k-th value from the top to the top.
bool OpMIndex(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t k = x.Pop();
  if (k <= 0 || static_cast<uint32_t>(k) > x.sp) return x.Fail(TT_Err_Hint_Stack_Underflow);
  const uint32_t at = x.sp - static_cast<uint32_t>(k);
  const int32_t v = x.stack[at];
  for (uint32_t i = at; i + 1 < x.sp; ++i) x.stack[i] = x.stack[i + 1];
  x.stack[x.sp - 1] = v;
  return true;
}

// ROLL (0x8A): pops a, b, c; pushes b, a, c (the third value to the top).
bool OpRoll(Exec& x, const Insn&) {
  if (!x.Need(3)) return false;
  int32_t* s = x.stack + x.sp;
  const int32_t c = s[-3];
  s[-3] = s[-2];
  s[-2] = s[-1];
  s[-1] = c;
  return true;
}

}  // namespace

void AddStackOps(Handler* t) {
  t[0x40] = OpPushBytes;
  t[0x41] = OpPushWords;
  for (int op = 0xB0; op <= 0xB7; ++op) t[op] = OpPushBytes;
  for (int op = 0xB8; op <= 0xBF; ++op) t[op] = OpPushWords;
  t[0x20] = OpDup;
  t[0x21] = OpPop;
  t[0x22] = OpClear;
  t[0x23] = OpSwap;
  t[0x24] = OpDepth;
  t[0x25] = OpCIndex;
  t[0x26] = OpMIndex;
  t[0x8A] = OpRoll;
}

}  // namespace glyphcore::hint
