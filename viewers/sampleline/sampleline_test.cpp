// sampleline, run headless: its texts and statuses, the status line read back
// from the snapshot's text grid, and where the string lands on the screen.
//
// The fixture fonts (viewers/testdata) have 1000 units per em; at -r 72 and
// 100 points one pixel is 10 units. 'A' is a box 100 px wide, 50 px high that
// fills its advance; 'B' has a 10 px left bearing, 'C' hangs 10 px left of
// its pen, 'D' reaches 20 px below the baseline, U+00E9 is 20 px wide and 'X'
// is damaged so that no glyph load can succeed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer_run.h"

namespace {

namespace fs = std::filesystem;
using viewer_run::FindInk;
using viewer_run::Ink;
using viewer_run::Picture;
using viewer_run::Result;

const std::string kProgram = SAMPLELINE_PATH;
const std::string kData = TESTDATA_DIR;
const std::string kBoxes = kData + "/boxes.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char kCompleted[] = "Execution completed successfully.\n";
const char kNoUnicodeMap[] = "Sorry, but this font doesn't contain any Unicode mapping table\n";

std::string UsageText(const std::string& program) {
  return "\n"
         "sampleline: simple String Test Display -- part of the Quillmark project\n"
         "-----------------------------------------------------------------------\n"
         "\n"
         "Usage: " + program + " [options below] ppem fontname[.ttf|.ttc] [string]\n"
         "\n"
         "  -g     gray-level rendering (default: none)\n"
         "  -r R   use resolution R dpi (default: 96)\n"
         "\n";
}

using viewer_run::Shown;

Shown Show(const std::vector<std::string>& args, const std::string& keys = "") {
  return viewer_run::Show(kProgram, args, keys);
}

// The status line of every snapshot, in order (rows of a wrapped line joined).
std::vector<std::string> StatusLines(const fs::path& shots) { return viewer_run::FirstTextRows(shots); }

Picture FirstPicture(const fs::path& shots) {
  Picture picture;
  const std::vector<fs::path> pngs = viewer_run::Snapshots(shots, ".png");
  EXPECT_FALSE(pngs.empty());
  if (!pngs.empty()) {
    EXPECT_TRUE(viewer_run::ReadPng(pngs.front(), &picture));
  }
  return picture;
}

// The picture below the status line (its first 8 pixel rows).
Ink StringInk(const Picture& picture) { return FindInk(picture, 8, picture.height - 1); }

TEST(SamplelineUsage, WrongCommandLinesPrintUsageOnStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"12"}, ""},
      {{"-g", "12"}, ""},
      {{"-r", "0", "12", kBoxes}, ""},
      {{"-r", "-5", "12", kBoxes}, ""},
      {{"-r", "abc", "12", kBoxes}, ""},
      // The engine takes the resolution as 16 bits; a larger one is refused.
      {{"-r", "65536", "12", kBoxes}, ""},
      {{"-x", "12", kBoxes}, "sampleline: illegal option -- x\n"},
      {{"-r"}, "sampleline: option requires an argument -- r\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, UsageText(kProgram));
    EXPECT_EQ(shown.result.err, c.err);
    EXPECT_TRUE(viewer_run::Snapshots(shown.shots, ".png").empty());
  }
}

TEST(SamplelineStartUp, FatalMessagesEndWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"12", kData + "/nosuchfont"}, "Could not find/open " + kData + "/nosuchfont.ttc.\n"},
      // Not a font: tried under its own name only; code 3, unknown format.
      {{"12", kData + "/make_fixtures.py"},
       "Error while opening " + kData + "/make_fixtures.py, error code = 0x3.\n"},
      {{"12", kData + "/maconly.ttf"}, kNoUnicodeMap},
      {{"-g", "12", kData + "/maconly.ttf"}, kNoUnicodeMap},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, c.out);
  }
}

TEST(SamplelineStartUp, SizeTheEngineRefusesEndsAfterLeavingGraphicsMode) {
  // 0 is handed to the engine unchanged; 40000000 points do not fit 26.6.
  for (const std::string size : {"0", "40000000"}) {
    const Shown shown = Show({size, kBoxes});
    SCOPED_TRACE(size);
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out.rfind("error = 0x", 0), 0u) << shown.result.out;
    const std::string tail = "\ncould not reset instance\n";
    ASSERT_GE(shown.result.out.size(), tail.size());
    EXPECT_EQ(shown.result.out.substr(shown.result.out.size() - tail.size()), tail);
  }
}

TEST(SamplelineRun, QuitPrintsFinalLinesAndStatusShowsFileSizeHinting) {
  const Shown shown = Show({"12", kBoxes}, "q");
  EXPECT_EQ(shown.result.status, 0);
  EXPECT_EQ(shown.result.out, std::string(kCompleted) + "Fails = 0.\n");
  EXPECT_EQ(shown.result.err, "");
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "boxes.ttf:   ptsize:   12  hinting: on");
}

TEST(SamplelineRun, SizeThatIsNotANumberIs64Points) {
  const Shown shown = Show({"big", kBoxes});
  EXPECT_EQ(shown.result.status, 0);
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "boxes.ttf:   ptsize:   64  hinting: on");
}

TEST(SamplelineKeys, SizeKeysStepAndClampTo1Through500) {
  struct Case {
    std::string start;
    std::string keys;
    std::vector<int> sizes;  // the size shown before each key, then after the last
  };
  const std::vector<Case> cases = {
      {"495", "++", {495, 500, 500}},
      {"5", "-", {5, 1}},
      {"1", "jj", {1, 1, 1}},
      {"12", "uj+-", {12, 13, 12, 22, 12}},
      // Keys that mean nothing to this program redraw unchanged.
      {"12", "xcvb90{}()ikol=Q", std::vector<int>(17, 12)},
  };
  for (const Case& c : cases) {
    const Shown shown = Show({c.start, kBoxes}, c.keys);
    SCOPED_TRACE(c.start + " " + c.keys);
    EXPECT_EQ(shown.result.status, 0);
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_GE(lines.size(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      char expected[128];
      std::snprintf(expected, sizeof expected, "boxes.ttf:   ptsize: %4d  hinting: on", c.sizes[i]);
      EXPECT_EQ(lines[i], expected) << "picture " << i;
    }
  }
}

TEST(SamplelineKeys, HTogglesHinting) {
  const Shown shown = Show({"-g", "20", kBoxes}, "hhH");
  EXPECT_EQ(shown.result.status, 0);
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "boxes.ttf:   ptsize:   20  hinting: on");
  EXPECT_EQ(lines[1], "boxes.ttf:   ptsize:   20  hinting: off");
  EXPECT_EQ(lines[2], "boxes.ttf:   ptsize:   20  hinting: on");
  EXPECT_EQ(lines[3], "boxes.ttf:   ptsize:   20  hinting: on");  // "H" is another key
}

TEST(SamplelineKeys, FailsCountsARefusedGlyphOncePerRedraw) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    int fails;
  };
  const std::vector<Case> cases = {
      {{"12", kBoxes, "AXA"}, "", 1},
      {{"12", kBoxes, "AXA"}, "uu", 3},
      {{"-g", "12", kBoxes, "XAX"}, "h", 4},
      {{"12", kBoxes, "AXA"}, "xcvb90", 7},
      {{"12", kBoxes, "AAA"}, "uu", 0},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args, c.keys);
    SCOPED_TRACE(testing::PrintToString(c.args) + " keys " + c.keys);
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(shown.result.out, std::string(kCompleted) + "Fails = " + std::to_string(c.fails) + ".\n");
  }
}

TEST(SamplelinePicture, StringIsCentredByItsMeasuredBox) {
  struct Case {
    std::string font;
    bool gray;
    std::string text;
    Ink ink;  // columns and screen rows (top row 0) of the drawn boxes
  };
  const std::string unifirst = kData + "/unifirst.ttf";
  const std::vector<Case> cases = {
      // 300 px measured: the pen starts at (640 - 300) / 2 = 170; the
      // baseline is (480 + 0) / 2 = 240 pixels above the bottom line.
      {kBoxes, false, "AAA", {170, 469, 190, 239}},
      // The box always holds the pen's start, so a left bearing does not
      // narrow the measure: the ink starts 10 px right of the pen.
      {kBoxes, false, "BBB", {180, 469, 190, 239}},
      // Ink left of the pen widens the measure to -10..290: 300 px, so the
      // pen starts at 170 and the ink 10 px before it.
      {kBoxes, false, "CCC", {160, 459, 190, 239}},
      // 20 px below the baseline lower it by 10: (480 - 20) / 2 = 230.
      {kBoxes, false, "DDD", {170, 469, 200, 269}},
      // Byte 0xE9 is looked up as U+00E9, the 20 px box.
      {kBoxes, false, "\xE9", {310, 329, 190, 239}},
      // 'A' through the (3,1) map, not the (1,0) map listed before it.
      {kBoxes, false, "A", {270, 369, 190, 239}},
      // The (0,0) map comes first in this font and sends 'A' to the narrow box.
      {unifirst, false, "A", {310, 329, 190, 239}},
      // 320 x 200 gray screen: pen at 10, baseline 100.
      {kBoxes, true, "AAA", {10, 309, 50, 99}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    if (c.gray) args.push_back("-g");
    for (const char* word : {"-r", "72", "100"}) args.push_back(word);
    args.push_back(c.font);
    args.push_back(c.text);
    const Shown shown = Show(args);
    SCOPED_TRACE(c.font + " '" + c.text + "'" + (c.gray ? " gray" : " mono"));
    EXPECT_EQ(shown.result.status, 0);
    const Picture picture = FirstPicture(shown.shots);
    ASSERT_EQ(picture.width, c.gray ? 320 : 640);
    const Ink ink = StringInk(picture);
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.right, c.ink.right);
    EXPECT_EQ(ink.top, c.ink.top);
    EXPECT_EQ(ink.bottom, c.ink.bottom);
  }
}

TEST(SamplelinePicture, AdvancesNearThe32BitLimitAreMeasuredAndPlaced) {
  // huge.ttf at 6000 points: 8000 pixels per em, each advance 16383500 px
  // (about 2^30 in 26.6), 'A' a 500 px box. Three of them measure
  // 32767500 px, so the second box starts at (640 - 32767500) / 2 + 16383500
  // = 70. Six put the first and last origins beyond what DrawGlyph can take:
  // those are left out, and nothing shows.
  struct Case {
    std::string text;
    Ink ink;
  };
  const std::vector<Case> cases = {
      {"AAA", {70, 569, 8, 239}},
      {"AAAAAA", {}},
  };
  for (const Case& c : cases) {
    const Shown shown = Show({"6000", kData + "/huge.ttf", c.text});
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(shown.result.out, std::string(kCompleted) + "Fails = 0.\n");
    const Ink ink = StringInk(FirstPicture(shown.shots));
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.right, c.ink.right);
    EXPECT_EQ(ink.top, c.ink.top);
    EXPECT_EQ(ink.bottom, c.ink.bottom);
  }
}

TEST(SamplelinePicture, EmptyStringShowsOnlyTheStatusLine) {
  for (const bool gray : {false, true}) {
    std::vector<std::string> args;
    if (gray) args.push_back("-g");
    args.insert(args.end(), {"24", kBoxes, ""});
    const Shown shown = Show(args);
    EXPECT_EQ(shown.result.status, 0);
    const Picture picture = FirstPicture(shown.shots);
    EXPECT_TRUE(StringInk(picture).Empty());
    EXPECT_FALSE(FindInk(picture, 0, 7).Empty());  // the status line itself
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "boxes.ttf:   ptsize:   24  hinting: on");
  }
}

TEST(SamplelinePicture, NoStringShowsTheDefaultSentence) {
  const Shown implicit = Show({"24", kDejaVu});
  const Shown given = Show({"24", kDejaVu, "The quick brown fox jumps over the lazy dog"});
  const Shown other = Show({"24", kDejaVu, "The quick brown fox jumps over the lazy cat"});
  const Picture a = FirstPicture(implicit.shots);
  const Picture b = FirstPicture(given.shots);
  const Picture c = FirstPicture(other.shots);
  EXPECT_FALSE(StringInk(a).Empty());
  EXPECT_EQ(a.gray, b.gray);
  EXPECT_NE(a.gray, c.gray);
}

TEST(SamplelinePicture, StringIsCutAfter128Bytes) {
  // At 3 points and 72 dpi 'A' is 3 px: 128 of them measure 384 px.
  struct Case {
    size_t length;
    Ink ink;
  };
  const std::vector<Case> cases = {
      {127, {129, 509, -1, -1}},
      {128, {128, 511, -1, -1}},
      {129, {128, 511, -1, -1}},
      {200, {128, 511, -1, -1}},
  };
  for (const Case& c : cases) {
    const Shown shown = Show({"-r", "72", "3", kBoxes, std::string(c.length, 'A')});
    SCOPED_TRACE(c.length);
    const Ink ink = StringInk(FirstPicture(shown.shots));
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.right, c.ink.right);
  }
}

TEST(SamplelineStatus, LongFileNameIsCutSoTheLineFitsItsBuffer) {
  const std::string name = std::string(120, 'n') + ".ttf";
  fs::path shots;
  const Result result = viewer_run::RunOnFontNamed(kProgram, kBoxes, name, {"12", name}, &shots);
  EXPECT_EQ(result.status, 0);
  const std::vector<fs::path> txts = viewer_run::Snapshots(shots, ".txt");
  ASSERT_FALSE(txts.empty());
  const std::vector<std::string> rows = viewer_run::TextRows(txts.front());
  ASSERT_GE(rows.size(), 2u);
  // 127 characters: 80 on the first row of the grid, the rest on the next.
  const std::string suffix = ":   ptsize:   12  hinting: on";
  const std::string expected = name.substr(0, 127 - suffix.size()) + suffix;
  EXPECT_EQ(rows[0] + rows[1], expected);
  EXPECT_EQ(rows[0].size(), 80u);
}

}  // namespace
