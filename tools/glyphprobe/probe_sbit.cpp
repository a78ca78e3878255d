// glyphprobe sbit: the strikes of a font's embedded bitmaps, or one glyph's
// bitmap at a size.
#include <cstdio>

#include "probe.h"

namespace probe {

namespace {

// An instance at exactly x by y pixels per em: 72 points at x and y dpi.
TT_Instance InstanceAt(const Font& f, long x_ppem, long y_ppem) {
  TT_Instance instance{};
  TT_Error e = TT_New_Instance(f.face, &instance);
  if (e == TT_Err_Ok)
    e = TT_Set_Instance_Resolutions(instance, static_cast<TT_UShort>(x_ppem), static_cast<TT_UShort>(y_ppem));
  if (e == TT_Err_Ok) e = TT_Set_Instance_CharSize(instance, 72 * 64);
  if (e != TT_Err_Ok)
    Fail("cannot use " + std::to_string(x_ppem) + " by " + std::to_string(y_ppem) +
         " pixels per em: " + TT_Error_String(e) + " (" + Hex(e) + ")");
  return instance;
}

// Each strike with the number of glyphs it has a bitmap for, as loading
// them finds.
int Strikes(const Font& f, TT_SBit_Image* image) {
  TT_EBLC table{};
  // The result is not checked; a zeroed table with no strikes prints "strikes": [].
  TT_Get_Face_Bitmaps(f.face, &table);
  std::printf("{\"strikes\": [");
  for (uint32_t i = 0; i < table.num_strikes; ++i) {
    const TT_SBit_Strike& s = table.strikes[i];
    long glyphs = 0;
    // A strike with a zero size is not loaded and is reported with 0 glyphs.
    if (s.x_ppem != 0 && s.y_ppem != 0) {
      TT_Instance instance = InstanceAt(f, s.x_ppem, s.y_ppem);
      // The count is found by trying every glyph index of the font in one instance per strike; the
      // instance is released before the next strike.
      for (long g = 0; g < f.props.num_glyphs; ++g)
        if (TT_Load_Glyph_Bitmap(f.face, instance, static_cast<TT_UShort>(g), image) == TT_Err_Ok) ++glyphs;
      TT_Done_Instance(instance);
    }
    std::printf("%s{\"ppem_x\": %u, \"ppem_y\": %u, \"bit_depth\": %u, \"glyphs\": %ld}", i ? ", " : "", s.x_ppem,
                s.y_ppem, s.bit_depth, glyphs);
  }
  std::printf("]}\n");
  return 0;
}

int Bitmap(const Font& f, const Options& o, TT_SBit_Image* image) {
  const long glyph = Number(o.operands[1], 0, 0xFFFF, "glyph index");
  TT_Instance instance = InstanceAt(f, o.ppem, o.ppem);
  const TT_Error e = TT_Load_Glyph_Bitmap(f.face, instance, static_cast<TT_UShort>(glyph), image);
  const RasterTarget& map = image->map;
  std::printf("{\"error\": %d, \"metrics\": [", e);
  // The 14 metric values are printed as consecutive int32 words starting at bbox.xMin, in the
  // order of the metrics structure.
  const int32_t* words = &image->metrics.bbox.xMin;
  for (int i = 0; i < 14; ++i) std::printf("%s%d", i ? ", " : "", words[i]);
  std::printf("], \"width\": %d, \"rows\": %d, \"pixels\": [", map.width, map.rows);
  const auto* bits = static_cast<const uint8_t*>(map.bits);
  for (int32_t y = 0; y < map.rows; ++y) {
    std::string line;
    // Rows are pitch bytes apart, and each pixel is one bit with the highest bit first: x = 9
    // reads byte 1 with mask 0x40.
    const uint8_t* row = bits + static_cast<size_t>(y) * map.pitch;
    for (int32_t x = 0; x < map.width; ++x) line += (row[x >> 3] & (0x80 >> (x & 7))) ? '#' : '.';
    std::printf("%s\"%s\"", y ? ", " : "", line.c_str());
  }
  std::printf("]}\n");
  return 0;
}

}  // namespace

int SBit(const Options& o) {
  // -s selects the mode: without it there is one operand and strikes are listed; with it there is
  // a font and a glyph index.
  if (o.ppem == 0 ? o.operands.size() != 1 : o.operands.size() != 2)
    Usage("sbit takes a font, or -s P, a font and a glyph index");
  Font f = OpenFont(o.operands[0], o.collection_index);
  TT_Init_SBit_Extension(f.engine);
  TT_SBit_Image* image = nullptr;
  const TT_Error e = TT_New_SBit_Image(&image);
  if (e != TT_Err_Ok) Fail(std::string("cannot make a bitmap image: ") + TT_Error_String(e));
  // Both modes fill the same image, which is released before the engine is shut down.
  const int status = o.ppem == 0 ? Strikes(f, image) : Bitmap(f, o, image);
  TT_Done_SBit_Image(image);
  TT_Done_Quillmark(f.engine);
  return status;
}

}  // namespace probe
