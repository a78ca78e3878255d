// The engine side of rendering: the glyph's outline record feeds the scan
// converter, origins and line order reach the target, the palette is used.
// (The scan converter's own rules are tested beside it.)
#include "test_util.h"

using namespace glyphcore_test;

namespace {

// Each test starts from glyph 2 of simple.ttf loaded at 10 pixels per em.
class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Open(Fixture("simple.ttf"));
    SetPpem(10);  // the square covers pixels 1..5 across, 0..4 up
    ASSERT_EQ(TT_Load_Glyph(instance, glyph, 2, 1), TT_Err_Ok);
  }
};

// Rows of an 8 x 8 raster, top row first, whatever the line order.
std::vector<std::string> Picture(const RasterTarget& t, bool gray) {
  std::vector<std::string> rows;
  // Starts at the top row, y = rows - 1, so the picture lists the top row first.
  for (int y = t.rows - 1; y >= 0; --y) {  // y counts up from the bottom line
    // Direction 1 keeps the bottom line first in memory, and direction 0 keeps the top line first.
    int line = t.direction == 1 ? y : t.rows - 1 - y;
    const uint8_t* p = static_cast<const uint8_t*>(t.bits) + line * t.pitch;
    std::string row;
    for (int x = 0; x < t.width; ++x)
      row += gray ? static_cast<char>(p[x] < 10 ? '0' + p[x] : p[x] == 31 ? '#' : '?')
                  : ((p[x >> 3] & (0x80 >> (x & 7))) ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// Both directions must give the same picture, so the line order must reach the target.
TEST_F(RenderTest, OriginAndLineOrder) {
  const std::vector<std::string> expected = {
      "........",
      "........",
      "........",
      ".#####..",
      ".#####..",
      ".#####..",
      ".#####..",
      ".#####..",
  };
  for (int direction : {0, 1}) {
    uint8_t bits[8] = {};
    RasterTarget t{8, 1, 8, direction, bits, sizeof bits};
    ASSERT_EQ(TT_Get_Glyph_Bitmap(glyph, &t, 0, 0), TT_Err_Ok);
    EXPECT_EQ(Picture(t, false), expected) << "direction " << direction;
  }
  // The origin moved by (2, 3) pixels.
  uint8_t bits[8] = {};
  RasterTarget t{8, 1, 8, 1, bits, sizeof bits};
  ASSERT_EQ(TT_Get_Glyph_Bitmap(glyph, &t, 128, 192), TT_Err_Ok);
  EXPECT_EQ(Picture(t, false), (std::vector<std::string>{
                                   "...#####",
                                   "...#####",
                                   "...#####",
                                   "...#####",
                                   "...#####",
                                   "........",
                                   "........",
                                   "........",
                               }));
}

TEST_F(RenderTest, EditsThroughTheOutlineRecordChangeThePicture) {
  TT_Outline o;
  // The record is lent, so the transform and translation below change the glyph's own points,
  // which the render then uses.
  ASSERT_EQ(TT_Get_Glyph_Outline(glyph, &o), TT_Err_Ok);
  // 32768 is 0.5 in 16.16.
  const TT_Matrix half{32768, 0, 0, 32768};
  ASSERT_EQ(TT_Transform_Outline(&o, &half), TT_Err_Ok);  // pixels 0.5..3 by 0..2.5
  ASSERT_EQ(TT_Translate_Outline(&o, 40, 72), TT_Err_Ok);  // pixels 1.125..3.625, both ways
  uint8_t bits[8] = {};
  RasterTarget t{8, 1, 8, 1, bits, sizeof bits};
  ASSERT_EQ(TT_Get_Glyph_Bitmap(glyph, &t, 0, 0), TT_Err_Ok);
  EXPECT_EQ(Picture(t, false), (std::vector<std::string>{
                                   "........",
                                   "........",
                                   "........",
                                   "........",
                                   ".###....",
                                   ".###....",
                                   ".###....",
                                   "........",
                               }));
}

TEST_F(RenderTest, PixmapWritesThePaletteAndLeavesOtherPixels) {
  const uint8_t palette[5] = {0, 23, 27, 29, 31};
  ASSERT_EQ(TT_Set_Raster_Gray_Palette(engine, palette), TT_Err_Ok);
  uint8_t bits[64];
  // The buffer is filled with 7, a value not in the palette, so untouched pixels stay visible as 7
  // rather than palette entry 0.
  std::fill(std::begin(bits), std::end(bits), 7);
  // 8 rows of 8 one-byte pixels, stored bottom line first.
  RasterTarget t{8, 8, 8, 1, bits, sizeof bits};
  ASSERT_EQ(TT_Get_Glyph_Pixmap(glyph, &t, 0, 0), TT_Err_Ok);
  EXPECT_EQ(Picture(t, true), (std::vector<std::string>{
                                  "77777777",
                                  "77777777",
                                  "77777777",
                                  "7#####77",
                                  "7#####77",
                                  "7#####77",
                                  "7#####77",
                                  "7#####77",
                              }));
}
