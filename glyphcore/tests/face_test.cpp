// Opening fonts and collections, face properties, and fonts that must be
// refused.
#include "test_util.h"

using namespace glyphcore_test;

class FaceTest : public EngineTest {};

TEST_F(FaceTest, DejaVuProperties) {
  // Expected values belong to the installed DejaVu file; 0x5F0F3CF5 is the fixed magic number
  // every TrueType 'head' carries.
  ASSERT_EQ(TT_Open_Face(engine, kDejaVu, &face), TT_Err_Ok);
  TT_Face_Properties p;
  ASSERT_EQ(TT_Get_Face_Properties(face, &p), TT_Err_Ok);
  EXPECT_EQ(p.num_glyphs, 6253);
  EXPECT_EQ(p.num_faces, 1u);
  EXPECT_EQ(p.num_charmaps, 5);
  EXPECT_EQ(p.header.units_per_em, 2048);
  EXPECT_EQ(p.header.magic_number, 0x5F0F3CF5u);
  EXPECT_EQ(p.header.xMin, -2090);
  EXPECT_EQ(p.header.yMax, 2524);
  EXPECT_EQ(p.horizontal.ascender, 1901);
  EXPECT_EQ(p.horizontal.descender, -483);
  EXPECT_TRUE(p.os2.present);
  EXPECT_EQ(p.os2.typo_ascender, 1556);
  EXPECT_EQ(p.os2.typo_descender, -492);
  EXPECT_TRUE(p.postscript.present);
  EXPECT_FALSE(p.vertical.present);
  EXPECT_EQ(p.num_tables, 20);
  TT_ULong tag = 0;
  ASSERT_EQ(TT_Get_Face_Table_Tag(face, 5, &tag, nullptr), TT_Err_Ok);
  EXPECT_EQ(tag, 0x4F532F32u);  // 'OS/2'
  // Index 20 equals the table count, one past the last entry.
  EXPECT_EQ(TT_Get_Face_Table_Tag(face, 20, &tag, nullptr), TT_Err_Invalid_Argument);
}

TEST_F(FaceTest, CollectionOpensEachFontAndTheFirstByDefault) {
  TT_Face_Properties p;
  // TT_Open_Face on a collection opens its first font, which here has 15 glyphs and no vertical
  // header.
  ASSERT_EQ(TT_Open_Face(engine, Fixture("collection.ttc").c_str(), &face), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Face_Properties(face, &p), TT_Err_Ok);
  EXPECT_EQ(p.num_faces, 2u);
  EXPECT_EQ(p.num_glyphs, 15);
  EXPECT_FALSE(p.vertical.present);

  TT_Face second;
  ASSERT_EQ(TT_Open_Collection(engine, Fixture("collection.ttc").c_str(), 1, &second), TT_Err_Ok);
  ASSERT_EQ(TT_Get_Face_Properties(second, &p), TT_Err_Ok);
  EXPECT_EQ(p.num_faces, 2u);
  EXPECT_EQ(p.num_glyphs, 4);
  EXPECT_TRUE(p.vertical.present);

  TT_Face none;
  // Index 2 is one past the two fonts, and the refused open leaves the handle zero.
  EXPECT_EQ(TT_Open_Collection(engine, Fixture("collection.ttc").c_str(), 2, &none), TT_Err_Invalid_Face_Index);
  EXPECT_EQ(none.z, 0u);
  // A plain font counts as one face, so index 1 is already past it.
  EXPECT_EQ(TT_Open_Collection(engine, Fixture("simple.ttf").c_str(), 1, &none), TT_Err_Invalid_Face_Index);
}

struct RefusedFont {
  const char* name;
  TT_Error error;
};

class RefusedFontTest : public EngineTest, public ::testing::WithParamInterface<RefusedFont> {};

TEST_P(RefusedFontTest, OpenGivesTheCode) {
  TT_Face f{};
  // f starts zeroed, so the check below shows only that a refused open writes no handle.
  EXPECT_EQ(TT_Open_Face(engine, Fixture(GetParam().name).c_str(), &f), GetParam().error);
  EXPECT_EQ(f.z, 0u);
}

// The generator names cases by index because the file names are not valid test names.
INSTANTIATE_TEST_SUITE_P(Fixtures, RefusedFontTest,
                         ::testing::Values(RefusedFont{"no-such-file.ttf", TT_Err_Could_Not_Open_File},
                                           RefusedFont{"", TT_Err_Could_Not_Open_File},
                                           RefusedFont{"make_fixtures.py", TT_Err_Unknown_File_Format},
                                           RefusedFont{"damaged/truncated.ttf", TT_Err_Damaged_Table},
                                           RefusedFont{"damaged/zero_upem.ttf", TT_Err_Damaged_Table}),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST_F(FaceTest, DirectoryIsNotAFile) {
  EXPECT_EQ(TT_Open_Face(engine, SourceDir().c_str(), &face), TT_Err_Could_Not_Open_File);
}

// Hand-made headers: the sfnt versions the engine takes and the ones it does not.
TEST_F(FaceTest, SfntVersions) {
  // The first four bytes of an sfnt are its version tag; each case overwrites them in place on the
  // same copy.
  std::vector<uint8_t> font = ReadFile(Fixture("simple.ttf"));
  ASSERT_GT(font.size(), 12u);
  struct Case {
    uint8_t version[4];
    TT_Error error;
  } cases[] = {
      {{0, 1, 0, 0}, TT_Err_Ok},
      {{'t', 'r', 'u', 'e'}, TT_Err_Ok},
      {{'O', 'T', 'T', 'O'}, TT_Err_Unknown_File_Format},
      {{'t', 'y', 'p', '1'}, TT_Err_Unknown_File_Format},
  };
  for (const Case& c : cases) {
    std::copy(c.version, c.version + 4, font.begin());
    TT_Face f;
    EXPECT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), c.error);
  }
  // A collection header announcing no fonts, and one whose offsets run off the file.
  const uint8_t empty_ttc[] = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
  TT_Face f;
  EXPECT_EQ(TT_Open_Memory_Face(engine, empty_ttc, sizeof empty_ttc, 0, &f), TT_Err_Unknown_File_Format);
  // Here the count is 9, but only one offset, 16, fits before the bytes end.
  const uint8_t short_ttc[] = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 16};
  EXPECT_EQ(TT_Open_Memory_Face(engine, short_ttc, sizeof short_ttc, 0, &f), TT_Err_Damaged_Table);
  // A null buffer of length zero is treated as an unknown format, not a bad argument.
  EXPECT_EQ(TT_Open_Memory_Face(engine, nullptr, 0, 0, &f), TT_Err_Unknown_File_Format);
}

// Every cut of a sound font either is refused at opening or loads, measures
// and maps without reading outside the bytes (the sanitizer build checks).
TEST_F(FaceTest, EveryTruncationIsRefusedOrSafe) {
  const std::vector<uint8_t> font = ReadFile(Fixture("simple.ttf"));
  int opened = 0;
  // Every prefix length is tried, from empty to one byte short of the whole file.
  for (size_t cut = 0; cut < font.size(); ++cut) {
    std::vector<uint8_t> part(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(cut));
    TT_Face f;
    if (TT_Open_Memory_Face(engine, part.data(), static_cast<TT_ULong>(part.size()), 0, &f) != TT_Err_Ok) continue;
    ++opened;
    TT_Face_Properties p;
    // Return codes are ignored here; only reads outside the prefix matter, and the sanitizer build
    // catches those.
    TT_Get_Face_Properties(f, &p);
    TT_Instance i;
    TT_Glyph g;
    ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
    ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
    // Loading every glyph with hinting walks every location and outline read the prefix allows.
    for (int index = 0; index < p.num_glyphs; ++index) TT_Load_Glyph(i, g, static_cast<TT_UShort>(index), 3);
    TT_Close_Face(f);
  }
  // The tables the engine reads lie before the end in this font only when
  // the cut is past all of them.
  EXPECT_LT(opened, 200);
}

TEST_F(FaceTest, MissingTablesAreReportedWhereNeeded) {
  std::vector<uint8_t> font = ReadFile(Fixture("simple.ttf"));
  // Rename 'glyf' in the directory: the face opens, but glyphs cannot load.
  const int num_tables = font[4] << 8 | font[5];
  for (int i = 0; i < num_tables; ++i) {
    uint8_t* tag = &font[12 + 16 * i];
    // std::equal compares only the four tag bytes, not the literal's terminator.
    if (std::equal(tag, tag + 4, "glyf")) std::copy_n("xxxx", 4, tag);
  }
  Open(Fixture("simple.ttf"));
  TT_Face f;
  ASSERT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), TT_Err_Ok);
  TT_Instance i;
  TT_Glyph g;
  ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
  ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
  EXPECT_EQ(TT_Load_Glyph(i, g, 2, 1), TT_Err_Required_Table_Missing);
  // A second load gives the same code, so the failure is not reported once and then forgotten.
  EXPECT_EQ(TT_Load_Glyph(i, g, 2, 1), TT_Err_Required_Table_Missing);

  // Without 'head' the font is refused.
  for (int t = 0; t < num_tables; ++t) {
    uint8_t* tag = &font[12 + 16 * t];
    // The copy still has 'glyf' renamed; opening now fails at once instead of at glyph load.
    if (std::equal(tag, tag + 4, "head")) std::copy_n("xxxy", 4, tag);
  }
  EXPECT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), TT_Err_Required_Table_Missing);
}

// Header fields that make a table unusable: every glyph load reports the
// damaged table, and nothing is read outside it.
TEST_F(FaceTest, DamagedMetricsAndLocationTables) {
  // Field offsets count from the start of the table: 34 in 'hhea' is its long-metric count and 50
  // in 'head' is the 'loca' format.
  struct Case {
    const char* table;
    size_t field;
    uint16_t value;
    const char* what;
  } cases[] = {
      {"hhea", 34, 0xFFFF, "more long metrics than 'hmtx' holds"},
      {"hhea", 34, 0, "no long metrics at all"},
      {"head", 50, 7, "an unknown 'loca' format"},
      {"head", 50, 1, "long 'loca' offsets read from a short table"},
  };
  const std::vector<uint8_t> sound = ReadFile(Fixture("simple.ttf"));
  for (const Case& c : cases) {
    // Each case patches a fresh copy of the sound font, so damages never combine.
    std::vector<uint8_t> font = sound;
    PutU16(font, TableOffset(font, c.table) + c.field, c.value);
    TT_Face f;
    // Opening still succeeds; the damage shows only when a glyph is loaded.
    ASSERT_EQ(TT_Open_Memory_Face(engine, font.data(), static_cast<TT_ULong>(font.size()), 0, &f), TT_Err_Ok);
    TT_Instance i;
    TT_Glyph g;
    ASSERT_EQ(TT_New_Instance(f, &i), TT_Err_Ok);
    ASSERT_EQ(TT_New_Glyph(f, &g), TT_Err_Ok);
    // Glyph 14 is the last of this font's 15 glyphs, so its metric and location entries lie
    // deepest in their tables.
    EXPECT_EQ(TT_Load_Glyph(i, g, 14, 3), TT_Err_Damaged_Table) << c.what;
    TT_Close_Face(f);
  }
}
