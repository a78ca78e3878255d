// Character maps: every subtable format, damaged subtables, DejaVu look-ups.
#include "test_util.h"

using namespace glyphcore_test;

namespace {

class CMapTest : public EngineTest {
 protected:
  // The first map with that platform and encoding.
  TT_Error MapFor(TT_UShort platform, TT_UShort encoding, TT_CharMap* map) {
    // Walks the maps in index order and returns at the first platform/encoding match, so a
    // repeated pair later in the list is never reached; with no match, map is left untouched and
    // TT_Err_Invalid_CharMap_Index comes back.
    TT_Face_Properties p;
    EXPECT_EQ(TT_Get_Face_Properties(face, &p), TT_Err_Ok);
    for (TT_UShort i = 0; i < p.num_charmaps; ++i) {
      TT_UShort pl, en;
      EXPECT_EQ(TT_Get_CharMap_ID(face, i, &pl, &en), TT_Err_Ok);
      if (pl == platform && en == encoding) return TT_Get_CharMap(face, i, map);
    }
    return TT_Err_Invalid_CharMap_Index;
  }
};

struct Lookup {
  TT_UShort platform, encoding;
  int format;  // for the message only
  std::vector<std::pair<TT_UShort, TT_UShort>> codes;
};

}  // namespace

TEST_F(CMapTest, EveryFormat) {
  Open(Fixture("cmaps.ttf"));
  // Each entry pairs a code with its expected glyph, 0 meaning unmapped; codes just outside a
  // mapped run check its ends, such as 0xFF and 0x200 around the format 13 codes 0x100 and 0x1FF.
  const Lookup cases[] = {
      {0, 3, 4, {{0x41, 1}, {0x43, 3}, {0x44, 0}, {0x40, 0}, {0x61, 4}, {0x62, 5}, {0x63, 0}, {0xFFFF, 0}}},
      {1, 0, 0, {{0x41, 2}, {0xE9, 7}, {0x42, 0}, {0x100, 0}}},
      // one-byte 0x41; two-byte codes led by 0x81; 0x81 alone is a lead byte
      {3, 2, 2, {{0x41, 3}, {0x8140, 4}, {0x8141, 5}, {0x8142, 0}, {0x8143, 0}, {0x81, 0}, {0x4241, 0}}},
      {1, 1, 6, {{0x2F, 0}, {0x30, 1}, {0x32, 3}, {0x33, 0}}},
      {0, 4, 10, {{0x40, 0}, {0x41, 6}, {0x43, 4}, {0x44, 0}}},
      {3, 10, 12, {{0x40, 0}, {0x41, 1}, {0x43, 3}, {0x44, 0}, {0xFFFF, 0}}},
      {0, 6, 13, {{0xFF, 0}, {0x100, 5}, {0x1FF, 5}, {0x200, 0}}},
      // damaged: a range offset far past the table, a glyph past the font
      {3, 0, 4, {{0x41, 0}}},
      {3, 7, 4, {{0x41, 0}}},
  };
  for (const Lookup& c : cases) {
    TT_CharMap map;
    // ASSERT stops the whole test at the first map that cannot be fetched, since its look-ups
    // would mean nothing.
    ASSERT_EQ(MapFor(c.platform, c.encoding, &map), TT_Err_Ok) << "format " << c.format;
    for (auto [code, expected] : c.codes)
      EXPECT_EQ(TT_Char_Index(map, code), expected) << "format " << c.format << " code " << code;
  }
}

TEST_F(CMapTest, DamagedAndUnknownSubtablesAreRefused) {
  Open(Fixture("cmaps.ttf"));
  // Filled with all-one bits so the next checks prove that a refused format resets the handle to
  // zero, and that a zero handle maps a code to 0.
  TT_CharMap map{~uintptr_t{0}};
  EXPECT_EQ(MapFor(3, 8, &map), TT_Err_Unsupported_CharMap_Format);
  EXPECT_EQ(map.z, 0u);
  EXPECT_EQ(TT_Char_Index(map, 0x41), 0);
  EXPECT_EQ(MapFor(3, 9, &map), TT_Err_Damaged_Table);  // more groups than bytes
  EXPECT_EQ(MapFor(3, 5, &map), TT_Err_Damaged_Table);  // segments run off the table
  // Index 12 lies past this font's maps, and both the fetch and the ID query refuse it.
  EXPECT_EQ(TT_Get_CharMap(face, 12, &map), TT_Err_Invalid_CharMap_Index);
  TT_UShort p, e;
  EXPECT_EQ(TT_Get_CharMap_ID(face, 12, &p, &e), TT_Err_Invalid_CharMap_Index);
}

TEST_F(CMapTest, SameMapSameHandle) {
  Open(Fixture("simple.ttf"));
  TT_CharMap a, b;
  ASSERT_EQ(TT_Get_CharMap(face, 0, &a), TT_Err_Ok);
  ASSERT_EQ(TT_Get_CharMap(face, 0, &b), TT_Err_Ok);
  // Fetching one index twice gives the same handle word.
  EXPECT_EQ(a.z, b.z);
}

TEST_F(CMapTest, DejaVuUnicode) {
  Open(kDejaVu);
  TT_CharMap map;
  ASSERT_EQ(MapFor(3, 1, &map), TT_Err_Ok);
  // Glyph numbers belong to the installed DejaVu file; 0x0001 and 0xFFFF have no glyph.
  const std::pair<TT_UShort, TT_UShort> codes[] = {
      {0x20, 3}, {0x41, 36}, {0x61, 68}, {0xE9, 171}, {0x20AC, 2948}, {0xFFFF, 0}, {0x0001, 0}};
  for (auto [code, expected] : codes) EXPECT_EQ(TT_Char_Index(map, code), expected) << code;
  TT_CharMap mac;
  ASSERT_EQ(MapFor(1, 0, &mac), TT_Err_Ok);
  // The Macintosh Roman map gives 'A' the same glyph as the Unicode map.
  EXPECT_EQ(TT_Char_Index(mac, 0x41), 36);
}
