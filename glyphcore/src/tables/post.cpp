/*
 * Reads the 32-byte 'post' header in order; present, like the result, depends only on whether
 * every field fit.
 */
#include "tables/tables.h"

namespace glyphcore::tables {

TT_Error ParsePost(Span table, TT_Postscript* p) {
  Reader r(table);
  p->format_type = r.Fixed();
  p->italic_angle = r.Fixed();
  p->underline_position = r.I16();
  p->underline_thickness = r.I16();
  p->is_fixed_pitch = r.U32();
  p->min_mem_type42 = r.U32();
  p->max_mem_type42 = r.U32();
  p->min_mem_type1 = r.U32();
  p->max_mem_type1 = r.U32();
  p->present = r.ok();
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Table;
}

}  // namespace glyphcore::tables
