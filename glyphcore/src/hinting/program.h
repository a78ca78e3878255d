// A TrueType instruction stream decoded once into instruction records, so
// that running it never re-parses push data or searches for the end of an
// IF block or a function body.
#pragma once

#include <glyphcore/glyphcore.h>

#include <cstdint>
#include <vector>

#include "reader.h"

namespace glyphcore::hint {

inline constexpr uint32_t kNoMatch = 0xFFFFFFFF;

struct Insn {
  uint8_t op = 0;
  uint16_t count = 0;       // values a push instruction pushes
  uint32_t pos = 0;         // byte offset of the opcode
  // Push: byte offset of the data. IF: index of the matching ELSE or EIF.
  // ELSE: index of the matching EIF. FDEF, IDEF: index of the matching ENDF.
  // kNoMatch where the program has none.
  uint32_t aux = kNoMatch;
};

struct Program {
  Span code;
  std::vector<Insn> insns;
  int32_t kind = TT_Hint_Program_Glyph;

  // Index of the instruction at byte offset pos; insns.size() for the end of
  // the program; kNoMatch for an offset inside an instruction or outside.
  uint32_t IndexAt(int64_t pos) const;
};

// Decodes code into program, reusing its storage. A push whose data runs past
// the end gives TT_Err_Hint_Truncated_Program; blocks left open are only an
// error if a run needs their end.
TT_Error Decode(Span code, int32_t kind, Program* program);

// Bytes the opcode takes, with its inline data, or 0 when the count byte of
// NPUSHB/NPUSHW decides (it follows the opcode).
int OpcodeLength(uint8_t op);
const char* OpcodeName(uint8_t op);

}  // namespace glyphcore::hint
