// The bytecode interpreter's execution context and the helpers its
// instruction handlers share. Handlers live by family in ops_*.cpp; each is
// `bool Op(Exec&, const Insn&)`, false when it failed with exec.error set.
//
// Units: coordinates and distances 26.6, vectors unit length in 2.14.
#pragma once

#include <glyphcore/glyphcore.h>

#include <cstdint>

#include "fixed.h"
#include "hard_limits.h"
#include "hinting/program.h"

namespace glyphcore::hint {

// Engine limits on what a font's programs may do: see hard_limits.h.
inline constexpr int kMaxCallDepth = limits::kHintCallDepth;
inline constexpr uint32_t kInstructionBudget = limits::kHintInstructionBudget;
inline constexpr uint32_t kMaxStack = limits::kHintStack;
inline constexpr uint32_t kMaxTwilight = limits::kHintTwilightPoints;

enum Touch : uint8_t { kTouchX = 1, kTouchY = 2 };

// A zone's points. The glyph zone carries the phantom points after the
// outline points (n_points counts them); contour ends are indices into the
// zone minus end_base.
struct Zone {
  TT_Vector* org = nullptr;   // scaled original positions
  TT_Vector* cur = nullptr;   // hinted positions
  uint8_t* tags = nullptr;    // on-curve flags
  uint8_t* touch = nullptr;   // Touch bits
  uint32_t n_points = 0;
  const uint16_t* ends = nullptr;
  uint32_t n_contours = 0;
  uint32_t end_base = 0;
  uint32_t n_phantoms = 0;    // the last points, which carry the metrics
  bool twilight = false;
};

struct Vector {
  int32_t x = 0x4000, y = 0;
};

// Rounding as a period, phase and threshold, which every rounding state
// (including SROUND and S45ROUND) reduces to; period 0 is "off".
struct RoundState {
  int32_t period = 64, phase = 0, threshold = 32;
};

struct GraphicsState {
  Vector proj, free, dual;
  uint32_t rp0 = 0, rp1 = 0, rp2 = 0;
  uint32_t zp0 = 1, zp1 = 1, zp2 = 1;
  int32_t loop = 1;
  int32_t min_distance = 64;
  RoundState round;
  int32_t cvt_cutin = 68;  // 17/16 pixel
  int32_t sw_cutin = 0;
  int32_t sw_value = 0;
  int32_t delta_base = 9;
  int32_t delta_shift = 3;
  bool auto_flip = true;
  uint8_t instruct_control = 0;
  bool scan_control = false;
  int32_t scan_type = 0;
};

struct FuncDef {
  const Program* program = nullptr;  // null: undefined
  uint32_t start = 0;                // first instruction of the body
  uint32_t end = 0;                  // index of its ENDF
};

struct CallFrame {
  const Program* program;
  uint32_t ip;           // where to return
  uint32_t lo, hi;       // the caller's jump range, in bytes
  FuncDef callee;
  int32_t repeats;       // LOOPCALL runs left after this one
};

// What the programs see of the size and the instance.
struct Sizing {
  uint16_t x_ppem = 0, y_ppem = 0;
  int32_t x_scale = 0, y_scale = 0;  // 16.16, font units to 26.6
  int32_t pointsize = 0;             // 26.6 points
  bool rotated = false, stretched = false;
};

struct Exec {
  // Set up by the caller for a run.
  int32_t* stack = nullptr;
  uint32_t stack_size = 0;
  int32_t* cvt = nullptr;       // scaled along y; see CvtRatio
  uint32_t cvt_size = 0;
  int32_t* storage = nullptr;
  uint32_t storage_size = 0;
  FuncDef* functions = nullptr;
  uint32_t n_functions = 0;
  FuncDef* idefs = nullptr;     // 256 entries
  uint32_t* n_idefs = nullptr;
  uint32_t max_idefs = 0;
  Zone zones[2];
  Sizing size;
  GraphicsState gs;
  TT_Hint_Trace_Function trace = nullptr;
  void* trace_data = nullptr;
  uint32_t glyph_index = 0;

  // Run state.
  uint32_t sp = 0;
  const Program* program = nullptr;
  const Insn* insns = nullptr;
  uint32_t ip = 0, n_insns = 0;
  uint32_t lo = 0, hi = 0;      // byte range jumps may reach
  CallFrame calls[kMaxCallDepth];
  int depth = 0;
  uint32_t budget = 0;
  uint64_t executed = 0;
  TT_Error error = TT_Err_Ok;
  Zone* zp[3] = {nullptr, nullptr, nullptr};
  int32_t fdotp = 0x4000;       // freedom . projection, 2.14
  int32_t cvt_ratio = 0x10000;  // 16.16 along the projection vector
  bool axis_moves = true;       // freedom and projection on the same axis
  // Set when a program reaches the twilight zone (only a zone pointer or
  // SHZ can), so that runs that never do need not clear it.
  bool twilight_used = false;

  bool Fail(TT_Error e) {
    error = e;
    return false;
  }

  // Stack access: Need before Pop, Room before Push.
  bool Need(uint32_t n) { return sp >= n || Fail(TT_Err_Hint_Stack_Underflow); }
  bool Room(uint32_t n) { return stack_size - sp >= n || Fail(TT_Err_Hint_Stack_Overflow); }
  int32_t Pop() { return stack[--sp]; }
  void Push(int32_t v) { stack[sp++] = v; }

  bool PointOk(const Zone* z, int32_t p) {
    return (static_cast<uint32_t>(p) < z->n_points) || Fail(TT_Err_Hint_Point_Out_Of_Range);
  }

  // Called after the projection or freedom vector changes.
  void VectorsChanged();

  int32_t Project(int64_t dx, int64_t dy) const {
    return Saturate32((dx * gs.proj.x + dy * gs.proj.y + 0x2000) >> 14);
  }
  int32_t DualProject(int64_t dx, int64_t dy) const {
    return Saturate32((dx * gs.dual.x + dy * gs.dual.y + 0x2000) >> 14);
  }
  int32_t ProjectCur(const Zone* a, uint32_t i, const Zone* b, uint32_t j) const {
    return Project(int64_t{a->cur[i].x} - b->cur[j].x, int64_t{a->cur[i].y} - b->cur[j].y);
  }
  int32_t DualProjectOrg(const Zone* a, uint32_t i, const Zone* b, uint32_t j) const {
    return DualProject(int64_t{a->org[i].x} - b->org[j].x, int64_t{a->org[i].y} - b->org[j].y);
  }
  // Moves point i so that its projection grows by d, along the freedom
  // vector, and marks it touched there.
  void Move(Zone* z, uint32_t i, int32_t d, bool touch = true);
  // Moves the original position the same way (twilight set-up).
  void MoveOrg(Zone* z, uint32_t i, int32_t d);

  int32_t Round(int32_t d) const;
  int32_t ReadCvt(uint32_t i) const { return cvt_ratio == 0x10000 ? cvt[i] : MulFix(cvt[i], cvt_ratio); }
  void WriteCvt(uint32_t i, int32_t v);
  uint16_t Ppem() const;
  bool Jump(int64_t target_pos);
  bool Call(const FuncDef& f, int32_t repeats);
};

// Rounds d with the given state (period 0: unchanged).
int32_t RoundWith(const RoundState& r, int32_t d);

using Handler = bool (*)(Exec&, const Insn&);

// Runs x.program from its first instruction to its end. The caller has set
// up the context; x.error holds the outcome as well.
TT_Error Run(Exec& x, const Program& program);

// Family tables: each fills the entries of its own opcodes.
void AddStackOps(Handler* t);
void AddArithmeticOps(Handler* t);
void AddControlOps(Handler* t);
void AddStateOps(Handler* t);
void AddRoundOps(Handler* t);
void AddStorageOps(Handler* t);
void AddMoveOps(Handler* t);
void AddDeltaOps(Handler* t);
void AddInterpolateOps(Handler* t);

}  // namespace glyphcore::hint
