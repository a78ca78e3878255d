// Sizes: pixels per em, scales, and sizes that must be refused.
#include "test_util.h"

using namespace glyphcore_test;

class InstanceTest : public EngineTest {};

TEST_F(InstanceTest, DefaultsTo96Dpi) {
  Open(kDejaVu);
  TT_Instance_Metrics m;
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 400 * 64), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Instance_Metrics(instance, &m), TT_Err_Ok);
  EXPECT_EQ(m.x_resolution, 96);
  EXPECT_EQ(m.x_ppem, 533);
  EXPECT_EQ(m.y_ppem, 533);
  // 533 * 64 / 2048 in 16.16
  EXPECT_EQ(m.x_scale, 1091584);
}

TEST_F(InstanceTest, ResolutionsPerAxis) {
  Open(Fixture("simple.ttf"));
  TT_Instance_Metrics m;
  ASSERT_EQ(TT_Set_Instance_Resolutions(instance, 72, 144), TT_Err_Ok);
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 12 * 64), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Instance_Metrics(instance, &m), TT_Err_Ok);
  EXPECT_EQ(m.x_ppem, 12);
  EXPECT_EQ(m.y_ppem, 24);
  EXPECT_EQ(m.x_scale, 12 * 64 * 65536 / 1000 + 1);  // rounded
  EXPECT_EQ(m.pointsize, 12 * 64);
}

TEST_F(InstanceTest, RefusedSizesKeepThePreviousOne) {
  Open(Fixture("simple.ttf"));
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 10 * 64), TT_Err_Ok);
  struct {
    TT_F26Dot6 size;
    TT_Error error;
  } cases[] = {
      {0, TT_Err_Invalid_Size},
      {-64, TT_Err_Invalid_Size},
      {20, TT_Err_Invalid_Size},            // 0.3 points at 96 dpi: 0 pixels per em
      {0x7FFFFFFF, TT_Err_Invalid_Size},    // far beyond 16-bit pixels per em
      {60000 * 64, TT_Err_Invalid_Size},
      {1 * 64, TT_Err_Ok},
  };
  for (const auto& c : cases) {
    TT_Instance_Metrics before, after;
    TT_Get_Instance_Metrics(instance, &before);
    EXPECT_EQ(TT_Set_Instance_CharSize(instance, c.size), c.error) << c.size;
    TT_Get_Instance_Metrics(instance, &after);
    if (c.error != TT_Err_Ok) {
      EXPECT_EQ(before.x_ppem, after.x_ppem);
    }
  }
  EXPECT_EQ(TT_Set_Instance_Resolutions(instance, 0, 96), TT_Err_Invalid_Argument);
}

// 3 dpi is a resolution like any other, though the 10 points the instance
// holds make no pixel at it: the size set next decides.
TEST_F(InstanceTest, LowResolutionIsTakenBeforeTheSize) {
  Open(Fixture("simple.ttf"));
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 10 * 64), TT_Err_Ok);
  ASSERT_EQ(TT_Set_Instance_Resolutions(instance, 3, 3), TT_Err_Ok);
  TT_Instance_Metrics m;
  ASSERT_EQ(TT_Get_Instance_Metrics(instance, &m), TT_Err_Ok);
  EXPECT_EQ(m.x_resolution, 3);
  EXPECT_EQ(m.x_ppem, 0);
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 1), TT_Err_Invalid_Size);
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 0), TT_Err_Ok);  // font units need no size
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 96 * 64), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Instance_Metrics(instance, &m), TT_Err_Ok);
  EXPECT_EQ(m.x_ppem, 4);
  EXPECT_EQ(TT_Load_Glyph(instance, glyph, 2, 3), TT_Err_Ok);
}

TEST_F(InstanceTest, ScaleMustFit16Dot16) {
  // A tiny units-per-em at many pixels per em: the scale would overflow.
  std::vector<uint8_t> font = ReadFile(Fixture("simple.ttf"));
  PutU16(font, TableOffset(font, "head") + 18, 16);  // units per em
  TT_Face f;
  ASSERT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), TT_Err_Ok);
  TT_Instance i;
  ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
  ASSERT_EQ(TT_Set_Instance_Resolutions(i, 72, 72), TT_Err_Ok);
  EXPECT_EQ(TT_Set_Instance_CharSize(i, 8191 * 64), TT_Err_Ok);
  EXPECT_EQ(TT_Set_Instance_CharSize(i, 8192 * 64), TT_Err_Invalid_Size);
}
