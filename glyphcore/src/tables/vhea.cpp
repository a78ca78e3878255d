/*
 * Decodes the vertical header by reading its fields in a fixed order through one Reader.
 */
#include "tables/tables.h"

namespace glyphcore::tables {

TT_Error ParseVhea(Span table, TT_Vertical_Header* v) {
  Reader r(table);
  v->version = r.Fixed();
  v->ascender = r.I16();
  v->descender = r.I16();
  v->line_gap = r.I16();
  v->advance_height_max = r.U16();
  v->min_top_side_bearing = r.I16();
  v->min_bottom_side_bearing = r.I16();
  v->y_max_extent = r.I16();
  r.Skip(6);  // caret slope rise, run, offset
  r.Skip(8);  // reserved
  r.I16();    // metric data format
  v->number_of_vmetrics = r.U16();
  // Fields are assigned even after a failed read; present and the returned code both follow the
  // reader's final state.
  v->present = r.ok();
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Table;
}

}  // namespace glyphcore::tables
