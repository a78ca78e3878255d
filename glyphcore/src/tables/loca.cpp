/*
 * Maps a glyph id to its byte range in 'glyf': Init picks 16-bit entries for format 0 and 32-bit
 * for 1, and Get reads the glyph's entry and the next, since each glyph ends where the following
 * one starts.
 */
#include "tables/tables.h"

namespace glyphcore::tables {

TT_Error Loca::Init(Span table, int16_t index_to_loc_format) {
  if (index_to_loc_format != 0 && index_to_loc_format != 1) return TT_Err_Damaged_Table;
  table_ = table;
  long_format_ = index_to_loc_format == 1;
  return TT_Err_Ok;
}

TT_Error Loca::Get(uint32_t glyph, uint32_t glyf_size, uint32_t* start, uint32_t* end) const {
  Reader r(table_);
  if (long_format_) {
    *start = r.U32At(size_t{glyph} * 4);
    *end = r.U32At(size_t{glyph} * 4 + 4);
  } else {
    // The short form stores offsets divided by two.
    *start = uint32_t{r.U16At(size_t{glyph} * 2)} * 2;
    *end = uint32_t{r.U16At(size_t{glyph} * 2 + 2)} * 2;
  }
  // Equal offsets pass as an empty glyph; a glyph id whose entries lie past the table fails the
  // reader check.
  if (!r.ok() || *start > *end || *end > glyf_size) return TT_Err_Damaged_Table;
  return TT_Err_Ok;
}

}  // namespace glyphcore::tables
