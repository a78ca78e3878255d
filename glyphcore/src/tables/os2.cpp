/*
 * Fills TT_OS2 from 'OS/2': the 68-byte core is always read, then up to three later blocks, each
 * only when enough bytes remain, the last two also gated by version.
 */
#include "tables/tables.h"

namespace glyphcore::tables {

// The table grew with its versions: 68 bytes in the oldest fonts, 78 for
// version 0, 86 for 1, 96 for 2 to 4, 100 for 5. Fields past the end of a
// short table stay 0.
TT_Error ParseOs2(Span table, TT_OS2* o) {
  *o = TT_OS2{};
  Reader r(table);
  // The core is 16 two-byte fields, 10 panose bytes, four 32-bit unicode ranges, 4 vendor bytes
  // and 3 two-byte fields, 68 in all, so the reads below cannot run short.
  if (table.size < 68) return TT_Err_Damaged_Table;
  o->version = r.U16();
  o->x_avg_char_width = r.I16();
  o->weight_class = r.U16();
  o->width_class = r.U16();
  o->fs_type = r.U16();
  o->y_subscript_x_size = r.I16();
  o->y_subscript_y_size = r.I16();
  o->y_subscript_x_offset = r.I16();
  o->y_subscript_y_offset = r.I16();
  o->y_superscript_x_size = r.I16();
  o->y_superscript_y_size = r.I16();
  o->y_superscript_x_offset = r.I16();
  o->y_superscript_y_offset = r.I16();
  o->y_strikeout_size = r.I16();
  o->y_strikeout_position = r.I16();
  o->family_class = r.I16();
  for (uint8_t& b : o->panose) b = r.U8();
  for (uint32_t& u : o->unicode_range) u = r.U32();
  for (char& c : o->vend_id) c = static_cast<char>(r.U8());
  o->fs_selection = r.U16();
  o->first_char_index = r.U16();
  o->last_char_index = r.U16();
  // Set only after the core is read, so present means at least the 68-byte part was filled.
  o->present = true;
  // No version test here: a 78-byte version 0 table gets these five fields, while a 68-byte one
  // keeps them 0.
  if (r.remaining() >= 10) {
    o->typo_ascender = r.I16();
    o->typo_descender = r.I16();
    o->typo_line_gap = r.I16();
    o->win_ascent = r.U16();
    o->win_descent = r.U16();
  }
  if (o->version >= 1 && r.remaining() >= 8) {
    o->code_page_range[0] = r.U32();
    o->code_page_range[1] = r.U32();
  }
  // This block reaches byte 96; the fields that version 5 adds after it are not read.
  if (o->version >= 2 && r.remaining() >= 10) {
    o->x_height = r.I16();
    o->cap_height = r.I16();
    o->default_char = r.U16();
    o->break_char = r.U16();
    o->max_context = r.U16();
  }
  return r.ok() ? TT_Err_Ok : TT_Err_Damaged_Table;
}

}  // namespace glyphcore::tables
