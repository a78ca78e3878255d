// Opens arbitrary bytes as a font and reads what the engine's extensions
// read: every strike with every bitmap in it, every PostScript name, and
// every kerning subtable with its pairs and classes.
#include <glyphcore/glyphcore.h>

#include <cstdint>

namespace {

// A few bytes can announce 1024 strikes of 65535 glyphs each, all sharing
// one large composite; the work per input is bounded by the pixels loaded.
constexpr int64_t kPixelsPerInput = 4'000'000;
constexpr int kLoadsPerInput = 200'000;

void Bitmaps(TT_Face face, const TT_Face_Properties& p) {
  TT_EBLC table;
  if (TT_Get_Face_Bitmaps(face, &table) != TT_Err_Ok) return;
  TT_SBit_Image* image = nullptr;
  if (TT_New_SBit_Image(&image) != TT_Err_Ok) return;
  int64_t pixels = 0;
  int loads = 0;
  for (uint32_t i = 0; i < table.num_strikes && pixels < kPixelsPerInput && loads < kLoadsPerInput; ++i) {
    const TT_SBit_Strike& s = table.strikes[i];
    for (uint32_t r = 0; r < s.num_ranges; ++r) (void)s.ranges[r];
    TT_Instance instance;
    if (TT_New_Instance(face, &instance) != TT_Err_Ok) break;
    // 72 points at x and y dpi is x by y pixels per em.
    if (s.x_ppem != 0 && s.y_ppem != 0 &&
        TT_Set_Instance_Resolutions(instance, s.x_ppem, s.y_ppem) == TT_Err_Ok &&
        TT_Set_Instance_CharSize(instance, 72 * 64) == TT_Err_Ok) {
      TT_SBit_Strike strike;
      TT_Get_SBit_Strike(face, instance, &strike);
      for (int g = 0; g <= p.num_glyphs && pixels < kPixelsPerInput && loads < kLoadsPerInput; ++g, ++loads) {
        if (TT_Load_Glyph_Bitmap(face, instance, static_cast<TT_UShort>(g), image) != TT_Err_Ok) continue;
        // Touch every byte of the image, as a viewer drawing it would.
        const auto* bits = static_cast<const uint8_t*>(image->map.bits);
        uint8_t sum = 0;
        for (int32_t b = 0; b < image->map.size; ++b) sum = static_cast<uint8_t>(sum + bits[b]);
        (void)sum;
        pixels += int64_t{image->map.width} * image->map.rows + 1;
      }
    }
    TT_Done_Instance(instance);
  }
  TT_Done_SBit_Image(image);
}

void Names(TT_Face face, const TT_Face_Properties& p) {
  TT_Post post;
  TT_Load_PS_Names(face, &post);
  for (int g = 0; g <= p.num_glyphs; ++g) {
    const char* name = nullptr;
    TT_Get_PS_Name(face, static_cast<TT_UShort>(g), &name);
    size_t length = 0;
    while (name[length] != '\0') ++length;
  }
}

void Kerning(TT_Face face) {
  TT_Kerning dir;
  if (TT_Get_Kerning_Directory(face, &dir) != TT_Err_Ok) return;
  for (TT_UShort i = 0; i <= dir.nTables; ++i) {
    if (TT_Load_Kerning_Table(face, i) != TT_Err_Ok || i >= dir.nTables) continue;
    const TT_Kern_Subtable& s = dir.tables[i];
    int32_t sum = 0;
    for (TT_UShort n = 0; n < s.kern0.nPairs; ++n) sum += s.kern0.pairs[n].value + s.kern0.pairs[n].left;
    const TT_Kern_2& k = s.kern2;
    if (k.values != nullptr) {
      // Every class pair through the formula the interface gives.
      for (TT_UShort l = 0; l < k.left_count; ++l)
        sum += k.values[k.left_class[l] * k.n_right_classes];
      for (TT_UShort r = 0; r < k.right_count; ++r)
        sum += k.values[(k.n_left_classes - 1) * k.n_right_classes + k.right_class[r]];
    }
    (void)sum;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  TT_Engine engine;
  if (TT_Init_Quillmark(&engine) != TT_Err_Ok) return 0;
  TT_Init_SBit_Extension(engine);
  TT_Init_Post_Extension(engine);
  TT_Init_Kerning_Extension(engine);
  TT_Face face;
  TT_Face_Properties p;
  if (TT_Open_Memory_Face(engine, data, static_cast<TT_ULong>(size), 0, &face) == TT_Err_Ok &&
      TT_Get_Face_Properties(face, &p) == TT_Err_Ok) {
    Bitmaps(face, p);
    Names(face, p);
    Kerning(face);
  }
  TT_Done_Quillmark(engine);
  return 0;
}
