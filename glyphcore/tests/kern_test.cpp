// Kerning: the Windows and Apple headers, format 0 pairs and format 2
// classes, fonts without 'kern', and damaged subtables.
#include "test_util.h"

using namespace glyphcore_test;

namespace {

// The value of a pair through a loaded format 2 subtable, by the formula
// the header gives.
int Kern2(const TT_Kern_2& k, int left, int right) {
  // A glyph outside either class range kerns by nothing, so both range checks return 0 before any
  // array is read; the upper bounds are exclusive, so first + count is already outside the range.
  if (left < k.left_first || left >= k.left_first + k.left_count) return 0;
  if (right < k.right_first || right >= k.right_first + k.right_count) return 0;
  // The values array holds one row per left class, each of n_right_classes entries, so the left
  // glyph's class picks the row and the right glyph's class picks the column.
  return k.values[k.left_class[left - k.left_first] * k.n_right_classes + k.right_class[right - k.right_first]];
}

// Flattens the format 0 pairs into {left, right, value} triples, so a whole pair list can be
// compared in one EXPECT_EQ and printed readably on failure.
std::vector<std::vector<int>> Pairs(const TT_Kern_0& k) {
  std::vector<std::vector<int>> out;
  for (int i = 0; i < k.nPairs; ++i) out.push_back({k.pairs[i].left, k.pairs[i].right, k.pairs[i].value});
  return out;
}

// Every test here runs with the kerning extension initialised on the engine before any face is
// opened.
class KernTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(TT_Init_Kerning_Extension(engine), TT_Err_Ok);
  }
  // Only opens the face into the shared face handle; the kerning tests never make an instance.
  void OpenFont(const std::string& path) { ASSERT_EQ(TT_Open_Face(engine, path.c_str(), &face), TT_Err_Ok); }
};

// Both fixtures' format 2 subtables are checked against the same expectations: glyphs 2 and 3 on
// each side have values, and every pair that involves glyphs 1, 4 or 5 yields 0.
void ExpectClassKerning(const TT_Kern_Subtable& s) {
  ASSERT_TRUE(s.loaded);
  const int cases[][3] = {{2, 2, 10}, {2, 3, -10}, {3, 2, 20}, {3, 3, -20},
                          {2, 4, 0},  {4, 2, 0},   {1, 2, 0},  {5, 3, 0}};
  for (const auto& c : cases) EXPECT_EQ(Kern2(s.kern2, c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST_F(KernTest, WindowsHeader) {
  OpenFont(Fixture("sbit.ttf"));
  TT_Kerning dir;
  ASSERT_EQ(TT_Get_Kerning_Directory(face, &dir), TT_Err_Ok);
  // Version 0 is the Windows header; the Apple header test below expects 0x00010000.
  EXPECT_EQ(dir.version, 0);
  ASSERT_EQ(dir.nTables, 2);
  // Before any load, subtables are listed from the header but not yet parsed.
  EXPECT_FALSE(dir.tables[0].loaded);
  EXPECT_EQ(dir.tables[0].coverage, 1);
  EXPECT_EQ(dir.tables[0].format, 0);
  EXPECT_EQ(dir.tables[1].format, 2);
  for (TT_UShort i = 0; i < 2; ++i) ASSERT_EQ(TT_Load_Kerning_Table(face, i), TT_Err_Ok);
  // The directory shows the loads through.
  ASSERT_TRUE(dir.tables[0].loaded);
  EXPECT_EQ(Pairs(dir.tables[0].kern0), (std::vector<std::vector<int>>{{2, 3, -50}, {2, 5, 30}, {3, 2, -20}}));
  // For format 0, searchRange is the largest power of two not above nPairs, times the 6-byte size
  // of a pair: 3 pairs give 2 * 6 = 12.
  EXPECT_EQ(dir.tables[0].kern0.searchRange, 12);
  ExpectClassKerning(dir.tables[1]);
  // Indices start at 0, so index 2 equals nTables and is refused.
  EXPECT_EQ(TT_Load_Kerning_Table(face, 2), TT_Err_Invalid_Kerning_Index);
}

TEST_F(KernTest, AppleHeaderWithWindowsCoverage) {
  OpenFont(Fixture("post1.ttf"));
  TT_Kerning dir;
  ASSERT_EQ(TT_Get_Kerning_Directory(face, &dir), TT_Err_Ok);
  // The Apple header version is 1.0 in 16.16.
  EXPECT_EQ(dir.version, 0x00010000);
  ASSERT_EQ(dir.nTables, 4);
  // The coverage and format of the Apple subtables are expected in the same fields, and with the
  // same values, as the Windows ones.
  const int coverage[] = {1, 4, 1, 1}, format[] = {0, 0, 2, 1};
  for (TT_UShort i = 0; i < 4; ++i) {
    EXPECT_EQ(dir.tables[i].coverage, coverage[i]) << i;
    EXPECT_EQ(dir.tables[i].format, format[i]) << i;
    ASSERT_EQ(TT_Load_Kerning_Table(face, i), TT_Err_Ok) << i;
    EXPECT_TRUE(dir.tables[i].loaded);
  }
  EXPECT_EQ(Pairs(dir.tables[0].kern0), (std::vector<std::vector<int>>{{1, 2, -40}, {2, 1, 15}}));
  EXPECT_EQ(Pairs(dir.tables[1].kern0), (std::vector<std::vector<int>>{{1, 1, 5}}));
  ExpectClassKerning(dir.tables[2]);
  // A state table: listed and loaded, with nothing to read.
  EXPECT_EQ(dir.tables[3].kern0.nPairs, 0);
  EXPECT_EQ(dir.tables[3].kern2.values, nullptr);
}

TEST_F(KernTest, NoTableAndDamagedTable) {
  OpenFont(Fixture("simple.ttf"));
  TT_Kerning dir;
  ASSERT_EQ(TT_Get_Kerning_Directory(face, &dir), TT_Err_Ok);
  // A font without 'kern' gives an empty directory rather than an error; only loading a subtable
  // fails.
  EXPECT_EQ(dir.nTables, 0);
  EXPECT_EQ(TT_Load_Kerning_Table(face, 0), TT_Err_Invalid_Kerning_Index);

  OpenFont(Fixture("damaged/kern.ttf"));
  ASSERT_EQ(TT_Get_Kerning_Directory(face, &dir), TT_Err_Ok);
  ASSERT_EQ(dir.nTables, 1);
  // 100 pairs announced, one there.
  EXPECT_EQ(TT_Load_Kerning_Table(face, 0), TT_Err_Damaged_Kerning);
  // A failed load leaves the entry unloaded and without a pairs array, so no partial list can be
  // reached through the directory.
  EXPECT_FALSE(dir.tables[0].loaded);
  EXPECT_EQ(dir.tables[0].kern0.pairs, nullptr);
  // A null directory pointer is refused as an argument error.
  EXPECT_EQ(TT_Get_Kerning_Directory(face, nullptr), TT_Err_Invalid_Argument);
}

TEST_F(KernTest, DejaVuPairs) {
  OpenFont(kDejaVu);
  TT_Kerning dir;
  ASSERT_EQ(TT_Get_Kerning_Directory(face, &dir), TT_Err_Ok);
  ASSERT_EQ(dir.nTables, 1);
  ASSERT_EQ(TT_Load_Kerning_Table(face, 0), TT_Err_Ok);
  const TT_Kern_0& k = dir.tables[0].kern0;
  EXPECT_GT(k.nPairs, 2000);
  // Sorted by (left, right), as the viewers' search expects; A V is -131.
  int av = 0;
  for (int i = 0; i < k.nPairs; ++i) {
    if (i > 0) {
      // Packing left into the high 16 bits and right into the low 16 bits orders pairs by left,
      // then by right, in one unsigned compare; for example, (36, 57) becomes 36 * 65536 + 57 =
      // 2359353. The strict ASSERT_LT also rejects duplicate pairs.
      const uint32_t a = uint32_t{k.pairs[i - 1].left} << 16 | k.pairs[i - 1].right;
      const uint32_t b = uint32_t{k.pairs[i].left} << 16 | k.pairs[i].right;
      ASSERT_LT(a, b) << i;
    }
    // In this font, glyphs 36 and 57 are the A and V of the comment above.
    if (k.pairs[i].left == 36 && k.pairs[i].right == 57) av = k.pairs[i].value;
  }
  EXPECT_EQ(av, -131);
}

}  // namespace
