// glyphprobe gdef: the GDEF property word of each glyph named (0 for every
// glyph of a font without GDEF).
#include <cstdio>
#include <string>
#include <vector>

#include "probe.h"

namespace probe {

int Gdef(const Options& o) {
  // Glyph indices are parsed before the font is opened, so an index such as 65536 ends with the
  // usage text without the file being read.
  if (o.operands.size() < 2) Usage("gdef takes a font and at least one glyph index");
  std::vector<long> glyphs;
  for (size_t i = 1; i < o.operands.size(); ++i) glyphs.push_back(Number(o.operands[i], 0, 0xFFFF, "glyph index"));
  Font f = OpenFont(o.operands[0], o.collection_index);
  TT_GDEF gdef{};
  TT_Error e = TT_Init_GDEF_Extension(f.engine);
  if (e == TT_Err_Ok) e = TT_Load_GDEF_Table(f.face, &gdef);
  // A font without GDEF is accepted: gdef stays zero-initialised and each glyph then prints 0.
  if (e != TT_Err_Ok && e != TT_Err_Table_Missing)
    Fail(std::string("cannot load GDEF of ") + o.operands[0] + ": " + TT_Error_String(e) + " (" + Hex(e) + ")");
  std::printf("{\"properties\": [");
  for (size_t i = 0; i < glyphs.size(); ++i) {
    TT_UShort property = 0;
    // The result is not checked; property starts at 0, so any glyph this call leaves unset prints
    // 0.
    TT_GDEF_Get_Glyph_Property(&gdef, static_cast<TT_UShort>(glyphs[i]), &property);
    std::printf("%s%u", i ? ", " : "", property);
  }
  std::printf("]}\n");
  TT_Done_Quillmark(f.engine);
  return 0;
}

}  // namespace probe
