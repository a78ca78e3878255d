// Control flow, functions and instruction definitions.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

// IF (0x58): pops e; runs on when e is true, else after the matching ELSE or EIF.
bool OpIf(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  if (x.Pop() != 0) return true;
  if (in.aux == kNoMatch) return x.Fail(TT_Err_Hint_Unmatched_Block);
  x.ip = in.aux + 1;
  return true;
}

// ELSE (0x1B): pops nothing; reached from the true branch, goes past the matching EIF.
bool OpElse(Exec& x, const Insn& in) {
  if (in.aux == kNoMatch) return x.Fail(TT_Err_Hint_Unmatched_Block);
  x.ip = in.aux + 1;
  return true;
}

// EIF (0x59): pops nothing; ends an IF block.
bool OpEif(Exec&, const Insn&) { return true; }

// JMPR (0x1C): pops offset; jumps by offset bytes from this instruction.
bool OpJmpr(Exec& x, const Insn& in) {
  if (!x.Need(1)) return false;
  return x.Jump(int64_t{in.pos} + x.Pop());
}

// JROT (0x78): pops e, offset; jumps by offset when e is true.
bool OpJrot(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t e = x.Pop();
  const int32_t offset = x.Pop();
  return e == 0 || x.Jump(int64_t{in.pos} + offset);
}

// JROF (0x79): pops e, offset; jumps by offset when e is false.
bool OpJrof(Exec& x, const Insn& in) {
  if (!x.Need(2)) return false;
  const int32_t e = x.Pop();
  const int32_t offset = x.Pop();
  return e != 0 || x.Jump(int64_t{in.pos} + offset);
}

bool Define(Exec& x, const Insn& in, FuncDef* def) {
  if (in.aux == kNoMatch) return x.Fail(TT_Err_Hint_Unmatched_Block);
  *def = {x.program, x.ip, in.aux};
  x.ip = in.aux + 1;
  return true;
}

// Definitions belong to the font and size programs, outside any function:
// a glyph program's bytes do not outlive its load.
bool MayDefine(Exec& x) {
  return (x.program->kind != TT_Hint_Program_Glyph && x.depth == 0) || x.Fail(TT_Err_Hint_Misplaced_Definition);
}

// FDEF (0x2C): pops f; defines function f as the instructions up to ENDF.
bool OpFdef(Exec& x, const Insn& in) {
  if (!x.Need(1) || !MayDefine(x)) return false;
  const int32_t f = x.Pop();
  if (f < 0 || static_cast<uint32_t>(f) >= x.n_functions) return x.Fail(TT_Err_Hint_Function_Out_Of_Range);
  return Define(x, in, &x.functions[f]);
}

// IDEF (0x89): pops opcode; defines what that opcode does when the set lacks it.
bool OpIdef(Exec& x, const Insn& in) {
  if (!x.Need(1) || !MayDefine(x)) return false;
  const int32_t op = x.Pop();
  if (op < 0 || op > 255) return x.Fail(TT_Err_Hint_Invalid_Argument);
  FuncDef& def = x.idefs[op];
  if (def.program == nullptr) {
    if (*x.n_idefs >= x.max_idefs) return x.Fail(TT_Err_Hint_Too_Many_IDEFs);
    ++*x.n_idefs;
  }
  return Define(x, in, &def);
}

// ENDF (0x2D): pops nothing; returns from a function (or runs a LOOPCALL's next round).
bool OpEndf(Exec& x, const Insn&) {
  if (x.depth == 0) return x.Fail(TT_Err_Hint_ENDF_Outside_Function);
  CallFrame& c = x.calls[x.depth - 1];
  if (c.repeats > 0) {
    --c.repeats;
    x.ip = c.callee.start;
    return true;
  }
  x.program = c.program;
  x.insns = c.program->insns.data();
  x.n_insns = static_cast<uint32_t>(c.program->insns.size());
  x.ip = c.ip;
  x.lo = c.lo;
  x.hi = c.hi;
  --x.depth;
  return true;
}

const FuncDef* Function(Exec& x, int32_t f) {
  if (f < 0 || static_cast<uint32_t>(f) >= x.n_functions) {
    x.Fail(TT_Err_Hint_Function_Out_Of_Range);
    return nullptr;
  }
  if (x.functions[f].program == nullptr) {
    x.Fail(TT_Err_Hint_Undefined_Function);
    return nullptr;
  }
  return &x.functions[f];
}

// CALL (0x2B): pops f; runs function f.
bool OpCall(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const FuncDef* f = Function(x, x.Pop());
  return f != nullptr && x.Call(*f, 0);
}

// LOOPCALL (0x2A): pops f, count; runs function f count times.
bool OpLoopCall(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const FuncDef* f = Function(x, x.Pop());
  const int32_t count = x.Pop();
  if (f == nullptr) return false;
  if (count <= 0) return true;
  return x.Call(*f, count - 1);
}

// DEBUG (0x4F): pops n; does nothing outside a debugger.
bool OpDebug(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  --x.sp;
  return true;
}

}  // namespace

void AddControlOps(Handler* t) {
  t[0x58] = OpIf;
  t[0x1B] = OpElse;
  t[0x59] = OpEif;
  t[0x1C] = OpJmpr;
  t[0x78] = OpJrot;
  t[0x79] = OpJrof;
  t[0x2C] = OpFdef;
  t[0x89] = OpIdef;
  t[0x2D] = OpEndf;
  t[0x2B] = OpCall;
  t[0x2A] = OpLoopCall;
  t[0x4F] = OpDebug;
}

}  // namespace glyphcore::hint
