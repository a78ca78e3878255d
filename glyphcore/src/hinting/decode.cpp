// Decoding: instruction boundaries, push data, and the ends of IF blocks and
// definitions, found once per program.
#include <algorithm>

#include "hinting/program.h"

namespace glyphcore::hint {

namespace {

// There are 256 entries, one per opcode value, with "?" at values that name no instruction.
constexpr const char* kNames[256] = {
    "SVTCA", "SVTCA", "SPVTCA", "SPVTCA", "SFVTCA", "SFVTCA", "SPVTL", "SPVTL",            // 0x00
    "SFVTL", "SFVTL", "SPVFS", "SFVFS", "GPV", "GFV", "SFVTPV", "ISECT",                    // 0x08
    "SRP0", "SRP1", "SRP2", "SZP0", "SZP1", "SZP2", "SZPS", "SLOOP",                        // 0x10
    "RTG", "RTHG", "SMD", "ELSE", "JMPR", "SCVTCI", "SSWCI", "SSW",                        // 0x18
    "DUP", "POP", "CLEAR", "SWAP", "DEPTH", "CINDEX", "MINDEX", "ALIGNPTS",                // 0x20
    "?", "UTP", "LOOPCALL", "CALL", "FDEF", "ENDF", "MDAP", "MDAP",                        // 0x28
    "IUP", "IUP", "SHP", "SHP", "SHC", "SHC", "SHZ", "SHZ",                                // 0x30
    "SHPIX", "IP", "MSIRP", "MSIRP", "ALIGNRP", "RTDG", "MIAP", "MIAP",                    // 0x38
    "NPUSHB", "NPUSHW", "WS", "RS", "WCVTP", "RCVT", "GC", "GC",                           // 0x40
    "SCFS", "MD", "MD", "MPPEM", "MPS", "FLIPON", "FLIPOFF", "DEBUG",                      // 0x48
    "LT", "LTEQ", "GT", "GTEQ", "EQ", "NEQ", "ODD", "EVEN",                                // 0x50
    "IF", "EIF", "AND", "OR", "NOT", "DELTAP1", "SDB", "SDS",                               // 0x58
    "ADD", "SUB", "DIV", "MUL", "ABS", "NEG", "FLOOR", "CEILING",                          // 0x60
    "ROUND", "ROUND", "ROUND", "ROUND", "NROUND", "NROUND", "NROUND", "NROUND",            // 0x68
    "WCVTF", "DELTAP2", "DELTAP3", "DELTAC1", "DELTAC2", "DELTAC3", "SROUND", "S45ROUND",   // 0x70
    "JROT", "JROF", "ROFF", "?", "RUTG", "RDTG", "SANGW", "AA",                            // 0x78
    "FLIPPT", "FLIPRGON", "FLIPRGOFF", "?", "?", "SCANCTRL", "SDPVTL", "SDPVTL",           // 0x80
    "GETINFO", "IDEF", "ROLL", "MAX", "MIN", "SCANTYPE", "INSTCTRL", "?",                  // 0x88
    "?", "?", "?", "?", "?", "?", "?", "?",                                                // 0x90
    "?", "?", "?", "?", "?", "?", "?", "?",                                                // 0x98
    "?", "?", "?", "?", "?", "?", "?", "?",                                                // 0xA0
    "?", "?", "?", "?", "?", "?", "?", "?",                                                // 0xA8
    "PUSHB", "PUSHB", "PUSHB", "PUSHB", "PUSHB", "PUSHB", "PUSHB", "PUSHB",                // 0xB0
    "PUSHW", "PUSHW", "PUSHW", "PUSHW", "PUSHW", "PUSHW", "PUSHW", "PUSHW",                // 0xB8
    "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP",                        // 0xC0
    "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP",                        //
    "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP",                        // 0xD0
    "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP", "MDRP",                        //
    "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP",                        // 0xE0
    "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP",                        //
    "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP",                        // 0xF0
    "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP", "MIRP",                        //
};

enum : uint8_t { kNPushB = 0x40, kNPushW = 0x41, kIf = 0x58, kElse = 0x1B, kEif = 0x59, kFdef = 0x2C,
                 kEndf = 0x2D, kIdef = 0x89 };

}  // namespace

// Any uint8_t is a valid index into the 256 entries.
const char* OpcodeName(uint8_t op) { return kNames[op]; }

// The result is the instruction's total size in bytes, opcode included. It is 0 for NPUSHB and
// NPUSHW, whose size depends on their count byte. For example, 0xB2 pushes 3 bytes, giving 1 + 3 =
// 4, and 0xBA pushes 3 words, giving 1 + 6 = 7.
int OpcodeLength(uint8_t op) {
  if (op == kNPushB || op == kNPushW) return 0;
  if (op >= 0xB0 && op <= 0xB7) return 1 + (op - 0xB0 + 1);
  if (op >= 0xB8 && op <= 0xBF) return 1 + 2 * (op - 0xB8 + 1);
  return 1;
}

// This maps a byte position to the index of the instruction starting there. A position inside an
// instruction or outside the code gives kNoMatch.
uint32_t Program::IndexAt(int64_t pos) const {
  if (pos < 0 || pos > static_cast<int64_t>(code.size)) return kNoMatch;
  // The end of the code maps to one past the last instruction, so a jump to the very end is
  // accepted.
  if (pos == static_cast<int64_t>(code.size)) return static_cast<uint32_t>(insns.size());
  // insns is in ascending pos order, since Decode appends instructions as it walks the code, and
  // that is what makes the binary search valid.
  auto it = std::lower_bound(insns.begin(), insns.end(), static_cast<uint32_t>(pos),
                             [](const Insn& in, uint32_t p) { return in.pos < p; });
  if (it == insns.end() || it->pos != pos) return kNoMatch;
  return static_cast<uint32_t>(it - insns.begin());
}

// This is a single pass over the code. Each instruction gets its position and opcode, push
// instructions get their count and the position of their data in aux, and IF, ELSE, FDEF and IDEF
// get in aux the index of the instruction that closes them.
TT_Error Decode(Span code, int32_t kind, Program* program) {
  program->code = code;
  program->kind = kind;
  std::vector<Insn>& out = program->insns;
  out.clear();
  // Open IF blocks: the IF's index and, once seen, its ELSE's.
  struct Open {
    uint32_t if_index, else_index;
  };
  // Nesting is bounded by the program's length; a small fixed stack covers
  // real fonts, and deeper blocks are left unmatched (an error only if run).
  constexpr int kMaxNesting = 64;
  Open open[kMaxNesting];
  // overflow counts IFs that are nested deeper than the fixed stack. Their ELSE and EIF are then
  // consumed without matching anything.
  int depth = 0, overflow = 0;
  // This is the FDEF or IDEF waiting for its ENDF, together with the IF depth at which it began.
  uint32_t open_def = kNoMatch;
  int def_depth = 0;
  Reader r(code);
  while (r.remaining() > 0) {
    Insn in;
    in.pos = static_cast<uint32_t>(r.pos());
    in.op = r.U8();
    const uint32_t index = static_cast<uint32_t>(out.size());
    // NPUSHB and NPUSHW read their count from the next byte. The data is then skipped, as bytes or
    // as 16-bit words.
    if (in.op == kNPushB || in.op == kNPushW) {
      in.count = r.U8();
      in.aux = static_cast<uint32_t>(r.pos());
      r.Skip(size_t{in.count} * (in.op == kNPushW ? 2 : 1));
    } else if (in.op >= 0xB0 && in.op <= 0xBF) {
      const bool words = in.op >= 0xB8;
      // The low three bits give the count minus one, so 0xB3 pushes 4 bytes and 0xBB pushes 4
      // words.
      in.count = static_cast<uint16_t>((in.op & 7) + 1);
      in.aux = static_cast<uint32_t>(r.pos());
      r.Skip(size_t{in.count} * (words ? 2 : 1));
    } else if (in.op == kIf) {
      if (depth < kMaxNesting)
        open[depth++] = {index, kNoMatch};
      else
        ++overflow;
    } else if (in.op == kElse) {
      // Only the first ELSE of an open block is recorded, and only when no IF has overflowed the
      // stack. The IF's aux then points at the ELSE.
      if (overflow == 0 && depth > 0 && open[depth - 1].else_index == kNoMatch) {
        open[depth - 1].else_index = index;
        out[open[depth - 1].if_index].aux = index;
      }
    } else if (in.op == kEif) {
      if (overflow > 0) {
        --overflow;
      } else if (depth > 0) {
        // An EIF closes the innermost block. Its index goes to the ELSE if there was one,
        // otherwise to the IF.
        Open o = open[--depth];
        if (o.else_index == kNoMatch)
          out[o.if_index].aux = index;
        else
          out[o.else_index].aux = index;
      }
    } else if (in.op == kFdef || in.op == kIdef) {
      // A nested definition replaces the open one, so only the latest gets its ENDF.
      open_def = index;
      def_depth = depth;
    } else if (in.op == kEndf) {
      if (open_def != kNoMatch) out[open_def].aux = index;
      open_def = kNoMatch;
      // Blocks opened in a definition cannot span its end.
      depth = std::min(depth, def_depth);
      overflow = 0;
    }
    // A push whose data runs past the end makes the whole program truncated, and the faulty
    // instruction is not appended.
    if (!r.ok()) return TT_Err_Hint_Truncated_Program;
    out.push_back(in);
  }
  return TT_Err_Ok;
}

}  // namespace glyphcore::hint
