/*
 * Fills TT_Header from the 54-byte 'head' layout in field order, skipping the two 8-byte
 * timestamps; the reader is checked once at the end, so a shorter table returns
 * TT_Err_Damaged_Table.
 */
#include "tables/tables.h"

namespace glyphcore::tables {

TT_Error ParseHead(Span table, TT_Header* head) {
  Reader r(table);
  head->table_version = r.Fixed();
  head->font_revision = r.Fixed();
  head->checksum_adjust = r.U32();
  head->magic_number = r.U32();
  head->flags = r.U16();
  head->units_per_em = r.U16();
  r.Skip(16);  // created, modified
  head->xMin = r.I16();
  head->yMin = r.I16();
  head->xMax = r.I16();
  head->yMax = r.I16();
  head->mac_style = r.U16();
  head->lowest_rec_ppem = r.U16();
  head->font_direction = r.I16();
  head->index_to_loc_format = r.I16();
  head->glyph_data_format = r.I16();
  if (!r.ok() || head->units_per_em == 0) return TT_Err_Damaged_Table;
  return TT_Err_Ok;
}

}  // namespace glyphcore::tables
