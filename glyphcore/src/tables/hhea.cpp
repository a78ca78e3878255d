/*
 * Fills TT_Horizontal_Header from the 36-byte 'hhea' layout in field order, skipping 8 reserved
 * bytes; a shorter table shows only in the final reader check and returns TT_Err_Damaged_Table.
 */
#include "tables/tables.h"

namespace glyphcore::tables {

TT_Error ParseHhea(Span table, TT_Horizontal_Header* h) {
  Reader r(table);
  h->version = r.Fixed();
  h->ascender = r.I16();
  h->descender = r.I16();
  h->line_gap = r.I16();
  h->advance_width_max = r.U16();
  h->min_left_side_bearing = r.I16();
  h->min_right_side_bearing = r.I16();
  h->x_max_extent = r.I16();
  h->caret_slope_rise = r.I16();
  h->caret_slope_run = r.I16();
  h->caret_offset = r.I16();
  r.Skip(8);  // reserved
  h->metric_data_format = r.I16();
  h->number_of_hmetrics = r.U16();
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Table;
}

}  // namespace glyphcore::tables
