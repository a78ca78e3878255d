// The storage area and the control value table, checked at every access.
#include "hinting/interp.h"

namespace glyphcore::hint {
namespace {

bool StorageIndex(Exec& x, int32_t i) {
  return static_cast<uint32_t>(i) < x.storage_size || x.Fail(TT_Err_Hint_Storage_Out_Of_Range);
}
bool CvtIndex(Exec& x, int32_t i) {
  return static_cast<uint32_t>(i) < x.cvt_size || x.Fail(TT_Err_Hint_CVT_Out_Of_Range);
}

// WS (0x42): pops value, location; storage[location] = value.
bool OpWs(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const int32_t v = x.Pop(), i = x.Pop();
  if (!StorageIndex(x, i)) return false;
  x.storage[i] = v;
  return true;
}

// RS (0x43): pops location; pushes storage[location].
bool OpRs(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t i = x.stack[x.sp - 1];
  if (!StorageIndex(x, i)) return false;
  x.stack[x.sp - 1] = x.storage[i];
  return true;
}

// WCVTP (0x44): pops value (pixels), location; cvt[location] = value.
bool OpWcvtp(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const int32_t v = x.Pop(), i = x.Pop();
  if (!CvtIndex(x, i)) return false;
  x.WriteCvt(static_cast<uint32_t>(i), v);
  return true;
}

// WCVTF (0x70): pops value (font units), location; cvt[location] = value scaled.
bool OpWcvtf(Exec& x, const Insn&) {
  if (!x.Need(2)) return false;
  const int32_t v = x.Pop(), i = x.Pop();
  if (!CvtIndex(x, i)) return false;
  x.cvt[i] = MulFix(v, x.size.y_scale);
  return true;
}

// RCVT (0x45): pops location; pushes cvt[location] in pixels along the projection vector.
bool OpRcvt(Exec& x, const Insn&) {
  if (!x.Need(1)) return false;
  const int32_t i = x.stack[x.sp - 1];
  if (!CvtIndex(x, i)) return false;
  x.stack[x.sp - 1] = x.ReadCvt(static_cast<uint32_t>(i));
  return true;
}

}  // namespace

void AddStorageOps(Handler* t) {
  t[0x42] = OpWs;
  t[0x43] = OpRs;
  t[0x44] = OpWcvtp;
  t[0x70] = OpWcvtf;
  t[0x45] = OpRcvt;
}

}  // namespace glyphcore::hint
