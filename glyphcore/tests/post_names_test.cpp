// PostScript glyph names: 'post' formats 1, 2, 2.5 and 3, and names that
// lie outside the table.
#include "test_util.h"

using namespace glyphcore_test;

namespace {

// Each test runs with the PostScript names extension initialised on the engine.
class PostNamesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(TT_Init_Post_Extension(engine), TT_Err_Ok);
  }
};

struct NameCase {
  int glyph;
  TT_Error error;
  const char* name;
};

struct FontCase {
  std::string path;
  TT_Fixed format;
  int named;  // glyphs the table names
  std::vector<NameCase> names;
};

TEST_F(PostNamesTest, EveryFormat) {
  // Formats are in 16.16, with 2.5 written 0x00025000. A glyph within the font's glyph count but
  // past the names the table covers gives TT_Err_No_PS_Name, and a glyph past the glyph count
  // gives TT_Err_Invalid_Glyph_Index.
  const FontCase fonts[] = {
      {Fixture("post1.ttf"), 0x00010000, 258,
       {{0, TT_Err_Ok, ".notdef"}, {36, TT_Err_Ok, "A"}, {257, TT_Err_Ok, "dcroat"},
        {258, TT_Err_No_PS_Name, ""}, {259, TT_Err_No_PS_Name, ""}, {260, TT_Err_Invalid_Glyph_Index, ""}}},
      {Fixture("sbit.ttf"), 0x00020000, 24,
       {{0, TT_Err_Ok, ".notdef"}, {1, TT_Err_Ok, "space"}, {2, TT_Err_Ok, "A"}, {4, TT_Err_Ok, "sb04"},
        {23, TT_Err_Ok, "sb23"}, {24, TT_Err_Invalid_Glyph_Index, ""}}},
      {Fixture("post25.ttf"), 0x00025000, 6,
       {{0, TT_Err_Ok, ".notdef"}, {1, TT_Err_Ok, "A"}, {3, TT_Err_Ok, "space"},
        {4, TT_Err_Damaged_PS_Name, ""}, {5, TT_Err_Ok, "cent"}}},
      {Fixture("post3.ttf"), 0x00030000, 0, {{0, TT_Err_No_PS_Name, ""}, {3, TT_Err_No_PS_Name, ""}}},
      // Names past the strings, and a string that runs past the table.
      {Fixture("damaged/post_names.ttf"), 0x00020000, 5,
       {{1, TT_Err_Ok, "alpha"}, {2, TT_Err_Damaged_PS_Name, ""}, {3, TT_Err_Damaged_PS_Name, ""},
        {4, TT_Err_Ok, "space"}, {5, TT_Err_No_PS_Name, ""}}},
      {kDejaVu, 0x00020000, 6253,
       {{3, TT_Err_Ok, "space"}, {36, TT_Err_Ok, "A"}, {300, TT_Err_Ok, "Umacron"}}},
  };
  for (const FontCase& f : fonts) {
    SCOPED_TRACE(f.path);
    ASSERT_EQ(TT_Open_Face(engine, f.path.c_str(), &face), TT_Err_Ok);
    TT_Post post{};
    ASSERT_EQ(TT_Load_PS_Names(face, &post), TT_Err_Ok);
    EXPECT_TRUE(post.loaded);
    EXPECT_EQ(post.format, f.format);
    EXPECT_EQ(post.num_glyphs, f.named);
    for (const NameCase& c : f.names) {
      const char* name = nullptr;
      EXPECT_EQ(TT_Get_PS_Name(face, static_cast<TT_UShort>(c.glyph), &name), c.error) << c.glyph;
      // Every lookup, failed ones included, must set name to a usable string; a failure gives the
      // empty string.
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name, c.name) << c.glyph;
    }
    // Each face is closed before the next font opens into the same handle.
    TT_Close_Face(face);
  }
}

// Names can be fetched without calling TT_Load_PS_Names, and a returned pointer still holds its
// name after later lookups.
TEST_F(PostNamesTest, NamesWithoutLoadingFirstAndStayValid) {
  ASSERT_EQ(TT_Open_Face(engine, Fixture("sbit.ttf").c_str(), &face), TT_Err_Ok);
  const char* first = nullptr;
  ASSERT_EQ(TT_Get_PS_Name(face, 5, &first), TT_Err_Ok);
  const char* other = nullptr;
  for (TT_UShort g = 0; g < 24; ++g) ASSERT_EQ(TT_Get_PS_Name(face, g, &other), TT_Err_Ok);
  EXPECT_STREQ(first, "sb05");
  EXPECT_EQ(TT_Get_PS_Name(face, 0, nullptr), TT_Err_Invalid_Argument);
  const char* name = nullptr;
  EXPECT_EQ(TT_Get_PS_Name(TT_Face{}, 0, &name), TT_Err_Invalid_Handle);
  // Even a lookup through an invalid face handle leaves an empty string, not a null pointer.
  EXPECT_STREQ(name, "");
}

}  // namespace
