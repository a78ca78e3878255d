// Hinting for faces, instances and glyphs: 'fpgm' once per face, 'cvt '
// scaling and 'prep' once per size, then each glyph's program over its
// points.
#pragma once

#include <glyphcore/glyphcore.h>

#include <array>
#include <vector>

#include "glyph/zone.h"
#include "hinting/interp.h"

namespace glyphcore {
struct Face;
struct Instance;
}  // namespace glyphcore

namespace glyphcore::hint {

// What a face keeps: its decoded programs, the definitions 'fpgm' made,
// and the scratch every run reuses, so that hinting a glyph allocates
// nothing once the first glyph is done.
struct FaceHinting {
  bool prepared = false;
  TT_Error error = TT_Err_Ok;  // from reading the tables or running 'fpgm'
  Program fpgm, prep;
  std::vector<int16_t> cvt_units;
  std::vector<FuncDef> functions;
  std::array<FuncDef, 256> idefs{};
  uint32_t n_idefs = 0;
  std::vector<int32_t> storage;

  // Scratch.
  std::vector<int32_t> stack, cvt, work_storage;
  std::vector<TT_Vector> twilight_org, twilight_cur;
  std::vector<uint8_t> twilight_tags, twilight_touch;
  Program glyph;
  Exec exec;

  TT_Hint_Trace_Function trace = nullptr;
  void* trace_data = nullptr;
};

// What an instance keeps for its size.
struct InstanceHinting {
  bool prepared = false;
  TT_Error error = TT_Err_Ok;  // from 'prep' (or the face's 'fpgm')
  std::vector<int32_t> cvt;
  std::vector<FuncDef> functions;
  std::array<FuncDef, 256> idefs{};
  uint32_t n_idefs = 0;
  std::vector<int32_t> storage;
  GraphicsState glyph_state;   // what 'prep' left, for every glyph
  // The twilight points 'prep' placed, where every glyph program starts;
  // empty when 'prep' never reached the twilight zone.
  std::vector<TT_Vector> twilight_org, twilight_cur;
};

// Runs 'fpgm' (once per face) and 'prep' (once per size) as needed: the
// error a hinted load at this size must report, or 0.
TT_Error PrepareInstance(Face& face, Instance& instance);

// Hints one glyph (or one component, or a composite over its components)
// for a load. Made by the load; the loader calls Hint for each part.
class GlyphHinter {
 public:
  GlyphHinter(Face& face, Instance& instance, uint32_t glyph_index);

  // Runs `instructions` over points [first, first + n) of the zone and the
  // four phantom points after them, contours [first_contour, +n_contours).
  // Positions: zone.cur holds the scaled points with the origin phantom at
  // x = 0; zone.org is set from it here.
  TT_Error Hint(GlyphZone& zone, uint32_t first, uint32_t n, uint32_t first_contour, uint32_t n_contours,
                Span instructions);

  // Whether glyph programs run at this size ('prep' may forbid it).
  bool programs_allowed() const { return allowed_; }
  uint64_t executed() const { return executed_; }
  // Drop-out settings of the last glyph program run (or of 'prep').
  bool scan_control() const { return scan_control_; }
  int32_t scan_type() const { return scan_type_; }

 private:
  Face& face_;
  Instance& instance_;
  uint32_t glyph_index_;
  bool allowed_ = true;
  uint64_t executed_ = 0;
  bool scan_control_ = false;
  int32_t scan_type_ = 0;
};

// The outline's drop-out mode for a SCANTYPE value.
uint8_t DropoutMode(int32_t scan_type);

}  // namespace glyphcore::hint
