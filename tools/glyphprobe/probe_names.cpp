// glyphprobe names: the PostScript names of glyphs, from 'post'.
#include <cstdio>

#include "probe.h"

namespace probe {

int Names(const Options& o) {
  if (o.operands.empty()) Usage("names takes a font and glyph indices");
  std::vector<long> glyphs;
  for (size_t i = 1; i < o.operands.size(); ++i) glyphs.push_back(Number(o.operands[i], 0, 0xFFFF, "glyph index"));
  Font f = OpenFont(o.operands[0], o.collection_index);
  if (glyphs.empty())
    for (long g = 0; g < f.props.num_glyphs; ++g) glyphs.push_back(g);
  TT_Init_Post_Extension(f.engine);
  TT_Post post{};
  // Without names every glyph shows null, as a viewer shows an empty name.
  TT_Load_PS_Names(f.face, &post);
  std::printf("{\"names\": [");
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const char* name = nullptr;
    const TT_Error e = TT_Get_PS_Name(f.face, static_cast<TT_UShort>(glyphs[i]), &name);
    std::printf("%s%s", i ? ", " : "", e == TT_Err_Ok ? JsonString(name).c_str() : "null");
  }
  std::printf("]}\n");
  TT_Done_Quillmark(f.engine);
  return 0;
}

}  // namespace probe
