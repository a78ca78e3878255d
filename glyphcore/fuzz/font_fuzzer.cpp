// Opens arbitrary bytes as a font (and as a collection's second font) and
// drives every part of the engine a viewer uses: properties, character
// maps, loading at two sizes with and without hinting (the font's 'fpgm',
// 'prep' and glyph programs run, upright and rotated, traced), metrics,
// outline calls and rendering in both modes.
#include <glyphcore/glyphcore.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every glyph is loaded and drawn; but a few bytes can describe 65535 glyphs
// that all share one large outline, so the work per input is bounded by the
// points drawn rather than by the glyph count.
constexpr uint32_t kPointsPerInput = 200000;
// Likewise every glyph program may spend the interpreter's whole budget;
// the instructions run count against the input's work too.
constexpr uint64_t kInstructionsPerInput = 5000000;
constexpr int32_t kTargetSize = 48;

void RenderBoth(TT_Engine engine, TT_Glyph glyph) {
  TT_Glyph_Metrics m;
  if (TT_Get_Glyph_Metrics(glyph, &m) != TT_Err_Ok) return;
  static uint8_t gray[kTargetSize * kTargetSize];
  static uint8_t mono[kTargetSize * kTargetSize / 8];
  RasterTarget g{kTargetSize, kTargetSize, kTargetSize, 1, gray, sizeof gray};
  RasterTarget b{kTargetSize, kTargetSize / 8, kTargetSize, 0, mono, sizeof mono};
  // Put the box's corner at the target's corner, as the frame does; the
  // box may be far larger than the target, or wildly placed.
  TT_F26Dot6 x = -(m.bbox.xMin & ~63), y = -(m.bbox.yMin & ~63);
  TT_Get_Glyph_Pixmap(glyph, &g, x, y);
  TT_Get_Glyph_Bitmap(glyph, &b, x, y);
  TT_Get_Glyph_Bitmap(glyph, &b, 0, 0);

  TT_Outline o;
  if (TT_Get_Glyph_Outline(glyph, &o) != TT_Err_Ok) return;
  TT_Outline copy;
  if (TT_New_Outline(o.n_points, o.n_contours, &copy) != TT_Err_Ok) return;
  if (TT_Copy_Outline(&o, &copy) == TT_Err_Ok) {
    const TT_Matrix rotate{46340, 46340, -46340, 46340};
    TT_Transform_Outline(&copy, &rotate);
    TT_Translate_Outline(&copy, 24 * 64, 24 * 64);
    TT_Get_Outline_Pixmap(engine, &copy, &g);
    TT_Get_Outline_Bitmap(engine, &copy, &b);
  }
  TT_Done_Outline(&copy);
}

void Exercise(TT_Engine engine, TT_Face face) {
  TT_Face_Properties p;
  if (TT_Get_Face_Properties(face, &p) != TT_Err_Ok) return;
  for (TT_UShort i = 0; i < p.num_charmaps && i < 16; ++i) {
    TT_UShort platform, encoding;
    TT_Get_CharMap_ID(face, i, &platform, &encoding);
    TT_CharMap map;
    if (TT_Get_CharMap(face, i, &map) != TT_Err_Ok) continue;
    for (uint32_t code = 0; code <= 0xFFFF; code += 97) TT_Char_Index(map, static_cast<TT_UShort>(code));
    TT_Char_Index(map, 0xFFFF);
  }
  TT_Instance instance;
  TT_Glyph glyph;
  if (TT_New_Instance(face, &instance) != TT_Err_Ok || TT_New_Glyph(face, &glyph) != TT_Err_Ok) return;
  const int count = std::min<int>(p.num_glyphs + 1, 0xFFFF);  // one past the end too
  uint32_t points = 0;
  uint64_t instructions = 0;
  uint64_t traced = 0;
  TT_Set_Hint_Trace(
      face, [](const TT_Hint_Step* s, void* data) { *static_cast<uint64_t*>(data) += s->opcode; }, &traced);
  for (TT_F26Dot6 size : {9 * 64, 40 * 64}) {
    if (TT_Set_Instance_CharSize(instance, size) != TT_Err_Ok) continue;
    // The larger size is drawn rotated: GETINFO and SCANCTRL see it.
    TT_Set_Instance_Transform_Flags(instance, size > 9 * 64, 0);
    for (int index = 0; index < count && points < kPointsPerInput && instructions < kInstructionsPerInput; ++index) {
      for (int flags : {1, 3}) {
        const TT_Error e = TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(index), flags);
        TT_Hint_Info info;
        if (TT_Get_Glyph_Hint_Info(glyph, &info) == TT_Err_Ok) instructions += info.executed + 1;
        if (e != TT_Err_Ok) continue;
        TT_Big_Glyph_Metrics big;
        TT_Get_Glyph_Big_Metrics(glyph, &big);
        TT_Outline o;
        if (TT_Get_Glyph_Outline(glyph, &o) == TT_Err_Ok) points += o.n_points + 1u;
        RenderBoth(engine, glyph);
      }
    }
  }
  TT_Load_Glyph(instance, glyph, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  TT_Engine engine;
  if (TT_Init_Quillmark(&engine) != TT_Err_Ok) return 0;
  for (TT_ULong index : {0u, 1u}) {
    TT_Face face;
    if (TT_Open_Memory_Face(engine, data, static_cast<TT_ULong>(size), index, &face) != TT_Err_Ok) continue;
    Exercise(engine, face);
    TT_Close_Face(face);
  }
  TT_Done_Quillmark(engine);
  return 0;
}
