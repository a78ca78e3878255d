// Parsers of the fixed-layout tables, one file each. Each checks the
// table's fixed header when the table is first used (see reader.h) and
// fills a record; arrays are left in place and checked when indexed.
#pragma once

#include <glyphcore/glyphcore.h>

#include "reader.h"

namespace glyphcore::tables {

// 'head'. units_per_em 0 is refused as damaged: every scale divides by it.
TT_Error ParseHead(Span table, TT_Header* head);

struct Maxp {
  uint16_t num_glyphs = 0;
  uint16_t max_points = 0;
  uint16_t max_contours = 0;
  uint16_t max_composite_points = 0;
  uint16_t max_composite_contours = 0;
  uint16_t max_zones = 0;
  uint16_t max_twilight_points = 0;
  uint16_t max_storage = 0;
  uint16_t max_function_defs = 0;
  uint16_t max_instruction_defs = 0;
  uint16_t max_stack_elements = 0;
  uint16_t max_size_of_instructions = 0;
  uint16_t max_component_elements = 0;
  uint16_t max_component_depth = 0;
};
TT_Error ParseMaxp(Span table, Maxp* maxp);

// 'hhea' and 'vhea' share a layout.
TT_Error ParseHhea(Span table, TT_Horizontal_Header* hhea);
TT_Error ParseVhea(Span table, TT_Vertical_Header* vhea);

// 'OS/2' of any version; fields the table is too short for stay 0.
TT_Error ParseOs2(Span table, TT_OS2* os2);
// The 'post' header only; glyph names belong to the names extension.
TT_Error ParsePost(Span table, TT_Postscript* post);

// 'hmtx' or 'vmtx': num_long pairs of (advance, side bearing), then side
// bearings alone for the remaining glyphs.
class LongMetrics {
 public:
  LongMetrics() = default;
  // Checks the counts: at least one long pair, and the pairs must fit.
  TT_Error Init(Span table, uint16_t num_long);
  // False when the glyph's entry lies outside the table.
  bool Get(uint32_t glyph, uint16_t* advance, int16_t* bearing) const;

 private:
  Span table_;
  uint32_t num_long_ = 0;
};

// 'loca': where each glyph lies in 'glyf'.
class Loca {
 public:
  Loca() = default;
  TT_Error Init(Span table, int16_t index_to_loc_format);
  // The glyph's range in 'glyf' of glyf_size bytes. A range past the end
  // of 'glyf', or one that ends before it starts, is a damaged table.
  TT_Error Get(uint32_t glyph, uint32_t glyf_size, uint32_t* start, uint32_t* end) const;

 private:
  Span table_;
  bool long_format_ = false;
};

}  // namespace glyphcore::tables
