#include "tables/tables.h"

namespace glyphcore::tables {

// 'hmtx' and 'vmtx' share this layout.
TT_Error LongMetrics::Init(Span table, uint16_t num_long) {
  if (num_long == 0 || !table.Contains(0, size_t{num_long} * 4)) return TT_Err_Damaged_Table;
  table_ = table;
  num_long_ = num_long;
  return TT_Err_Ok;
}

bool LongMetrics::Get(uint32_t glyph, uint16_t* advance, int16_t* bearing) const {
  if (num_long_ == 0) return false;
  Reader r(table_);
  if (glyph < num_long_) {
    *advance = r.U16At(size_t{glyph} * 4);
    *bearing = static_cast<int16_t>(r.U16At(size_t{glyph} * 4 + 2));
  } else {
    // Glyphs past the long pairs repeat the last advance.
    *advance = r.U16At(size_t{num_long_ - 1} * 4);
    *bearing = static_cast<int16_t>(r.U16At(size_t{num_long_} * 4 + size_t{glyph - num_long_} * 2));
  }
  return r.ok();
}

}  // namespace glyphcore::tables
