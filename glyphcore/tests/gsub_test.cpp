// Substitution over the generated fixtures (every lookup type and context
// format, lookup flags, selection, limits, damage) and over DejaVu Sans
// (Arabic joining forms under masks, Latin ligatures).
#include <gtest/gtest.h>

#include "otl_test_util.h"

namespace glyphcore_test {
namespace {

class GsubTest : public OtlTest {};

struct Case {
  const char* feature;
  const char* in;
  const char* out;
};

// What each lookup type and format makes of a string, one feature at a time,
// in the default language system of 'latn'.
TEST_F(GsubTest, EachLookupTypeMakesItsString) {
  const Case kCases[] = {
      {"sub1", "abc", "ABc"},                       // single, format 1 (delta)
      {"sub2", "cdx", "XQx"},                       // single, format 2
      {"mult", "axe", "akse"},                      // multiple
      {"altr", "ba", "b[a1]"},                      // alternate, no function: the first
      {"liga", "ffi fi f'i fa", "[ffi] [fi] [fi]' fa"},  // ligature; marks skipped and kept after it
      {"ctx1", "stst ts", "sTsT ts"},               // context, format 1
      {"ctx2", "bob bab bee", "bOb bAb bee"},       // context, format 2 (classes)
      {"ctx3", "ghg hg", "GHg hg"},                 // context, format 3, two records
      {"chn1", "qui ui qu", "qUi ui qu"},           // chaining, format 1
      {"chn2", "ala al la", "aLa al la"},           // chaining, format 2
      {"chn3", "why wh hy", "wHy wh hy"},           // chaining, format 3
      {"extn", "zaz", "ZaZ"},                       // extension wrapping a single substitution
      {"rvrs", "nnn nn", "nNn Nn"},                 // reverse chaining: the lookahead is already done
      {"mkat", "e`e e'e", "[ee]` e'e"},             // mark attachment type 1 skips grave (class 2)
      {"mfs", "e'e e`e", "[ee]' e`e"},              // mark filtering set {grave} skips acute
      {"ignb", "a'", "a`"},                         // ignore base glyphs: a stays
      {"ctxm", "mo", "mmO"},                        // a record counts the input after earlier records
      {"chnm", "w'h`o'y who'z", "w'h`O'y who'z"},  // marks skipped in backtrack, input and lookahead
      {"ctxl", "catt cat", "C[ee]t C[ee]"},         // a nested ligature shortens the matched input
      {"case", "ab z", "AB Z"},
  };
  for (const Case& c : kCases) {
    OtlTest::TearDown();
    OtlTest::SetUp();
    OpenOtl(Fixture("otl.ttf"));
    AddFeatures({{c.feature, 0xFFFF}});
    Applied a = Apply(Glyphs(c.in));
    EXPECT_EQ(a.error, TT_Err_Ok) << c.feature;
    EXPECT_EQ(Text(a.glyphs), c.out) << c.feature;
  }
}

TEST_F(GsubTest, NothingSubstitutedStillGivesNewArrays) {
  OpenOtl(Fixture("otl.ttf"));
  Applied a = Apply(Glyphs("abc"));
  EXPECT_EQ(a.error, TT_Err_GSUB_No_Substitution);
  EXPECT_EQ(Text(a.glyphs), "abc");
  AddFeatures({{"sub1", 0xFFFF}});
  a = Apply(Glyphs("xyz"), {1, 2, 3});
  EXPECT_EQ(a.error, TT_Err_GSUB_No_Substitution);
  EXPECT_EQ(Text(a.glyphs), "xyz");
  EXPECT_EQ(a.properties, (std::vector<TT_UShort>{1, 2, 3}));
  // An empty string is copied too, into arrays the caller can free.
  TT_GSUB_String in{}, out{};
  EXPECT_EQ(TT_GSUB_Apply_String(&gsub, &in, &out), TT_Err_GSUB_No_Substitution);
  EXPECT_EQ(out.length, 0u);
  EXPECT_NE(out.string, nullptr);
  EXPECT_NE(out.properties, nullptr);
  std::free(out.string);
  std::free(out.properties);
}

// Lookups run in the order of the lookup list, not the order features are
// added: 'liga' (lookup 4) forms f_i before 'case' (lookup 20) sees f and i.
TEST_F(GsubTest, LookupsRunInListOrder) {
  OpenOtl(Fixture("otl.ttf"));
  AddFeatures({{"case", 0xFFFF}, {"liga", 0xFFFF}});
  Applied a = Apply(Glyphs("fix"));
  EXPECT_EQ(a.error, TT_Err_Ok);
  EXPECT_EQ(Text(a.glyphs), "[fi]X");
  // Cleared, nothing applies.
  EXPECT_EQ(TT_GSUB_Clear_Features(&gsub), TT_Err_Ok);
  EXPECT_EQ(Apply(Glyphs("fix")).error, TT_Err_GSUB_No_Substitution);
}

// Property words: the mask picks positions; a multiple substitution copies
// the word to each glyph it makes; a ligature takes its first component's.
TEST_F(GsubTest, PropertyWordsAndMasks) {
  OpenOtl(Fixture("otl.ttf"));
  AddFeatures({{"sub1", 4}});
  Applied a = Apply(Glyphs("aaaa"), {0x0B, 0x07, 0x0D, 0});
  EXPECT_EQ(Text(a.glyphs), "AaaA");  // (W & 4) != 4 at 0x0B and 0
  EXPECT_EQ(a.properties, (std::vector<TT_UShort>{0x0B, 0x07, 0x0D, 0}));

  TT_GSUB_Clear_Features(&gsub);
  AddFeatures({{"mult", 0xFFFF}, {"liga", 0xFFFF}});
  a = Apply(Glyphs("xaf'i"), {5, 9, 1, 2, 3});
  EXPECT_EQ(Text(a.glyphs), "ksa[fi]'");
  EXPECT_EQ(a.properties, (std::vector<TT_UShort>{5, 5, 9, 1, 2}));

  // Two features share no lookup here; one lookup brought in by two
  // features acts where either mask lets it.
  TT_GSUB_Clear_Features(&gsub);
  AddFeatures({{"sub1", 1}, {"sub1", 2}});
  a = Apply(Glyphs("aaa"), {1, 2, 3});
  EXPECT_EQ(Text(a.glyphs), "AAa");
}

TEST_F(GsubTest, AlternateFunctionChooses) {
  OpenOtl(Fixture("otl.ttf"));
  AddFeatures({{"altr", 0xFFFF}});
  struct Seen {
    TT_ULong pos = 0;
    TT_UShort glyph = 0, count = 0;
    std::vector<TT_UShort> offered;
  } seen;
  auto last = [](TT_ULong pos, TT_UShort g, TT_UShort n, TT_UShort* alternates, void* data) -> TT_UShort {
    auto* s = static_cast<Seen*>(data);
    s->pos = pos;
    s->glyph = g;
    s->count = n;
    s->offered.assign(alternates, alternates + n);
    return static_cast<TT_UShort>(n - 1);
  };
  ASSERT_EQ(TT_GSUB_Register_Alternate_Function(&gsub, last, &seen), TT_Err_Ok);
  EXPECT_EQ(Text(Apply(Glyphs("ba")).glyphs), "b[a3]");
  EXPECT_EQ(seen.pos, 1u);
  EXPECT_EQ(seen.glyph, Glyphs("a")[0]);
  EXPECT_EQ(seen.offered, (std::vector<TT_UShort>{kAlt1, kAlt2, kAlt3}));
  // A choice out of range takes the first.
  auto wild = [](TT_ULong, TT_UShort, TT_UShort, TT_UShort*, void*) -> TT_UShort { return 7; };
  ASSERT_EQ(TT_GSUB_Register_Alternate_Function(&gsub, wild, nullptr), TT_Err_Ok);
  EXPECT_EQ(Text(Apply(Glyphs("a")).glyphs), "[a1]");
}

TEST_F(GsubTest, SelectScriptLanguageFeature) {
  OpenOtl(Fixture("otl.ttf"));
  TT_UShort script = 9, lang = 9, req = 9, feature = 9;
  EXPECT_EQ(TT_GSUB_Select_Script(&gsub, Tag("arab"), &script), TT_Err_GSUB_Script_Not_Found);
  ASSERT_EQ(TT_GSUB_Select_Script(&gsub, Tag("latn"), &script), TT_Err_Ok);
  EXPECT_EQ(script, 0);
  EXPECT_EQ(TT_GSUB_Select_Language(&gsub, Tag("XYZ "), script, &lang, &req), TT_Err_GSUB_Language_Not_Found);
  ASSERT_EQ(TT_GSUB_Select_Language(&gsub, Tag("DEU "), script, &lang, &req), TT_Err_Ok);
  EXPECT_EQ(lang, 0);
  EXPECT_EQ(req, 0xFFFF);
  ASSERT_EQ(TT_GSUB_Select_Language(&gsub, Tag("TRK "), script, &lang, &req), TT_Err_Ok);
  EXPECT_EQ(lang, 1);
  EXPECT_EQ(req, 16);  // 'rqrd'
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("liga"), script, lang, &feature), TT_Err_Ok);
  EXPECT_EQ(feature, 4);
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("sub1"), script, lang, &feature), TT_Err_GSUB_Feature_Not_Found);
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("ctx1"), script, 0xFFFF, &feature), TT_Err_Ok);
  EXPECT_EQ(feature, 5);
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("rqrd"), script, 0xFFFF, &feature), TT_Err_GSUB_Feature_Not_Found);
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("liga"), 1, 0xFFFF, &feature), TT_Err_GSUB_Invalid_Index);
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("liga"), script, 2, &feature), TT_Err_GSUB_Invalid_Index);
  EXPECT_EQ(TT_GSUB_Add_Feature(&gsub, 21, 0xFFFF), TT_Err_GSUB_Invalid_Index);

  // The required feature, added with mask 0xFFFF, acts everywhere.
  ASSERT_EQ(TT_GSUB_Add_Feature(&gsub, req, 0xFFFF), TT_Err_Ok);
  Applied a = Apply(Glyphs("fix"), {0x0B, 0x07, 0x0D});
  EXPECT_EQ(Text(a.glyphs), "fIx");
}

TEST_F(GsubTest, RecordsWithoutTable) {
  Open(Fixture("simple.ttf"));
  TT_GDEF d{};
  EXPECT_EQ(TT_Load_GSUB_Table(face, &gsub, nullptr), TT_Err_Table_Missing);
  EXPECT_EQ(gsub.z, 0u);
  EXPECT_EQ(TT_GSUB_Clear_Features(&gsub), TT_Err_Ok);
  TT_GSUB_String in{}, out{};
  EXPECT_EQ(TT_GSUB_Apply_String(&gsub, &in, &out), TT_Err_Invalid_Handle);
  EXPECT_EQ(out.string, nullptr);
  // A GDEF of another face is refused: the GSUB would outlive it.
  TT_Face other{};
  ASSERT_EQ(TT_Open_Face(engine, Fixture("otl.ttf").c_str(), &other), TT_Err_Ok);
  ASSERT_EQ(TT_Load_GDEF_Table(face, &d), TT_Err_Table_Missing);
  EXPECT_EQ(TT_Load_GSUB_Table(other, &gsub, &d), TT_Err_GDEF_Other_Face);
  ASSERT_EQ(TT_Load_GSUB_Table(other, &gsub, nullptr), TT_Err_Ok);
  // Closing the face ends the record.
  ASSERT_EQ(TT_Close_Face(other), TT_Err_Ok);
  EXPECT_EQ(TT_GSUB_Clear_Features(&gsub), TT_Err_Invalid_Handle);
  EXPECT_EQ(TT_GSUB_Apply_String(&gsub, &in, &out), TT_Err_Invalid_Handle);
}

// A class definition built for a font without GDEF drives the lookup flags.
TEST_F(GsubTest, BuiltClassesDriveLookupFlags) {
  OpenOtl(Fixture("gsub_nogdef.ttf"));
  EXPECT_EQ(gdef_error, TT_Err_Table_Missing);
  AddFeatures({{"liga", 0xFFFF}});
  EXPECT_EQ(Text(Apply(Glyphs("f'i")).glyphs), "f'i");
  const TT_UShort glyphs[] = {Glyphs("f")[0], Glyphs("i")[0], kAcute};
  const TT_UShort classes[] = {1, 1, 3};
  ASSERT_EQ(TT_GDEF_Build_ClassDefinition(&gdef, 63, 3, glyphs, classes), TT_Err_Ok);
  EXPECT_EQ(Text(Apply(Glyphs("f'i")).glyphs), "[fi]'");
}

TEST_F(GsubTest, LimitsEndWithACode) {
  const Case kCases[] = {
      {"cycl", "a", nullptr},                 // a lookup calling itself
      {"cyc2", "b", nullptr},                 // two lookups calling each other
      {"slow", "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc", nullptr},
      {"grow", "a", nullptr},                 // 300 records each adding a glyph
  };
  const TT_Error kErrors[] = {TT_Err_GSUB_Nesting_Too_Deep, TT_Err_GSUB_Nesting_Too_Deep,
                              TT_Err_GSUB_Too_Many_Steps, TT_Err_GSUB_String_Too_Long};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    OtlTest::TearDown();
    OtlTest::SetUp();
    OpenOtl(Fixture("gsub_limits.ttf"));
    AddFeatures({{kCases[i].feature, 0xFFFF}});
    TT_GSUB_String in{}, out{};
    std::vector<TT_UShort> g = Glyphs(kCases[i].in);
    in.length = static_cast<TT_ULong>(g.size());
    in.string = g.data();
    EXPECT_EQ(TT_GSUB_Apply_String(&gsub, &in, &out), kErrors[i]) << kCases[i].feature;
    EXPECT_EQ(out.string, nullptr);
    EXPECT_EQ(out.length, 0u);
    // A short string stays within the step budget of 'slow'.
    if (i == 2) {
      in.length = 4;
      EXPECT_EQ(TT_GSUB_Apply_String(&gsub, &in, &out), TT_Err_GSUB_No_Substitution);
      std::free(out.string);
      std::free(out.properties);
    }
  }
  // An input longer than the engine takes.
  std::vector<TT_UShort> huge((1u << 20) + 1, 2);
  TT_GSUB_String in{static_cast<TT_ULong>(huge.size()), 0, 0, huge.data(), nullptr}, out{};
  EXPECT_EQ(TT_GSUB_Apply_String(&gsub, &in, &out), TT_Err_GSUB_String_Too_Long);
}

// Subtables reached through offsets past the table are skipped; the rest of
// the table still works.
TEST_F(GsubTest, DamagedSubtablesAreSkipped) {
  OpenOtl(Fixture("gsub_damaged.ttf"));
  AddFeatures({{"sub1", 0xFFFF}, {"sub2", 0xFFFF}});
  Applied a = Apply(Glyphs("abcd"));
  EXPECT_EQ(a.error, TT_Err_GSUB_No_Substitution);
  EXPECT_EQ(Text(a.glyphs), "abcd");
  AddFeatures({{"case", 0xFFFF}});
  EXPECT_EQ(Text(Apply(Glyphs("abcd")).glyphs), "ABCD");
}

// DejaVu Sans: beh (U+0628) three times. Its 'arab' script has no 'isol'.
constexpr TT_UShort kBeh = 1366, kBehInit = 5259, kBehMedi = 5260, kBehFina = 5258;

TEST_F(GsubTest, DejaVuArabicFormsFollowTheMasks) {
  OpenOtl(kDejaVu);
  TT_UShort script = 0, feature = 0;
  ASSERT_EQ(TT_GSUB_Select_Script(&gsub, Tag("arab"), &script), TT_Err_Ok);
  EXPECT_EQ(TT_GSUB_Select_Feature(&gsub, Tag("isol"), script, 0xFFFF, &feature), TT_Err_GSUB_Feature_Not_Found);
  AddFeatures({{"init", 4}, {"medi", 8}, {"fina", 2}}, Tag("arab"));
  const std::vector<TT_UShort> beh3 = {kBeh, kBeh, kBeh};
  Applied a = Apply(beh3, {0x0B, 0x07, 0x0D});
  EXPECT_EQ(a.error, TT_Err_Ok);
  EXPECT_EQ(a.glyphs, (std::vector<TT_UShort>{kBehInit, kBehMedi, kBehFina}));
  // Each word lets exactly one feature through: permuted words, permuted forms.
  a = Apply(beh3, {0x0D, 0x0B, 0x07});
  EXPECT_EQ(a.glyphs, (std::vector<TT_UShort>{kBehFina, kBehInit, kBehMedi}));
  // An isolated word (0x0E) passes none of the three.
  a = Apply(beh3, {0x0E, 0x0E, 0x0E});
  EXPECT_EQ(a.error, TT_Err_GSUB_No_Substitution);
  // With words 0 every feature may act, and the first in the lookup list
  // ('fina') takes every position.
  a = Apply(beh3);
  EXPECT_EQ(a.glyphs, (std::vector<TT_UShort>{kBehFina, kBehFina, kBehFina}));
}

TEST_F(GsubTest, DejaVuLatinLigatures) {
  OpenOtl(kDejaVu);
  AddFeatures({{"liga", 0xFFFF}});
  // f=73, i=76, l=79; fi 5042, fl 5043, ffi 5044.
  Applied a = Apply({73, 76, 3, 73, 79, 3, 73, 73, 76});
  EXPECT_EQ(a.error, TT_Err_Ok);
  EXPECT_EQ(a.glyphs, (std::vector<TT_UShort>{5042, 3, 5043, 3, 5044}));
}

}  // namespace
}  // namespace glyphcore_test
