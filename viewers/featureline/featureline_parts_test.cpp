// featureline's parts called in-process: tags, the UTF-8 state machine with
// the bytes it drops and folds, the kerning look-up and its rounding, and the
// alternate choice. No font is open: the character map is unset, so every
// code maps to glyph 0 and only the codes are compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "featureline.h"

namespace {

using namespace featureline;

TEST(FeaturelineParts, MakeTagPacksFourCharactersPaddedWithSpaces) {
  struct Case {
    const char* text;
    uint32_t tag;
  };
  const std::vector<Case> cases = {
      {"init", 0x696E6974}, {"ab", 0x61622020}, {"", 0x20202020}, {"latnextra", 0x6C61746E}, {"\xFF", 0xFF202020},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeTag(c.text), c.tag) << c.text;
}

std::vector<TT_UShort> Codes() { return std::vector<TT_UShort>(CodeString, CodeString + GlyphStringLength); }

TEST(FeaturelineParts, Utf8DecodesFoldsAndDropsAsTheStateMachineSays) {
  struct Case {
    std::string bytes;
    std::vector<TT_UShort> codes;
  };
  const std::vector<Case> cases = {
      {"A\xC3\xA9z", {0x41, 0xE9, 0x7A}},
      {"\xD8\xA8\xD9\x8E", {0x628, 0x64E}},
      {"\xE2\x82\xAC", {0x20AC}},
      // Beyond 16 bits: the lead byte and its continuation bytes are dropped.
      {"\xF0\x9F\x98\x80!", {0x21}},
      // A lone continuation byte is dropped, also after a finished sequence.
      {"\xA9" "A", {0x41}},
      {"\xC3\xA9\xA9", {0xE9}},
      // An ASCII byte inside a sequence is taken as it is, and the
      // continuation after it is folded into it.
      {"\xC3\x61\xA9", {0x61, 0x1869}},
      // A sequence cut short by the end of the text yields nothing.
      {"\xE2\x82", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Utf8ToGlyphs(c.bytes.c_str());
    EXPECT_EQ(Codes(), c.codes) << testing::PrintToString(c.bytes);
    EXPECT_EQ(GlyphStore[0], 0);
  }
}

TEST(FeaturelineParts, TextIsCutAfter128Bytes) {
  const std::string long_text(200, 'x');
  TextToGlyphs(long_text.c_str());
  EXPECT_EQ(GlyphStringLength, 128);
  TextToGlyphs("\xC3\xA9");
  EXPECT_EQ(Codes(), (std::vector<TT_UShort>{0xC3, 0xA9}));
  // 128 bytes are read, not 128 characters: 64 two-byte sequences.
  std::string pairs;
  for (int i = 0; i < 100; ++i) pairs += "\xC3\xA9";
  Utf8ToGlyphs(pairs.c_str());
  EXPECT_EQ(GlyphStringLength, 64);
}

TEST(FeaturelineParts, KerningIsSummedOverHorizontalFormat0TablesAndRounded) {
  // Pairs sorted by left * 65536 + right, as fonts store them.
  const TT_Kern_0_Pair pairs[] = {{0, 5, 100}, {2, 3, -100}, {2, 7, 63}, {3, 2, 1}, {9, 9, 200}};
  const TT_Kern_0_Pair more[] = {{2, 3, -28}};
  TT_Kern_Subtable tables[4] = {};
  tables[0].loaded = true;
  tables[0].coverage = 1;
  tables[0].kern0 = {5, 0, 0, 0, pairs};
  tables[1] = tables[0];
  tables[1].coverage = 0;  // vertical: not used
  tables[2] = tables[0];
  tables[2].format = 2;  // class kerning: not used
  tables[3].loaded = true;
  tables[3].coverage = 1;
  tables[3].kern0 = {1, 0, 0, 0, more};
  Kerning = {0, 4, tables};
  InstanceMetrics.x_scale = 32768;  // 0.5
  InstanceMetrics.y_scale = 32768;

  struct Case {
    std::vector<TT_UShort> string;
    uint32_t position;
    int64_t kx;
  };
  const std::vector<Case> cases = {
      // -100 - 28 units at 0.5: -64 in 1/64 pixel, exactly one pixel.
      {{2, 3}, 1, -64},
      {{3, 2}, 1, 0},    // 0.5 + 32, cleared
      {{2, 7}, 1, 0},    // 31 + 32 = 63, cleared
      {{9, 9}, 1, 128},  // 100 + 32 = 132
      {{2, 4}, 1, 0},    // no such pair
      // The first glyph's left neighbour is glyph 0.
      {{5, 2}, 0, 64},  // 50 + 32
      {{9, 9, 9}, 2, 128},
  };
  for (const Case& c : cases) {
    int64_t kx = 1;
    int64_t ky = 1;
    GetKerning(c.string.data(), c.position, &kx, &ky);
    EXPECT_EQ(kx, c.kx) << testing::PrintToString(c.string) << " at " << c.position;
    EXPECT_EQ(ky, 0);
  }
  Kerning = {};
}

TEST(FeaturelineParts, ChooseAlternateTakesTheLast) {
  TT_UShort alternates[3] = {7, 8, 9};
  EXPECT_EQ(ChooseAlternate(0, 1, 3, alternates, nullptr), 2);
  EXPECT_EQ(ChooseAlternate(5, 1, 1, alternates, nullptr), 0);
}

TEST(FeaturelineParts, HandleEventSwitchesOnlyTheCapitalLetters) {
  KerningOn = SbitOn = GsubApply = Hinting = true;
  for (const int key : {'K', 'B', 'G', 'h', 'k', 'b', 'g', 'H'})
    EXPECT_TRUE(HandleEvent(Event{PlainKey, key}));
  EXPECT_FALSE(KerningOn);
  EXPECT_FALSE(SbitOn);
  EXPECT_FALSE(GsubApply);
  EXPECT_FALSE(Hinting);
  EXPECT_FALSE(HandleEvent(Event{QuitRequest, 0}));
  PointSize = 499;
  EXPECT_TRUE(HandleEvent(Event{SizeStep, 10}));
  EXPECT_EQ(PointSize, 500);
  EXPECT_TRUE(HandleEvent(Event{SizeStep, -1000}));
  EXPECT_EQ(PointSize, 1);
}

}  // namespace
