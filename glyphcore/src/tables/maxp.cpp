#include "tables/tables.h"

namespace glyphcore::tables {

TT_Error ParseMaxp(Span table, Maxp* m) {
  Reader r(table);
  uint32_t version = r.U32();
  m->num_glyphs = r.U16();
  if (!r.ok()) return TT_Err_Damaged_Table;
  *m = Maxp{m->num_glyphs};
  // Version 0.5 carries only the glyph count; the limits below are hints
  // for sizing, never trusted for bounds.
  if (version < 0x00010000 || r.remaining() < 26) return TT_Err_Ok;
  m->max_points = r.U16();
  m->max_contours = r.U16();
  m->max_composite_points = r.U16();
  m->max_composite_contours = r.U16();
  m->max_zones = r.U16();
  m->max_twilight_points = r.U16();
  m->max_storage = r.U16();
  m->max_function_defs = r.U16();
  m->max_instruction_defs = r.U16();
  m->max_stack_elements = r.U16();
  m->max_size_of_instructions = r.U16();
  m->max_component_elements = r.U16();
  m->max_component_depth = r.U16();
  return TT_Err_Ok;
}

}  // namespace glyphcore::tables
