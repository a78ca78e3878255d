// 'cmap': the encoding records and the subtable formats 0, 2, 4, 6, 10, 12
// and 13, one file each.
//
// A subtable's span runs from its offset to the end of the 'cmap' table (the
// stated lengths are often wrong, and bounding by the table is what keeps
// reads inside it). Each format's Check looks at its fixed header and
// counts when the map is first taken; its Lookup reads the arrays through a
// Reader, so an index that points outside gives glyph 0.
#pragma once

#include <glyphcore/glyphcore.h>

#include <vector>

#include "reader.h"

namespace glyphcore::cmap {

struct EncodingRecord {
  uint16_t platform = 0;
  uint16_t encoding = 0;
  uint32_t offset = 0;
};

// The records of a 'cmap' table, in the font's order. A table cut short
// keeps the records that fit.
TT_Error ReadRecords(Span table, std::vector<EncodingRecord>* records);

class Subtable {
 public:
  // Checks the subtable's header and counts. Unknown formats give
  // TT_Err_Unsupported_CharMap_Format; a header or array that does not fit,
  // TT_Err_Damaged_Table.
  TT_Error Open(Span table, uint32_t offset);
  // The glyph for a code, 0 when the code is not mapped.
  uint32_t Lookup(uint32_t code) const;
  uint16_t format() const { return format_; }

 private:
  uint16_t format_ = 0;
  Span data_;
};

bool CheckFormat0(Span s);
uint32_t LookupFormat0(Span s, uint32_t code);
bool CheckFormat2(Span s);
uint32_t LookupFormat2(Span s, uint32_t code);
bool CheckFormat4(Span s);
uint32_t LookupFormat4(Span s, uint32_t code);
bool CheckFormat6(Span s);
uint32_t LookupFormat6(Span s, uint32_t code);
bool CheckFormat10(Span s);
uint32_t LookupFormat10(Span s, uint32_t code);
// Formats 12 and 13 share the sequential-group layout.
bool CheckFormat12(Span s);
uint32_t LookupFormat12(Span s, uint32_t code);
uint32_t LookupFormat13(Span s, uint32_t code);

}  // namespace glyphcore::cmap
