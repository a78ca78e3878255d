// PostScript glyph names from 'post': format 1 (the 258 standard
// Macintosh names in their order), 2 (an index per glyph into the standard
// names, then into the font's own Pascal strings) and 2.5 (an offset per
// glyph into the standard order). Formats 3 and 4 name no glyph.
//
// The header and the per-glyph array are checked when the names are
// loaded; the font's strings are copied out then, each ended by a zero, so
// that a name handed out stays valid while the face is open. A string that
// runs past the table ends the list there.
#pragma once

#include <glyphcore/glyphcore.h>

#include <string>
#include <vector>

#include "reader.h"

namespace glyphcore::tables {

inline constexpr int kStandardNames = 258;
// The standard Macintosh glyph names, in their order.
extern const char* const kStandardGlyphNames[kStandardNames];

class PostNames {
 public:
  // TT_Err_Damaged_Table when the header or the per-glyph array does not
  // fit; any format loads.
  TT_Error Load(Span post);
  const TT_Post& info() const { return info_; }
  // TT_Err_No_PS_Name when the table gives the glyph no name;
  // TT_Err_Damaged_PS_Name when its name lies outside the table.
  TT_Error Get(uint16_t glyph, const char** name) const;

 private:
  TT_Post info_{};
  std::vector<uint16_t> index_;  // format 2
  std::vector<int8_t> offset_;   // format 2.5
  std::string pool_;             // format 2's own names, each ended by a zero
  std::vector<uint32_t> string_at_;
};

}  // namespace glyphcore::tables
