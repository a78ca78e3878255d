// The sfnt wrapper: a collection header ("ttcf") and the table directory of
// one font.
#pragma once

#include <glyphcore/glyphcore.h>

#include <vector>

#include "reader.h"

namespace glyphcore::sfnt {

struct TableRecord {
  uint32_t tag = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  bool inside = false;  // the whole table lies inside the file
};

struct Directory {
  uint32_t num_fonts = 1;  // fonts in the file
  uint32_t sfnt_version = 0;
  std::vector<TableRecord> tables;  // in the font's order

  const TableRecord* Find(uint32_t tag) const;
};

// Reads the directory of font `index` of the file (a single font counts as
// a collection of one).
TT_Error ReadDirectory(Span file, uint32_t index, Directory* dir);

// The bytes of a table. Missing: TT_Err_Table_Missing; outside the file:
// TT_Err_Damaged_Table.
TT_Error TableBytes(Span file, const Directory& dir, uint32_t tag, Span* out);

}  // namespace glyphcore::sfnt
