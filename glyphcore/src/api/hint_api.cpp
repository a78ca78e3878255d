// Hinting diagnostics: the trace hook and opcode names.
#include <glyphcore/glyphcore.h>

#include "api/api.h"
#include "hinting/program.h"

using namespace glyphcore;

// Installs or removes the face's trace hook. With a null function the data is dropped too, so no
// stale data pointer stays behind.
TT_Error TT_Set_Hint_Trace(TT_Face face, TT_Hint_Trace_Function function, void* data) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  f->hinting.trace = function;
  f->hinting.trace_data = function != nullptr ? data : nullptr;
  return TT_Err_Ok;
}

// Forwards to hint::OpcodeName for any byte value.
const char* TT_Hint_Opcode_Name(uint8_t opcode) { return hint::OpcodeName(opcode); }
