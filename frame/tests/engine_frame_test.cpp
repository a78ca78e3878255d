// The frame drawing through the real engine: a DejaVu Sans "A" opened by the
// font-name rule and drawn into both Surfaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/frame.h"
#include "run_program.h"

namespace {

const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans";

class EngineFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileExists(std::string(DejaVu) + ".ttf")) GTEST_SKIP() << "needs DejaVu Sans";
    static const std::string dir = MakeTempDirectory("engine-frame");
    setenv("QUILLMARK_SCREEN", ("snapshot:" + dir).c_str(), 1);
    ASSERT_EQ(TT_Init_Quillmark(&engine_), 0);
    const FontOpenRule rule = {"Could not find/open %s.\n", "Error while opening %s, code = 0x%x.\n", 0};
    OpenFontFace(engine_, DejaVu, &face_, rule);  // no extension: ".ttf" is tried first
    EXPECT_EQ(std::string(FontFileName), std::string(DejaVu) + ".ttf");
    ASSERT_EQ(TT_New_Glyph(face_, &glyph_), 0);
    ASSERT_EQ(TT_New_Instance(face_, &instance_), 0);
    ASSERT_EQ(TT_Set_Instance_Resolutions(instance_, 96, 96), 0);
    ASSERT_EQ(TT_Set_Instance_CharSize(instance_, 24 * 64), 0);
    ASSERT_EQ(TT_Get_Instance_Metrics(instance_, &metrics_), 0);
    TT_Face_Properties properties;
    ASSERT_EQ(TT_Get_Face_Properties(face_, &properties), 0);
    TT_CharMap map = {0};
    for (TT_UShort i = 0; i < properties.num_charmaps; ++i) {
      TT_UShort platform = 0, encoding = 0;
      if (TT_Get_CharMap_ID(face_, i, &platform, &encoding) == 0 && platform == 3 && encoding == 1) {
        ASSERT_EQ(TT_Get_CharMap(face_, i, &map), 0);
        break;
      }
    }
    const TT_UShort index = TT_Char_Index(map, 'A');
    ASSERT_NE(index, 0);
    ASSERT_EQ(TT_Load_Glyph(instance_, glyph_, index, TTLOAD_DEFAULT), 0);
    ASSERT_EQ(TT_Get_Glyph_Metrics(glyph_, &glyphMetrics_), 0);
  }
  void TearDown() override {
    LeaveGraphicsMode();
    TT_Done_Quillmark(engine_);
  }

  // Pixels of the Surface (x from the left, y from the bottom) that are set,
  // and whether all of them lie in the glyph's snapped box drawn at (x, y).
  int CountInk(bool gray, int x, int y, bool* inBox) {
    const int left = x + (glyphMetrics_.bbox.xMin & -64) / 64, right = x + ((glyphMetrics_.bbox.xMax + 63) & -64) / 64;
    const int bottom = y + (glyphMetrics_.bbox.yMin & -64) / 64, top = y + ((glyphMetrics_.bbox.yMax + 63) & -64) / 64;
    int count = 0;
    *inBox = true;
    const auto* bits = static_cast<const uint8_t*>(Surface.bits);
    for (int line = 0; line < Surface.rows; ++line)
      for (int column = 0; column < Surface.width; ++column) {
        const uint8_t* p = bits + line * Surface.pitch;
        const bool ink = gray ? p[column] != 0 : ((p[column >> 3] >> (7 - (column & 7))) & 1) != 0;
        if (!ink) continue;
        ++count;
        if (gray) {
          EXPECT_LE(p[column], 4) << column << "," << line;
        }
        if (column < left || column > right || line < bottom || line > top) *inBox = false;
      }
    return count;
  }

  TT_Engine engine_ = {0};
  TT_Face face_ = {0};
  TT_Glyph glyph_ = {0};
  TT_Instance instance_ = {0};
  TT_Instance_Metrics metrics_ = {};
  TT_Glyph_Metrics glyphMetrics_ = {};
};

TEST_F(EngineFrame, GrayGlyphMergesAsLevelsInsideItsBox) {
  ASSERT_EQ(EnterGraphicsMode(Gray), 1);
  ASSERT_EQ(AllocSurface(1), 0);
  TT_Set_Raster_Gray_Palette(engine_, EngineGrayLevels);
  ASSERT_EQ(AllocGlyphPixmap(metrics_.x_ppem, metrics_.y_ppem), 0);
  ASSERT_EQ(DrawGlyph(1, glyph_, 100, 50), 0);
  bool inBox = false;
  const int once = CountInk(true, 100, 50, &inBox);
  EXPECT_GT(once, 40);  // a 24-point "A" at 96 dpi is about 22 pixels high
  EXPECT_TRUE(inBox);
  // Drawn again on top, full pixels stay full and no level passes 4.
  ASSERT_EQ(DrawGlyph(1, glyph_, 100, 50), 0);
  EXPECT_EQ(CountInk(true, 100, 50, &inBox), once);
  // Half off the left edge: only what lies on the Surface is drawn.
  ClearSurface();
  ASSERT_EQ(DrawGlyph(1, glyph_, -5, 50), 0);
  EXPECT_GT(CountInk(true, -5, 50, &inBox), 0);
  EXPECT_LT(CountInk(true, -5, 50, &inBox), once);
}

TEST_F(EngineFrame, MonoGlyphSetsBitsInsideItsBox) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  ASSERT_EQ(AllocSurface(0), 0);
  ASSERT_EQ(DrawGlyph(0, glyph_, 300, 200), 0);
  bool inBox = false;
  EXPECT_GT(CountInk(false, 300, 200, &inBox), 40);
  EXPECT_TRUE(inBox);
}

}  // namespace
