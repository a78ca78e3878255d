// Glyph property words from a font's GDEF, and class definitions built for
// a font without one.
#include <gtest/gtest.h>

#include "otl_test_util.h"

namespace glyphcore_test {
namespace {

class GdefTest : public OtlTest {
 protected:
  TT_UShort Property(TT_UShort g) {
    TT_UShort p = 0xDEAD;
    EXPECT_EQ(TT_GDEF_Get_Glyph_Property(&gdef, g, &p), TT_Err_Ok);
    return p;
  }
};

TEST_F(GdefTest, PropertiesFromTheFont) {
  OpenOtl(Fixture("otl.ttf"));
  ASSERT_EQ(gdef_error, TT_Err_Ok);
  const std::pair<TT_UShort, TT_UShort> kCases[] = {
      {Glyphs("a")[0], TT_GDEF_Base_Glyph},
      {kLigFI, TT_GDEF_Ligature},
      {kAcute, TT_GDEF_Mark | 1 << 8},  // mark attachment class in the high byte
      {kGrave, TT_GDEF_Mark | 2 << 8},
      {kComponent, TT_GDEF_Component},
      {0, 0},       // .notdef is unclassified
      {60000, 0},   // past the glyphs
  };
  for (const auto& [g, property] : kCases) EXPECT_EQ(Property(g), property) << g;
  // The font's classes stand: none are built over them.
  const TT_UShort g[] = {2}, c[] = {3};
  EXPECT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 63, 1, g, c), TT_Err_GDEF_Classes_Present);
  EXPECT_EQ(Property(2), TT_GDEF_Base_Glyph);
}

TEST_F(GdefTest, DejaVuMarks) {
  OpenOtl(kDejaVu);
  EXPECT_EQ(Property(1399), TT_GDEF_Mark);  // U+064E fatha
  EXPECT_EQ(Property(1366), TT_GDEF_Base_Glyph);  // U+0628 beh
}

TEST_F(GdefTest, BuiltClassDefinition) {
  Open(Fixture("simple.ttf"));
  ASSERT_EQ(TT_Load_GDEF_Table(face, &gdef), TT_Err_Table_Missing);
  EXPECT_NE(gdef.z, 0u);  // tied to the face all the same
  EXPECT_EQ(Property(3), 0);
  const TT_UShort glyphs[] = {3, 5, 9}, classes[] = {1, 3, 2};
  ASSERT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 15, 3, glyphs, classes), TT_Err_Ok);
  EXPECT_EQ(Property(3), TT_GDEF_Base_Glyph);
  EXPECT_EQ(Property(5), TT_GDEF_Mark);
  EXPECT_EQ(Property(9), TT_GDEF_Ligature);
  EXPECT_EQ(Property(4), 0);

  // Refused, and the definition stays as it was: not ascending, a repeated
  // glyph, a glyph not below the count, missing arrays.
  const TT_UShort down[] = {5, 3}, twice[] = {3, 3}, past[] = {3, 15}, ones[] = {3, 3};
  EXPECT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 15, 2, down, ones), TT_Err_GDEF_Invalid_Class_Definition);
  EXPECT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 15, 2, twice, ones), TT_Err_GDEF_Invalid_Class_Definition);
  EXPECT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 15, 2, past, ones), TT_Err_GDEF_Invalid_Class_Definition);
  EXPECT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 15, 2, nullptr, ones), TT_Err_Invalid_Argument);
  EXPECT_EQ(Property(5), TT_GDEF_Mark);

  // A record of a closed face is refused.
  ASSERT_EQ(TT_Close_Face(face), TT_Err_Ok);
  TT_UShort p = 7;
  EXPECT_EQ(TT_GDEF_Get_Glyph_Property(&gdef, 3, &p), TT_Err_Invalid_Handle);
  EXPECT_EQ(p, 0);
  TT_GDEF never{};
  EXPECT_EQ(TT_GDEF_Get_Glyph_Property(&never, 3, &p), TT_Err_Invalid_Handle);
}

}  // namespace
}  // namespace glyphcore_test
