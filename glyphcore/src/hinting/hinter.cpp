#include "hinting/hinter.h"

#include <algorithm>

#include "objects.h"

namespace glyphcore::hint {

namespace {

constexpr uint32_t kFpgm = MakeTag('f', 'p', 'g', 'm');
constexpr uint32_t kPrep = MakeTag('p', 'r', 'e', 'p');
constexpr uint32_t kCvt = MakeTag('c', 'v', 't', ' ');

// The instruction set's defaults, the state every program starts from.
const GraphicsState kDefaultState{};

// A table the font lacks is an empty program; a damaged one is an error.
TT_Error OptionalTable(const Face& face, uint32_t tag, Span* out) {
  TT_Error e = face.Table(tag, out);
  if (e == TT_Err_Table_Missing) {
    *out = {};
    return TT_Err_Ok;
  }
  return e;
}

void SetSizing(Exec& x, const Instance& i) {
  x.size.x_ppem = i.x_ppem;
  x.size.y_ppem = i.y_ppem;
  x.size.x_scale = i.x_scale;
  x.size.y_scale = i.y_scale;
  x.size.pointsize = i.pointsize;
  x.size.rotated = i.rotated;
  x.size.stretched = i.stretched;
}

// The twilight zone as a run starts: where 'prep' left it for a glyph
// program (from), else all points at the origin; untouched.
void ResetTwilight(FaceHinting& h, const InstanceHinting* from = nullptr) {
  const size_t n = h.twilight_org.size();
  if (from != nullptr && !from->twilight_org.empty()) {
    std::copy_n(from->twilight_org.data(), n, h.twilight_org.data());
    std::copy_n(from->twilight_cur.data(), n, h.twilight_cur.data());
    std::fill_n(h.twilight_tags.data(), n, uint8_t{0});
    std::fill_n(h.twilight_touch.data(), n, uint8_t{0});
    h.exec.twilight_used = true;  // to be cleared for the next run
  } else if (h.exec.twilight_used) {
    std::fill_n(h.twilight_org.data(), n, TT_Vector{0, 0});
    std::fill_n(h.twilight_cur.data(), n, TT_Vector{0, 0});
    std::fill_n(h.twilight_tags.data(), n, uint8_t{0});
    std::fill_n(h.twilight_touch.data(), n, uint8_t{0});
    h.exec.twilight_used = false;
  }
  Zone& z = h.exec.zones[0];
  z = {};
  z.org = h.twilight_org.data();
  z.cur = h.twilight_cur.data();
  z.tags = h.twilight_tags.data();
  z.touch = h.twilight_touch.data();
  z.n_points = static_cast<uint32_t>(n);
  z.twilight = true;
}

// Sets up the face's context for a run of 'fpgm' or 'prep': no glyph, the
// default state, the given definitions, CVT and storage.
void SetUpProgramRun(FaceHinting& h, const Instance& i, int32_t* cvt, uint32_t cvt_size, FuncDef* functions,
                     FuncDef* idefs, uint32_t* n_idefs, int32_t* storage) {
  Exec& x = h.exec;
  x.cvt = cvt;
  x.cvt_size = cvt_size;
  x.functions = functions;
  x.idefs = idefs;
  x.n_idefs = n_idefs;
  x.storage = storage;
  x.gs = kDefaultState;
  x.trace = h.trace;
  x.trace_data = h.trace_data;
  x.glyph_index = 0;
  SetSizing(x, i);
  ResetTwilight(h);
  x.zones[1] = {};
}

TT_Error PrepareFace(Face& face, const Instance& i) {
  FaceHinting& h = face.hinting;
  if (h.prepared) return h.error;
  h.prepared = true;
  TT_Error& e = h.error;
  Span fpgm, prep, cvt;
  if ((e = OptionalTable(face, kFpgm, &fpgm)) != TT_Err_Ok) return e;
  if ((e = OptionalTable(face, kPrep, &prep)) != TT_Err_Ok) return e;
  if ((e = OptionalTable(face, kCvt, &cvt)) != TT_Err_Ok) return e;
  if ((e = Decode(fpgm, TT_Hint_Program_Font, &h.fpgm)) != TT_Err_Ok) return e;
  if ((e = Decode(prep, TT_Hint_Program_CVT, &h.prep)) != TT_Err_Ok) return e;

  Reader r(cvt);
  h.cvt_units.resize(cvt.size / 2);
  for (int16_t& v : h.cvt_units) v = r.I16();

  // Every size the font's programs use comes from 'maxp', within the
  // engine's own limits.
  const tables::Maxp& m = face.maxp;
  h.stack.assign(std::min<uint32_t>(m.max_stack_elements, kMaxStack), 0);
  h.functions.assign(m.max_function_defs, FuncDef{});
  h.storage.assign(m.max_storage, 0);
  h.work_storage.assign(m.max_storage, 0);
  h.cvt.assign(h.cvt_units.size(), 0);
  const uint32_t twilight = std::min<uint32_t>(m.max_twilight_points, kMaxTwilight);
  h.twilight_org.assign(twilight, {});
  h.twilight_cur.assign(twilight, {});
  h.twilight_tags.assign(twilight, 0);
  h.twilight_touch.assign(twilight, 0);
  h.idefs.fill(FuncDef{});
  h.n_idefs = 0;

  Exec& x = h.exec;
  x.stack = h.stack.data();
  x.stack_size = static_cast<uint32_t>(h.stack.size());
  x.n_functions = static_cast<uint32_t>(h.functions.size());
  x.storage_size = static_cast<uint32_t>(h.storage.size());
  x.max_idefs = m.max_instruction_defs;
  // 'fpgm' sees the CVT of the size that first asked for hinting; what it
  // writes there is not kept, as the CVT belongs to each size.
  for (size_t k = 0; k < h.cvt.size(); ++k) h.cvt[k] = MulFix(h.cvt_units[k], i.y_scale);
  SetUpProgramRun(h, i, h.cvt.data(), static_cast<uint32_t>(h.cvt.size()), h.functions.data(), h.idefs.data(),
                  &h.n_idefs, h.storage.data());
  e = Run(x, h.fpgm);
  return e;
}

// Per-glyph resets of the state 'prep' leaves.
GraphicsState GlyphStart(const GraphicsState& prep) {
  GraphicsState g = prep;
  g.proj = g.free = g.dual = Vector{};
  g.rp0 = g.rp1 = g.rp2 = 0;
  g.zp0 = g.zp1 = g.zp2 = 1;
  g.loop = 1;
  g.round = RoundState{};
  return g;
}

}  // namespace

uint8_t DropoutMode(int32_t scan_type) {
  switch (scan_type) {
    case 0: return TT_Dropout_Simple;
    case 1: return TT_Dropout_Simple_NoStubs;
    case 4: return TT_Dropout_Smart;
    case 5: return TT_Dropout_Smart_NoStubs;
    default: return TT_Dropout_None;
  }
}

TT_Error PrepareInstance(Face& face, Instance& i) {
  InstanceHinting& ih = i.hinting;
  if (ih.prepared) return ih.error;
  FaceHinting& h = face.hinting;
  TT_Error e = PrepareFace(face, i);
  ih.prepared = true;
  if (e != TT_Err_Ok) return ih.error = e;
  ih.cvt.resize(h.cvt_units.size());
  for (size_t k = 0; k < ih.cvt.size(); ++k) ih.cvt[k] = MulFix(h.cvt_units[k], i.y_scale);
  ih.functions = h.functions;
  ih.idefs = h.idefs;
  ih.n_idefs = h.n_idefs;
  ih.storage = h.storage;
  SetUpProgramRun(h, i, ih.cvt.data(), static_cast<uint32_t>(ih.cvt.size()), ih.functions.data(), ih.idefs.data(),
                  &ih.n_idefs, ih.storage.data());
  e = Run(h.exec, h.prep);
  if (h.exec.twilight_used) {
    ih.twilight_org = h.twilight_org;
    ih.twilight_cur = h.twilight_cur;
  } else {
    ih.twilight_org.clear();
    ih.twilight_cur.clear();
  }
  GraphicsState left = h.exec.gs;
  // Instruction control bit 2: glyphs start from the defaults, not from
  // what 'prep' set.
  if (left.instruct_control & 2) {
    const uint8_t control = left.instruct_control;
    left = kDefaultState;
    left.instruct_control = control;
  }
  ih.glyph_state = GlyphStart(left);
  return ih.error = e;
}

GlyphHinter::GlyphHinter(Face& face, Instance& instance, uint32_t glyph_index)
    : face_(face), instance_(instance), glyph_index_(glyph_index) {
  const GraphicsState& g = instance.hinting.glyph_state;
  allowed_ = (g.instruct_control & 1) == 0;
  scan_control_ = g.scan_control;
  scan_type_ = g.scan_type;
}

TT_Error GlyphHinter::Hint(GlyphZone& zone, uint32_t first, uint32_t n, uint32_t first_contour,
                           uint32_t n_contours, Span instructions) {
  for (uint32_t k = first; k < first + n + kPhantomCount; ++k) {
    zone.org[k] = zone.cur[k];
    zone.touch[k] = 0;
  }
  if (!allowed_ || instructions.empty()) return TT_Err_Ok;
  FaceHinting& h = face_.hinting;
  InstanceHinting& ih = instance_.hinting;
  TT_Error e = Decode(instructions, TT_Hint_Program_Glyph, &h.glyph);
  if (e != TT_Err_Ok) return e;

  Exec& x = h.exec;
  // The glyph works on copies: what one glyph writes into the CVT or the
  // storage area must not change how the next one is hinted.
  std::copy(ih.cvt.begin(), ih.cvt.end(), h.cvt.begin());
  std::copy(ih.storage.begin(), ih.storage.end(), h.work_storage.begin());
  x.cvt = h.cvt.data();
  x.cvt_size = static_cast<uint32_t>(ih.cvt.size());
  x.storage = h.work_storage.data();
  x.functions = ih.functions.data();
  x.idefs = ih.idefs.data();
  x.n_idefs = &ih.n_idefs;
  x.gs = ih.glyph_state;
  x.trace = h.trace;
  x.trace_data = h.trace_data;
  x.glyph_index = glyph_index_;
  SetSizing(x, instance_);
  ResetTwilight(h, &ih);
  Zone& z = x.zones[1];
  z.org = zone.org.data() + first;
  z.cur = zone.cur.data() + first;
  z.tags = zone.tags.data() + first;
  z.touch = zone.touch.data() + first;
  z.n_points = n + kPhantomCount;
  z.ends = zone.ends.data() + first_contour;
  z.n_contours = n_contours;
  z.end_base = first;
  z.n_phantoms = kPhantomCount;
  z.twilight = false;
  x.executed = 0;
  e = Run(x, h.glyph);
  executed_ += x.executed;
  scan_control_ = x.gs.scan_control;
  scan_type_ = x.gs.scan_type;
  return e;
}

}  // namespace glyphcore::hint
