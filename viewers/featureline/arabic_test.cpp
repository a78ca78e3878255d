// The joining forms of Arabic text and the classes built for fonts without
// GDEF.
#include "arabic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row holds input code units and the exact property words expected after
// AssignJoiningProperties runs on a zeroed array.
struct FormCase {
  const char* name;
  std::vector<uint16_t> codes;
  std::vector<uint16_t> words;
};

constexpr uint16_t I = IsolatedForm, F = FinalForm, N = InitialForm, M = MedialForm;

TEST(ArabicJoining, FormsFollowTheNeighbours) {
  // With tatweel U+0640 on both sides, the middle letter sees join-causing neighbours and becomes
  // medial, while each tatweel falls through to isolated. U+200C lies outside the table and reads
  // as non-joining, so it gets 0 and breaks the join.
  const FormCase cases[] = {
      {"three dual-joining letters", {0x0628, 0x0628, 0x0628}, {N, M, F}},
      {"right-joining then dual-joining", {0x0627, 0x0628}, {I, I}},
      {"dual-joining then right-joining", {0x0628, 0x0627}, {N, F}},
      {"a transparent mark between letters", {0x0628, 0x064E, 0x0628}, {N, I, F}},
      {"a letter before tatweel", {0x0628, 0x0640}, {N, I}},
      {"tatweel joins on both sides", {0x0640, 0x0628, 0x0640}, {I, M, I}},
      {"zero-width non-joiner breaks the join", {0x0628, 0x200C, 0x0628}, {I, 0, I}},
      {"Latin text gets no words", {'a', 'b', 'c'}, {0, 0, 0}},
      {"a lone letter", {0x0628}, {I}},
      {"marks at both ends", {0x064E, 0x0628, 0x0628, 0x064E}, {I, N, F, I}},
      {"non-joining Arabic characters", {0x0621, 0x0628, 0x0621}, {0, I, 0}},
  };
  for (const FormCase& c : cases) {
    // The array is zeroed because words are ORed in; stale bits would show up in the comparison.
    std::vector<uint16_t> words(c.codes.size(), 0);
    EXPECT_EQ(AssignJoiningProperties(c.codes.data(), words.data(), static_cast<int32_t>(c.codes.size())), 0);
    // The row name is printed on a mismatch to identify the failing case.
    EXPECT_EQ(words, c.words) << c.name;
  }
}

TEST(ArabicJoining, MissingArraysOrEmptyTextWriteNothing) {
  uint16_t codes[] = {0x0628};
  uint16_t words[] = {0x1234};
  EXPECT_EQ(AssignJoiningProperties(nullptr, words, 1), 7);
  EXPECT_EQ(AssignJoiningProperties(codes, nullptr, 1), 7);
  EXPECT_EQ(AssignJoiningProperties(codes, words, 0), 7);
  // The sentinel 0x1234 shows that none of the three refused calls wrote to the array.
  EXPECT_EQ(words[0], 0x1234);
}

TEST(ArabicJoining, NeighboursSkipTransparentCharacters) {
  const uint16_t codes[] = {0x0628, 0x064E, 0x0651, 0x0627};
  // Two transparent marks sit between the letters, so stepping back from position 3 skips both and
  // reaches U+0628.
  EXPECT_EQ(JoiningType(codes, 3, 4, -1), DualJoining);
  EXPECT_EQ(JoiningType(codes, 0, 4, +1), RightJoining);
  EXPECT_EQ(JoiningType(codes, 1, 4, 0), Transparent);
  // The start and the end of the text both read as non-joining.
  EXPECT_EQ(JoiningType(codes, 0, 4, -1), NonJoining);
  EXPECT_EQ(JoiningType(codes, 3, 4, +1), NonJoining);
}

TEST(ArabicJoining, EntriesSortByUnsignedGlyphIndex) {
  const ClassEntry low{0x0628, 5, 1}, high{0x0629, 0xFFFF, 1}, same{0x062A, 5, 3};
  EXPECT_EQ(CompareByGlyph(&low, &high), -1);
  EXPECT_EQ(CompareByGlyph(&high, &low), 1);
  // Equal glyphs compare as 0 whatever their class.
  EXPECT_EQ(CompareByGlyph(&low, &same), 0);
}

// Opens a face with the GDEF extension and its (3,1) character map. Open returns false at the
// first failing step, and the destructor ends the engine in any case.
struct Font {
  TT_Engine engine{};
  TT_Face face{};
  TT_CharMap map{};
  TT_Face_Properties props{};
  bool Open(const std::string& path) {
    if (TT_Init_Quillmark(&engine) != TT_Err_Ok || TT_Init_GDEF_Extension(engine) != TT_Err_Ok) return false;
    if (TT_Open_Face(engine, path.c_str(), &face) != TT_Err_Ok) return false;
    TT_Get_Face_Properties(face, &props);
    for (TT_UShort i = 0; i < props.num_charmaps; ++i) {
      TT_UShort platform = 0, encoding = 0;
      TT_Get_CharMap_ID(face, i, &platform, &encoding);
      if (platform == 3 && encoding == 1) return TT_Get_CharMap(face, i, &map) == TT_Err_Ok;
    }
    return false;
  }
  ~Font() { TT_Done_Quillmark(engine); }
};

// QM_SOURCE_DIR locates test data; without it, paths resolve from the working directory.
std::string SourceDir() {
  const char* dir = std::getenv("QM_SOURCE_DIR");
  return dir ? dir : ".";
}

TEST(ArabicClasses, MissingPlaceIsRefused) {
  Font f;
  // The null place is refused before the map is used, but the font must still open for the test to
  // run.
  ASSERT_TRUE(f.Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  EXPECT_EQ(BuildArabicClasses(f.map, f.props.num_glyphs, nullptr), 7);
}

TEST(ArabicClasses, AFontWithoutArabicGetsNoClassDefinition) {
  Font f;
  ASSERT_TRUE(f.Open(SourceDir() + "/viewers/testdata/boxes.ttf"));
  TT_GDEF gdef{};
  TT_GDEF* place = &gdef;
  // The loaded record is the one place points at; a font with no covered Arabic character must
  // leave place null.
  TT_Load_GDEF_Table(f.face, &gdef);
  EXPECT_EQ(BuildArabicClasses(f.map, f.props.num_glyphs, &place), 0);
  EXPECT_EQ(place, nullptr);
}

TEST(ArabicClasses, AFontWithArabicKeepsTheRecord) {
  Font f;
  ASSERT_TRUE(f.Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TT_GDEF gdef{};
  TT_GDEF* place = &gdef;
  TT_Load_GDEF_Table(f.face, &gdef);
  EXPECT_EQ(BuildArabicClasses(f.map, f.props.num_glyphs, &place), 0);
  // With covered characters, the pointer is kept, so the class definition goes into the loaded
  // record.
  EXPECT_EQ(place, &gdef);
}

}  // namespace
