/*
 * Reads the encoding records of a character-map table and opens one subtable for lookups.
 * Subtable::Open checks the format and contents at an offset and keeps the format and data only if
 * that check passes; Lookup then dispatches on the stored format. Open clears both first, so a
 * failed open keeps nothing from an earlier one.
 */
#include "cmap/cmap.h"

namespace glyphcore::cmap {

TT_Error ReadRecords(Span table, std::vector<EncodingRecord>* records) {
  records->clear();
  Reader r(table);
  r.U16();  // version
  uint16_t count = r.U16();
  if (!r.ok()) return TT_Err_Damaged_Table;
  // The count is clamped to the records that fit, so a short table is not an error. For example,
  // 30 bytes left allow 3 of 8 bytes each.
  size_t fit = r.remaining() / 8;
  if (count > fit) count = static_cast<uint16_t>(fit);
  records->reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    EncodingRecord e;
    e.platform = r.U16();
    e.encoding = r.U16();
    e.offset = r.U32();
    records->push_back(e);
  }
  return TT_Err_Ok;
}

TT_Error Subtable::Open(Span table, uint32_t offset) {
  format_ = 0;
  data_ = {};
  Span s = table.From(offset);
  Reader r(s);
  uint16_t format = r.U16();
  if (!r.ok()) return TT_Err_Damaged_Table;
  bool ok;
  switch (format) {
    case 0: ok = CheckFormat0(s); break;
    case 2: ok = CheckFormat2(s); break;
    case 4: ok = CheckFormat4(s); break;
    case 6: ok = CheckFormat6(s); break;
    case 10: ok = CheckFormat10(s); break;
    case 12:
    // Format 13 passes the same layout check as format 12 but has its own lookup.
    case 13: ok = CheckFormat12(s); break;
    default: return TT_Err_Unsupported_CharMap_Format;
  }
  if (!ok) return TT_Err_Damaged_Table;
  format_ = format;
  data_ = s;
  return TT_Err_Ok;
}

uint32_t Subtable::Lookup(uint32_t code) const {
  switch (format_) {
    case 0: return LookupFormat0(data_, code);
    case 2: return LookupFormat2(data_, code);
    case 4: return LookupFormat4(data_, code);
    case 6: return LookupFormat6(data_, code);
    case 10: return LookupFormat10(data_, code);
    case 12: return LookupFormat12(data_, code);
    case 13: return LookupFormat13(data_, code);
    default: return 0;
  }
}

}  // namespace glyphcore::cmap
