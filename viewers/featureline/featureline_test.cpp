// featureline, run headless: its texts and statuses, the status line read
// back after every key, and the glyph sequence each picture shows.
//
// The test fonts (viewers/testdata/make_featureline_fixtures.py) draw every
// glyph as a box whose height names it: feature.ttf and arabic.ttf at 72 dpi
// and 64 points give boxes 32 px wide in 64 px advances, (1 + glyph index)
// * 4 px high. A picture's runs of ink, read along the line, are the glyphs
// it drew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "viewer_run.h"

namespace {

namespace fs = std::filesystem;
using viewer_run::FindInk;
using viewer_run::Ink;
using viewer_run::Picture;
using viewer_run::Result;

const std::string kProgram = FEATURELINE_PATH;
const std::string kData = TESTDATA_DIR;
const std::string kFeature = kData + "/feature.ttf";
const std::string kArabic = kData + "/arabic.ttf";
const std::string kSbit = kData + "/feature_sbit.ttf";
const std::string kBoxes = kData + "/boxes.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char kCompleted[] = "Execution completed successfully.\n";

// Glyph indices of feature.ttf and arabic.ttf; glyph n is (n + 1) * 4 px high.
enum FeatureGlyph { kA = 2, kV = 3, kF = 4, kI = 5, kFI = 6, kLowA = 7, kALocl = 8, kAAlt2 = 10 };
enum ArabicGlyph { kBehIsol = 3, kBehInit = 4, kBehMedi = 5, kBehFina = 6, kAlef = 7 };

std::string UsageText(const std::string& program) {
  return "\n"
         "featureline: TrueType Open String Test Display -- part of the Quillmark project\n"
         "-------------------------------------------------------------------------------\n"
         "\n"
         "Usage: " + program + " [options below] ppem fontname[.ttf|.ttc] [string|-]\n"
         "\n"
         "  -c C   use font with index C in TrueType collection (default: 0)\n"
         "  -f F   use feature F (can be specified more than once)\n"
         "  -g     gray-level rendering\n"
         "  -l L   use language L\n"
         "  -r R   use resolution R dpi (default: 96)\n"
         "  -s S   use script S\n"
         "  -u     interpret input data as UTF8-encoded\n"
         "  -v     display string vertically\n"
         "  -x     display string from right to left\n"
         "\n"
         "    F, L, and S must be specified as 4-character tags.\n"
         "    Specifying only F and S selects default language system of S.\n"
         "    Specifying only L and S selects the req. feature of L only (if any).\n"
         "\n"
         "    If `-' is specified as input string, stdin is read instead.\n"
         "\n";
}

using viewer_run::Shown;

Shown Show(const std::vector<std::string>& args, const std::string& keys = "", int input_fd = -1) {
  return viewer_run::Show(kProgram, args, keys, input_fd);
}

// At 72 dpi, 64 points: 16 font units a pixel in the box fonts.
std::vector<std::string> Args(std::vector<std::string> options, const std::string& font, const std::string& text,
                              const std::string& size = "64") {
  options.insert(options.end(), {"-r", "72", size, font, text});
  return options;
}

std::vector<std::string> StatusLines(const fs::path& shots) { return viewer_run::FirstTextRows(shots); }

std::vector<Picture> Pictures(const fs::path& shots) {
  std::vector<Picture> pictures;
  for (const fs::path& png : viewer_run::Snapshots(shots, ".png")) {
    pictures.emplace_back();
    EXPECT_TRUE(viewer_run::ReadPng(png, &pictures.back()));
  }
  return pictures;
}

Picture FirstPicture(const fs::path& shots) {
  std::vector<Picture> pictures = Pictures(shots);
  EXPECT_FALSE(pictures.empty());
  return pictures.empty() ? Picture{} : pictures.front();
}

// The picture below the status line (its first 8 pixel rows).
constexpr int kTop = 8;
Ink StringInk(const Picture& picture) { return FindInk(picture, kTop, picture.height - 1); }

bool ColumnLit(const Picture& p, int x) {
  for (int y = kTop; y < p.height; ++y)
    if (p.At(x, y) > 0) return true;
  return false;
}

bool RowLit(const Picture& p, int y) {
  for (int x = 0; x < p.width; ++x)
    if (p.At(x, y) > 0) return true;
  return false;
}

// The boxes of ink between empty columns (across) or empty rows (down), in
// screen order: left to right, or top to bottom.
std::vector<Ink> Runs(const Picture& p, bool down = false) {
  std::vector<Ink> runs;
  const int end = down ? p.height : p.width;
  for (int i = down ? kTop : 0; i < end;) {
    if (!(down ? RowLit(p, i) : ColumnLit(p, i))) {
      ++i;
      continue;
    }
    int j = i;
    while (j < end && (down ? RowLit(p, j) : ColumnLit(p, j))) ++j;
    runs.push_back(down ? FindInk(p, i, j - 1) : Ink{});
    if (!down) {
      Ink ink;
      for (int x = i; x < j; ++x)
        for (int y = kTop; y < p.height; ++y)
          if (p.At(x, y) > 0) {
            if (ink.Empty()) ink.left = x, ink.top = y, ink.bottom = y;
            ink.right = x;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
          }
      runs.back() = ink;
    }
    i = j;
  }
  return runs;
}

// The glyphs a picture of box glyphs shows, read from the run heights.
std::vector<int> Glyphs(const Picture& p, bool down = false) {
  std::vector<int> glyphs;
  for (const Ink& run : Runs(p, down)) {
    const int height = run.bottom - run.top + 1;
    glyphs.push_back(height % 4 == 0 ? height / 4 - 1 : -height);
  }
  return glyphs;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------

TEST(FeaturelineUsage, WrongCommandLinesPrintUsageOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string err;  // before the usage block
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"12"}, ""},
      {{"-f", "liga", "12"}, ""},
      {{"-c", "-1", "12", kFeature}, ""},
      {{"-c", "one", "12", kFeature}, ""},
      {{"-r", "0", "12", kFeature}, ""},
      {{"-r", "-5", "12", kFeature}, ""},
      {{"-r", "65536", "12", kFeature}, ""},
      {{"-q", "12", kFeature}, "featureline: illegal option -- q\n"},
      {{"-k", "12", kFeature}, "featureline: illegal option -- k\n"},
      {{"-f"}, "featureline: option requires an argument -- f\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, "");
    EXPECT_EQ(shown.result.err, c.err + UsageText(kProgram));
    EXPECT_TRUE(viewer_run::Snapshots(shown.shots, ".png").empty());
  }
}

TEST(FeaturelineStartUp, FatalMessagesEndWithStatusOneBeforeTheScreen) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"12", kData + "/nosuchfont"}, "Could not find/open `" + kData + "/nosuchfont.ttc'.\n"},
      {{"12", kData + "/make_fixtures.py"},
       "Error while opening `" + kData + "/make_fixtures.py', code = 0x3.\n"},
      // A plain font counts as one font: index 0 opens it, 1 does not.
      {{"-c", "1", "12", kFeature}, "There is no collection with index 1 in this font file.\n"},
      {{"-c", "2", "12", kData + "/pair.ttc"}, "There is no collection with index 2 in this font file.\n"},
      // The file counts two fonts, but the second lies past its end.
      {{"-c", "1", "12", kData + "/pair_bad.ttc"},
       "Error while opening collection 1 in `" + kData + "/pair_bad.ttc', code = 0xc.\n"},
      // A 'kern' header of neither known version, and a subtable that
      // announces more pairs than it holds.
      {{"12", kData + "/kern_bad.ttf"}, "Could not get kerning directory, code = 0xc.\n"},
      {{"12", std::string(ENGINE_TESTDATA_DIR) + "/damaged/kern.ttf"},
       "Could not load kerning table, code = 0x26.\n"},
      {{"12", kData + "/maconly.ttf"}, "Sorry, but this font doesn't contain any Unicode mapping table\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, c.out);
    // Every set-up message comes before the graphics mode is entered.
    EXPECT_TRUE(viewer_run::Snapshots(shown.shots, ".png").empty());
  }
}

TEST(FeaturelineStartUp, SizeTheEngineRefusesEndsAfterLeavingGraphicsMode) {
  for (const std::string size : {"0", "40000000"}) {
    const Shown shown = Show({size, kBoxes});
    SCOPED_TRACE(size);
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, "Could not reset instance, code = 0xf.\n");
  }
}

TEST(FeaturelineStartUp, DamagedTablesAndAFailedSubstitutionEndTheProgram) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"-s", "latn", "-f", "liga", "12", kData + "/gdef_bad.ttf"}, "Error while loading GDEF table, code = 0xc.\n"},
      {{"-s", "latn", "-f", "liga", "12", kData + "/gsub_bad.ttf"}, "Error while loading GSUB table, code = 0xc.\n"},
      // Lookups that call each other without end: the engine stops them.
      {{"-s", "latn", "-f", "cycl", "12", std::string(ENGINE_TESTDATA_DIR) + "/gsub_limits.ttf", "a"},
       "Error while rendering string, code = 0x1005.\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, c.out);
  }
}

TEST(FeaturelineStartUp, MissingScriptLanguageOrFeatureNamesItPadded) {
  struct Case {
    std::vector<std::string> options;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"-s", "cyrl", "-f", "liga"}, "Requested script `cyrl' not found.\n"},
      // Tags are cut to four characters and padded with spaces.
      {{"-s", "gr", "-f", "liga"}, "Requested script `gr  ' not found.\n"},
      {{"-s", "latn", "-f", "liga", "-f", "ab"},
       "Requested feature `ab  '\nfor default language system of script `latn' not found.\n"},
      {{"-s", "latnish", "-f", "kern"},
       "Requested feature `kern'\nfor default language system of script `latn' not found.\n"},
      {{"-s", "latn", "-l", "FR"}, "Requested language `FR  '\nfor script `latn' not found.\n"},
      {{"-s", "latn", "-l", "DEU", "-f", "smcp"},
       "Requested feature `smcp'\nfor script `latn', language `DEU ' not found.\n"},
      // The first missing one in the order of selection is reported.
      {{"-s", "latn", "-l", "XX", "-f", "smcp"}, "Requested language `XX  '\nfor script `latn' not found.\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(Args(c.options, kFeature, "fia"));
    SCOPED_TRACE(testing::PrintToString(c.options));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, c.out);
  }
}

TEST(FeaturelineStartUp, SelectionsThatFindNothingToApplyAreSilent) {
  // -s alone, -f or -l without -s, and -s with a language system that has no
  // required feature: nothing is substituted and there is no GSUB part.
  const std::vector<std::vector<std::string>> cases = {
      {"-s", "latn"}, {"-f", "liga"}, {"-l", "TRK"}, {"-s", "latn", "-l", "DEU"}};
  for (const auto& options : cases) {
    const Shown shown = Show(Args(options, kFeature, "fia"));
    SCOPED_TRACE(testing::PrintToString(options));
    EXPECT_EQ(shown.result.status, 0);
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].find("GSUB"), std::string::npos) << lines[0];
    EXPECT_EQ(Glyphs(FirstPicture(shown.shots)), (std::vector<int>{kF, kI, kLowA}));
  }
}

// ---------------------------------------------------------------------------

TEST(FeaturelineKeys, StatusLineEndsAfterHintingWithoutKerningBitmapsOrGsub) {
  // boxes.ttf has none of the three. h switches hinting; K, B, G, k and the
  // other keys only redraw; + - u j change the size.
  const Shown shown = Show({"-r", "72", "20", kBoxes, "AB"}, "hKBGkh+jxq");
  EXPECT_EQ(shown.result.status, 0);
  EXPECT_EQ(shown.result.out, std::string(kCompleted) + "Fails = 0.\n");
  const std::vector<std::string> expected = {
      "boxes.ttf:  ptsize: 20  hinting: on",  "boxes.ttf:  ptsize: 20  hinting: off",
      "boxes.ttf:  ptsize: 20  hinting: off", "boxes.ttf:  ptsize: 20  hinting: off",
      "boxes.ttf:  ptsize: 20  hinting: off", "boxes.ttf:  ptsize: 20  hinting: off",
      "boxes.ttf:  ptsize: 20  hinting: on",  "boxes.ttf:  ptsize: 30  hinting: on",
      "boxes.ttf:  ptsize: 29  hinting: on",  "boxes.ttf:  ptsize: 29  hinting: on",
  };
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "picture " << i;
}

TEST(FeaturelineKeys, SizeKeysClampTo1Through500) {
  const Shown up = Show({"495", kBoxes, "A"}, "++");
  const Shown down = Show({"5", kBoxes, "A"}, "-j");
  const std::vector<std::string> a = StatusLines(up.shots);
  const std::vector<std::string> b = StatusLines(down.shots);
  ASSERT_GE(a.size(), 3u);
  ASSERT_GE(b.size(), 3u);
  EXPECT_EQ(a[1], "boxes.ttf:  ptsize: 500  hinting: on");
  EXPECT_EQ(a[2], "boxes.ttf:  ptsize: 500  hinting: on");
  EXPECT_EQ(b[1], "boxes.ttf:  ptsize: 1  hinting: on");
  EXPECT_EQ(b[2], "boxes.ttf:  ptsize: 1  hinting: on");
}

TEST(FeaturelineKeys, KBAndGSwitchTheirPartsOfTheStatusLine) {
  const Shown shown = Show(Args({"-s", "latn", "-f", "liga"}, kFeature, "fia"), "KKGGkbgq");
  EXPECT_EQ(shown.result.status, 0);
  const std::string on = "feature.ttf:  ptsize: 64  hinting: on  kerning: on  GSUB: on";
  const std::vector<std::string> expected = {
      on,
      "feature.ttf:  ptsize: 64  hinting: on  kerning: off  GSUB: on",
      on,
      "feature.ttf:  ptsize: 64  hinting: on  kerning: on  GSUB: off",
      on, on, on, on,  // k, b and g are other keys
  };
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "picture " << i;
}

TEST(FeaturelineKeys, FailsCountsARefusedGlyphOncePerRedraw) {
  struct Case {
    std::string text;
    std::string keys;
    int fails;
  };
  const std::vector<Case> cases = {{"AXA", "", 1}, {"AXA", "uu", 3}, {"XAX", "hK", 6}, {"AAA", "uu", 0}};
  for (const Case& c : cases) {
    const Shown shown = Show({"12", kBoxes, c.text}, c.keys);
    SCOPED_TRACE(c.text + " keys " + c.keys);
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(shown.result.out, std::string(kCompleted) + "Fails = " + std::to_string(c.fails) + ".\n");
  }
}

TEST(FeaturelineStatus, LongFileNameIsCutSoTheLineFitsItsBuffer) {
  const std::string name = std::string(120, 'n') + ".ttf";
  fs::path shots;
  const Result result = viewer_run::RunOnFontNamed(kProgram, kBoxes, name, {"12", name}, &shots);
  EXPECT_EQ(result.status, 0);
  const std::vector<fs::path> txts = viewer_run::Snapshots(shots, ".txt");
  ASSERT_FALSE(txts.empty());
  const std::vector<std::string> rows = viewer_run::TextRows(txts.front());
  ASSERT_GE(rows.size(), 2u);
  const std::string suffix = ":  ptsize: 12  hinting: on";
  EXPECT_EQ(rows[0] + rows[1], name.substr(0, 127 - suffix.size()) + suffix);
}

// ---------------------------------------------------------------------------

TEST(FeaturelineInput, StandardInputGivesOneLineOfAtMost128Characters) {
  // At 3 points and 72 dpi 'A' of boxes.ttf is 3 px: 128 of them 384 px.
  struct Case {
    std::string input;
    off_t read;  // bytes taken from the input
    Ink ink;
  };
  const std::vector<Case> cases = {
      {"", 0, {}},
      {"\nAAA", 1, {}},
      {"AAA\nAAAA", 4, {315, 323, -1, -1}},
      {"AAA", 3, {315, 323, -1, -1}},
      // The rest of a long line stays unread.
      {std::string(200, 'A') + "\n", 128, {128, 511, -1, -1}},
  };
  for (const Case& c : cases) {
    const fs::path dir = viewer_run::MakeTempDir("stdin");
    const fs::path path = dir / "input";
    {
      std::ofstream out(path, std::ios::binary);
      out << c.input;
    }
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const Shown shown = Show({"-r", "72", "3", kBoxes, "-"}, "", fd);
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    close(fd);
    SCOPED_TRACE(testing::PrintToString(c.input));
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(offset, c.read);
    const Ink ink = StringInk(FirstPicture(shown.shots));
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.right, c.ink.right);
  }
}

TEST(FeaturelineInput, TextArgumentIsBytesOrUtf8) {
  // boxes.ttf at 100 points: U+00E9 is the 20 px box, 'A' the 100 px one,
  // both 50 px high; unmapped characters draw glyph 0, a box 40 x 70 px 5 px
  // into a 50 px advance. The box is centred, its bottom on the baseline:
  // 50 px high, the baseline is (480 - 50) / 2 = 215 px above the bottom.
  struct Case {
    bool utf8;
    std::string text;
    Ink ink;
  };
  const std::vector<Case> cases = {
      {true, "\xC3\xA9", {310, 329, 215, 264}},
      // Two characters, U+00C3 and U+00A9, neither mapped: 95 px measured.
      {false, "\xC3\xA9", {277, 366, 205, 274}},
      {false, "\xE9", {310, 329, 215, 264}},
      // A 4-byte sequence yields nothing, a lone continuation byte too.
      {true, "\xF0\x9F\x98\x80", {}},
      {true, "\xA9" "A", {270, 369, 215, 264}},
      {false, "-A", {}},  // a text beginning with '-' is read from standard input
      {false, "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-r", "72", "100", kBoxes, c.text};
    if (c.utf8) args.insert(args.begin(), "-u");
    const Shown shown = Show(args);
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_EQ(shown.result.status, 0);
    const Ink ink = StringInk(FirstPicture(shown.shots));
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.right, c.ink.right);
    EXPECT_EQ(ink.top, c.ink.top);
    EXPECT_EQ(ink.bottom, c.ink.bottom);
  }
}

TEST(FeaturelineInput, NoTextShowsTheDefaultSentence) {
  const Shown implicit = Show({"24", kDejaVu});
  const Shown given = Show({"24", kDejaVu, "The quick brown fox jumps over the lazy dog"});
  const Picture a = FirstPicture(implicit.shots);
  EXPECT_FALSE(StringInk(a).Empty());
  EXPECT_EQ(a.gray, FirstPicture(given.shots).gray);
}

// ---------------------------------------------------------------------------

TEST(FeaturelinePicture, UnicodeMapThreeOneIsTakenOverAZeroZeroMapListedFirst) {
  // unifirst.ttf: (0,0) sends 'A' to the 20 px box, the (3,1) after it to the 100 px one.
  const Shown shown = Show({"-r", "72", "100", kData + "/unifirst.ttf", "A"});
  const Ink ink = StringInk(FirstPicture(shown.shots));
  EXPECT_EQ(ink.left, 270);
  EXPECT_EQ(ink.right, 369);
}

TEST(FeaturelinePicture, CollectionIndexChoosesTheFont) {
  // At 20 ppem the first font's 'A' is 16 px high, the second's 6 px; the
  // second lists a (1,0) map before its (3,1) map.
  struct Case {
    std::string index;
    int height;
  };
  for (const Case& c : {Case{"0", 16}, Case{"1", 6}}) {
    const Shown shown = Show({"-c", c.index, "-r", "72", "20", kData + "/pair.ttc", "A"});
    SCOPED_TRACE(c.index);
    EXPECT_EQ(shown.result.status, 0);
    const Ink ink = StringInk(FirstPicture(shown.shots));
    EXPECT_EQ(ink.bottom - ink.top + 1, c.height);
  }
}

TEST(FeaturelinePicture, FourLayoutsPlaceTheFirstGlyphFirstInTheirDirection) {
  // V f a: boxes 16, 20 and 32 px high. The measured box is 2 * 64 + 40 =
  // 168 px wide, so left to right the pen starts at (640 - 168) / 2 = 236
  // and right to left at 404, the first glyph's advance ending there.
  struct Case {
    std::vector<std::string> options;
    bool down;
    std::vector<int> glyphs;  // in screen order, left to right or top to bottom
    int first_left;           // the first glyph's ink, when the case checks it
  };
  const std::vector<Case> cases = {
      {{}, false, {kV, kF, kLowA}, 244},
      {{"-x"}, false, {kLowA, kF, kV}, 404 - 64 + 8},
      {{"-v"}, true, {kV, kF, kLowA}, -1},
      {{"-v", "-x"}, true, {kLowA, kF, kV}, -1},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(Args(c.options, kFeature, "Vfa"));
    SCOPED_TRACE(testing::PrintToString(c.options));
    EXPECT_EQ(shown.result.status, 0);
    const Picture picture = FirstPicture(shown.shots);
    EXPECT_EQ(Glyphs(picture, c.down), c.glyphs);
    if (c.first_left >= 0) {
      const std::vector<Ink> runs = Runs(picture);
      ASSERT_EQ(runs.size(), 3u);
      EXPECT_EQ((c.options.empty() ? runs.front() : runs.back()).left, c.first_left);
    }
  }
}

TEST(FeaturelinePicture, LigatureIsDrawnWithFewerGlyphsAndUndoneByG) {
  const Shown shown = Show(Args({"-s", "latn", "-f", "liga"}, kFeature, "fia"), "GG");
  const std::vector<Picture> pictures = Pictures(shown.shots);
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(pictures.size(), 3u);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Glyphs(pictures[0]), (std::vector<int>{kFI, kLowA}));
  EXPECT_EQ(lines[0], "feature.ttf:  ptsize: 64  hinting: on  kerning: on  GSUB: on");
  EXPECT_EQ(Glyphs(pictures[1]), (std::vector<int>{kF, kI, kLowA}));
  EXPECT_EQ(lines[1], "feature.ttf:  ptsize: 64  hinting: on  kerning: on  GSUB: off");
  EXPECT_EQ(Glyphs(pictures[2]), (std::vector<int>{kFI, kLowA}));
}

TEST(FeaturelinePicture, RequiredFeatureAlternatesAndFeatureOrder) {
  struct Case {
    std::vector<std::string> options;
    std::vector<int> glyphs;
  };
  const std::vector<Case> cases = {
      // TRK's required feature alone, applied everywhere.
      {{"-s", "latn", "-l", "TRK"}, {kF, kI, kALocl}},
      // The default language system: its features, no required one.
      {{"-s", "latn", "-f", "liga"}, {kFI, kLowA}},
      // Of two alternates the last is chosen.
      {{"-s", "latn", "-f", "salt"}, {kF, kI, kAAlt2}},
      {{"-s", "latn", "-l", "DEU", "-f", "salt", "-f", "liga"}, {kFI, kAAlt2}},
      // Lookups run in the font's lookup order, not the order the features
      // were added in: salt's lookup comes before locl's, so 'a' becomes
      // a.alt2 and locl finds nothing left to change.
      {{"-s", "latn", "-l", "TRK", "-f", "salt"}, {kF, kI, kAAlt2}},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(Args(c.options, kFeature, "fia"));
    SCOPED_TRACE(testing::PrintToString(c.options));
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(Glyphs(FirstPicture(shown.shots)), c.glyphs);
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("  GSUB: on"), std::string::npos) << lines[0];
  }
}

TEST(FeaturelinePicture, SubstitutedStringLongerThan128GlyphsIsDrawnWhole) {
  // ss01 makes each V two glyphs: 100 V become 200 boxes. At 3 points one
  // advance is 3 px and each box 2 px of ink, so all 200 fit on the screen.
  const Shown shown = Show(Args({"-s", "latn", "-f", "ss01"}, kFeature, std::string(100, 'V'), "3"), "G");
  const std::vector<Picture> pictures = Pictures(shown.shots);
  ASSERT_GE(pictures.size(), 2u);
  EXPECT_EQ(shown.result.out, std::string(kCompleted) + "Fails = 0.\n");
  EXPECT_EQ(Runs(pictures[0]).size(), 200u);
  EXPECT_EQ(Runs(pictures[1]).size(), 100u);
}

TEST(FeaturelinePicture, KerningPairMovesTheSecondGlyphByRoundedPixels) {
  // A V = -100 units at a scale of 0.5 (8 points, 1024 units per em): -50
  // in 1/64 pixel, rounded to -64, one pixel. K switches it off. With the
  // ligature formed, the pair is read from the string drawn, where A and V
  // stand side by side after f_i.
  struct Case {
    std::vector<std::string> options;
    std::string text;
    size_t a;  // the run of A; V's is the next
  };
  const std::vector<Case> cases = {{{}, "AV", 0}, {{"-s", "latn", "-f", "liga"}, "fiAV", 1}};
  for (const Case& c : cases) {
    const Shown shown = Show(Args(c.options, kFeature, c.text, "8"), "K");
    SCOPED_TRACE(c.text + " " + testing::PrintToString(c.options));
    const std::vector<Picture> pictures = Pictures(shown.shots);
    ASSERT_GE(pictures.size(), 2u);
    const std::vector<Ink> kerned = Runs(pictures[0]);
    const std::vector<Ink> plain = Runs(pictures[1]);
    const size_t v = c.a + 1;
    ASSERT_GT(kerned.size(), std::max(c.a, v));
    ASSERT_EQ(plain.size(), kerned.size());
    const int kerned_gap = std::abs(kerned[v].left - kerned[c.a].left);
    const int plain_gap = std::abs(plain[v].left - plain[c.a].left);
    EXPECT_EQ(plain_gap, 8);
    EXPECT_EQ(kerned_gap, 7);
  }
}

TEST(FeaturelinePicture, MarkTakesNoRoom) {
  // feature.ttf classes U+0301 a mark in its GDEF; arabic.ttf has no GDEF
  // and U+064E becomes a mark through the classes the program builds. The
  // mark's ink lies over the glyph before it, so the line is as wide as
  // without the mark.
  struct Case {
    std::string font;
    std::string with_mark;
    std::string without;
  };
  const std::vector<Case> cases = {
      {kFeature, Utf8(u"A\u0301A"), "AA"},
      {kArabic, Utf8(u"\u0628\u064E\u0628"), Utf8(u"\u0628\u0628")},
  };
  for (const Case& c : cases) {
    const Ink with_mark = StringInk(FirstPicture(Show(Args({"-u"}, c.font, c.with_mark)).shots));
    const Ink without = StringInk(FirstPicture(Show(Args({"-u"}, c.font, c.without)).shots));
    SCOPED_TRACE(c.font);
    EXPECT_EQ(with_mark.left, without.left);
    EXPECT_EQ(with_mark.right, without.right);
  }
}

TEST(FeaturelinePicture, ArabicLettersTakeTheirJoiningForms) {
  struct Case {
    std::u16string text;
    std::vector<int> glyphs;  // left to right, as the string runs without -x
  };
  const std::vector<Case> cases = {
      {u"\u0628", {kBehIsol}},
      {u"\u0628\u0628\u0628", {kBehInit, kBehMedi, kBehFina}},
      {u"\u0628\u0628\u0628\u0628", {kBehInit, kBehMedi, kBehMedi, kBehFina}},
      // Alef does not join the letter after it; it has no isolated form.
      {u"\u0627\u0628", {kAlef, kBehIsol}},
      {u"\u0628 \u0628", {kBehIsol, kBehIsol}},
  };
  for (const Case& c : cases) {
    const Shown shown =
        Show(Args({"-u", "-s", "arab", "-f", "isol", "-f", "init", "-f", "medi", "-f", "fina"}, kArabic, Utf8(c.text)));
    SCOPED_TRACE(testing::PrintToString(c.glyphs));
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(Glyphs(FirstPicture(shown.shots)), c.glyphs);
  }
}

TEST(FeaturelinePicture, DejaVuArabicShapesToItsPresentationForms) {
  // DejaVu Sans's init, medi and fina give the glyphs its map assigns to
  // the presentation forms U+FE91, U+FE92 and U+FE90.
  const std::vector<std::string> features = {"-u", "-x", "-s", "arab", "-f", "init", "-f", "medi", "-f", "fina"};
  const Picture shaped = FirstPicture(Show(Args(features, kDejaVu, Utf8(u"\u0628\u0628\u0628\u0628"), "24")).shots);
  const Picture plain = FirstPicture(Show(Args({"-u", "-x"}, kDejaVu, Utf8(u"\u0628\u0628\u0628\u0628"), "24")).shots);
  const Picture forms = FirstPicture(Show(Args({"-u", "-x"}, kDejaVu, Utf8(u"\uFE91\uFE92\uFE92\uFE90"), "24")).shots);
  const auto below_status = [](const Picture& p) {
    return std::vector<uint8_t>(p.gray.begin() + kTop * p.width, p.gray.end());
  };
  ASSERT_FALSE(StringInk(shaped).Empty());
  EXPECT_NE(below_status(shaped), below_status(plain));
  EXPECT_EQ(below_status(shaped), below_status(forms));
}

TEST(FeaturelinePicture, EmbeddedBitmapIsDrawnUntilB) {
  // At 20 ppem 'A' has a bitmap: a frame 12 x 16 px. Its outline is a solid
  // box 10 x 16 px. After B the outline is drawn; the sbit part stays.
  for (const bool gray : {false, true}) {
    std::vector<std::string> options;
    if (gray) options.push_back("-g");
    const Shown shown = Show(Args(options, kSbit, "A", "20"), "B");
    SCOPED_TRACE(gray ? "gray" : "mono");
    const std::vector<Picture> pictures = Pictures(shown.shots);
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_GE(pictures.size(), 2u);
    ASSERT_GE(lines.size(), 2u);
    if (!gray) {
      EXPECT_EQ(lines[0], "feature_sbit.ttf:  ptsize: 20  hinting: on  sbit: on");
      EXPECT_EQ(lines[1], "feature_sbit.ttf:  ptsize: 20  hinting: on  sbit: off");
    }
    // On the 40-column gray screen the status line takes two text rows.
    const Ink frame = FindInk(pictures[0], 16, pictures[0].height - 1);
    const Ink box = FindInk(pictures[1], 16, pictures[1].height - 1);
    EXPECT_EQ(frame.right - frame.left + 1, 12);
    EXPECT_EQ(frame.bottom - frame.top + 1, 16);
    EXPECT_EQ(pictures[0].At((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2), 0);
    EXPECT_EQ(box.right - box.left + 1, 10);
    const uint8_t full = pictures[1].At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    EXPECT_GT(full, 0);
    // The bitmap is drawn in the gray of full coverage.
    EXPECT_EQ(pictures[0].At(frame.left, frame.top), full);
  }
  // Vertically the bitmap's top lies its vertical bearing (2 px) below the
  // pen, as an outline's top lies its own (0 px here) below it.
  const std::vector<Picture> vertical = Pictures(Show(Args({"-v"}, kSbit, "A", "20"), "B").shots);
  ASSERT_GE(vertical.size(), 2u);
  EXPECT_EQ(StringInk(vertical[0]).top - StringInk(vertical[1]).top, 2);
  // At another size there is no strike and no sbit part.
  const Shown other = Show(Args({}, kSbit, "A", "21"));
  const std::vector<std::string> lines = StatusLines(other.shots);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "feature_sbit.ttf:  ptsize: 21  hinting: on");
}

}  // namespace
