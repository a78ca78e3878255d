// glyphsheet, run headless: its texts and statuses, the status line read back
// from the snapshot's text grid, where the glyphs land on the screen, and the
// embedded bitmaps.
//
// The fixture fonts (viewers/testdata) have 1000 units per em. boxes.ttf has
// 8 glyphs, the last one damaged so that it never loads; many.ttf has 600
// triangles; sbit.ttf has one strike of 16 pixels per em (12 points at
// 96 dpi) with bitmaps for glyphs 1 and 2, a cut-short one for glyph 3 and
// none for glyphs 0, 4 and 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glyphcore/glyphcore.h"
#include "png_reader.h"
#include "viewer_run.h"

namespace {

namespace fs = std::filesystem;
using viewer_run::Result;

const std::string kProgram = GLYPHSHEET_PATH;
const std::string kData = TESTDATA_DIR;
const std::string kBoxes = kData + "/boxes.ttf";
const std::string kMany = kData + "/many.ttf";
const std::string kSbit = kData + "/sbit.ttf";

const char kCompleted[] = "Execution completed successfully.\n";

std::string UsageText() {
  return "\n"
         "glyphsheet: simple TrueType interpreter tester -- part of the Quillmark project\n"
         "-------------------------------------------------------------------------------\n"
         "\n"
         "Usage: glyphsheet [options below] ppem fontname[.ttf|.ttc] ...\n"
         "\n"
         "  -g     gray-level rendering (default: none)\n"
         "  -r R   use resolution R dpi (default: 96)\n"
         "  -B     use embedded bitmaps (default: none)\n"
         "\n";
}

std::string Fails(int count) { return std::string(kCompleted) + "Fails = " + std::to_string(count) + "\n"; }

using viewer_run::Shown;

Shown Show(const std::vector<std::string>& args, const std::string& keys = "") {
  return viewer_run::Show(kProgram, args, keys);
}

// The status line of every snapshot, in order: the rows of the text grid
// (80 columns in mono, 40 in gray) joined, each but the last filled out to
// the grid's width again.
std::vector<std::string> StatusLines(const fs::path& shots, size_t columns = 80) {
  return viewer_run::JoinedTextRows(shots, columns);
}

// Screen rows the status line takes: one text row in mono, two in gray.
int FirstPictureRow(const PngImage& image) { return image.width == 320 ? 16 : 8; }

std::string Status(const std::string& file, int glyph, int size, bool hinting, const std::string& sbit) {
  char line[256];
  std::snprintf(line, sizeof line, "%s:   Glyph: %4d  ptsize: %4d  hinting: %s  sbit: %s", file.c_str(), glyph,
                size, hinting ? "on" : "off", sbit.c_str());
  return line;
}

PngImage Picture(const fs::path& shots, size_t index) {
  const std::vector<fs::path> pngs = viewer_run::Snapshots(shots, ".png");
  EXPECT_GT(pngs.size(), index);
  if (pngs.size() <= index) return {};
  PngImage image = ReadPng(pngs[index].string());
  EXPECT_TRUE(image.ok);
  return image;
}

// The pixels lit below the status line, as "x,y" words.
std::vector<std::string> LitBelowStatus(const PngImage& image) {
  std::vector<std::string> lit;
  for (int y = FirstPictureRow(image); y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y) != 0) lit.push_back(std::to_string(x) + "," + std::to_string(y));
  return lit;
}

TEST(GlyphsheetUsage, WrongCommandLinesPrintUsageOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the parser's own line before the usage text
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"12"}, ""},
      {{"-g", "-B", "12"}, ""},
      {{"-r", "0", "12", kBoxes}, ""},
      {{"-r", "-5", "12", kBoxes}, ""},
      {{"-r", "dpi", "12", kBoxes}, ""},
      {{"-x", "12", kBoxes}, "glyphsheet: illegal option -- x\n"},
      {{"-z", "12", kBoxes}, "glyphsheet: illegal option -- z\n"},
      {{"-r"}, "glyphsheet: option requires an argument -- r\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, "");
    EXPECT_EQ(shown.result.err, c.message + UsageText());
    EXPECT_TRUE(viewer_run::Snapshots(shown.shots, ".png").empty());
  }
}

TEST(GlyphsheetStartUp, FatalMessagesEndWithStatusOne) {
  const std::string longName = std::string(200, 'f');
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"12", kData + "/nosuchfont"}, "Could not find/open " + kData + "/nosuchfont.ttc.\n", ""},
      {{"12", kData + "/make_fixtures.py"}, "Error while opening " + kData + "/make_fixtures.py, code = 0x3.\n", ""},
      {{"-B", "12", kBoxes}, kBoxes + " does not have embedded bitmap glyphs.\n", ""},
      // A name is cut to 128 characters before the extension goes on.
      {{"12", longName}, "Could not find/open " + longName.substr(0, 128) + ".ttc.\n", ""},
      // The engine takes the resolution as 16 bits: 65536 dpi reaches it as 0.
      {{"-r", "65536", "12", kBoxes}, "Could not set device resolutions.", ""},
      // Sizes the engine refuses end after graphics mode is left.
      {{"0", kBoxes}, "Could not reset instance.\n", "Error = 0xf.\n"},
      {{"40000000", kBoxes}, "Could not reset instance.\n", "Error = 0xf.\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, c.out);
    EXPECT_EQ(shown.result.err, c.err);
  }
}

TEST(GlyphsheetRun, QuitPrintsFinalLinesAndTheStatusLine) {
  struct Case {
    std::vector<std::string> args;
    std::string status;
  };
  const std::vector<Case> cases = {
      {{"24", kBoxes}, Status("boxes.ttf", 0, 24, true, "NONE")},
      {{"-g", "24", kBoxes}, Status("boxes.ttf", 0, 24, true, "NONE")},
      // A size that is not a number is 64 points.
      {{"big", kMany}, Status("many.ttf", 0, 64, true, "NONE")},
      // The resolution is not in the status line.
      {{"-r", "72", "24", kMany}, Status("many.ttf", 0, 24, true, "NONE")},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args, "q");
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(shown.result.err, "");
    const std::vector<std::string> lines = StatusLines(shown.shots, c.args[0] == "-g" ? 40 : 80);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.status);
  }
  // The damaged glyph of boxes.ttf is refused once per picture.
  EXPECT_EQ(Show({"24", kBoxes}, "q").result.out, Fails(1));
  EXPECT_EQ(Show({"24", kMany}, "q").result.out, Fails(0));
}

TEST(GlyphsheetKeys, GlyphSizeAndHintingKeysStepAndStopAtTheEnds) {
  struct Step {
    int glyph;
    int size;
    bool hinting;
  };
  struct Case {
    std::string size;
    std::string keys;
    std::vector<Step> steps;  // the status before each key, then after the last
  };
  const std::vector<Case> cases = {
      // boxes.ttf has 8 glyphs: 0 to 7.
      {"24", "lok{}k)i", {{0, 24, true}, {1, 24, true}, {7, 24, true}, {6, 24, true}, {0, 24, true},
                          {7, 24, true}, {6, 24, true}, {7, 24, true}, {0, 24, true}}},
      {"495", "++-", {{0, 495, true}, {0, 500, true}, {0, 500, true}, {0, 490, true}}},
      {"5", "-jum", {{0, 5, true}, {0, 1, true}, {0, 1, true}, {0, 2, true}, {0, 2, true}}},
      // Angle keys, "H" and "B" without a strike change nothing.
      {"24", "hxcBHh", {{0, 24, true}, {0, 24, false}, {0, 24, false}, {0, 24, false}, {0, 24, false},
                        {0, 24, false}, {0, 24, true}}},
  };
  for (const Case& c : cases) {
    const Shown shown = Show({c.size, kBoxes}, c.keys);
    SCOPED_TRACE(c.size + " " + c.keys);
    EXPECT_EQ(shown.result.status, 0);
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_GE(lines.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_EQ(lines[i], Status("boxes.ttf", c.steps[i].glyph, c.steps[i].size, c.steps[i].hinting, "NONE"))
          << "picture " << i;
  }
}

TEST(GlyphsheetFonts, NAndPStepBetweenFontsAndReopenTheLastAtEitherEnd) {
  // Each opening starts afresh: the command line's size, hinting on, glyph 0.
  const Shown shown = Show({"24", kBoxes, kMany}, "luhnnlpp");
  EXPECT_EQ(shown.result.status, 0);
  const std::vector<std::string> lines = StatusLines(shown.shots);
  const std::vector<std::string> expected = {
      Status("boxes.ttf", 0, 24, true, "NONE"), Status("boxes.ttf", 1, 24, true, "NONE"),
      Status("boxes.ttf", 1, 25, true, "NONE"), Status("boxes.ttf", 1, 25, false, "NONE"),
      Status("many.ttf", 0, 24, true, "NONE"),  Status("many.ttf", 0, 24, true, "NONE"),
      Status("many.ttf", 1, 24, true, "NONE"),  Status("boxes.ttf", 0, 24, true, "NONE"),
      Status("boxes.ttf", 0, 24, true, "NONE"),
  };
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "picture " << i;
  // The count starts again at every opening: boxes.ttf's last picture only.
  EXPECT_EQ(shown.result.out, Fails(1));

  // With one font, both keys reopen it.
  const Shown one = Show({"24", kBoxes}, "lun");
  const std::vector<std::string> again = StatusLines(one.shots);
  ASSERT_GE(again.size(), 4u);
  EXPECT_EQ(again[3], Status("boxes.ttf", 0, 24, true, "NONE"));
  EXPECT_EQ(one.result.out, Fails(1));
}

TEST(GlyphsheetFonts, AFailingFurtherFontEndsTheProgram) {
  const Shown shown = Show({"24", kBoxes, kData + "/nosuchfont"}, "n");
  EXPECT_EQ(shown.result.status, 1);
  EXPECT_EQ(shown.result.out, "Could not find/open " + kData + "/nosuchfont.ttc.\n");
}

TEST(GlyphsheetFails, EveryPictureCountsTheRefusedGlyphAgain) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    int fails;
  };
  const std::vector<Case> cases = {
      {{"24", kBoxes}, "hhu", 4},
      {{"-g", "24", kBoxes}, "hh", 3},
      // From glyph 7 on there is only the damaged glyph; past it, glyph 7
      // is still the first.
      {{"24", kBoxes}, "}}", 3},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args, c.keys);
    SCOPED_TRACE(testing::PrintToString(c.args) + " keys " + c.keys);
    EXPECT_EQ(shown.result.out, Fails(c.fails));
  }
}

TEST(GlyphsheetStatus, LongFileNameIsCutSoTheLineFitsItsBuffer) {
  const std::string name = std::string(124, 'n') + ".ttf";  // 128 characters: opened as it is
  fs::path shots;
  const Result result = viewer_run::RunOnFontNamed(kProgram, kBoxes, name, {"12", name}, &shots);
  EXPECT_EQ(result.status, 0);
  const std::vector<fs::path> txts = viewer_run::Snapshots(shots, ".txt");
  ASSERT_FALSE(txts.empty());
  const std::vector<std::string> rows = viewer_run::TextRows(txts.front());
  ASSERT_GE(rows.size(), 2u);
  // 127 characters: 80 on the first row of the grid, the rest on the next.
  EXPECT_EQ(rows[0] + rows[1], Status(name, 0, 12, true, "NONE").substr(0, 127));
  EXPECT_EQ(rows[0].size(), 80u);
}

// Lines and breaks at 24 points and 96 dpi, 32 pixels per em: the first
// baseline is 480 - 10 - 32 = 438 pixels above the bottom line in mono (and
// 200 - 10 - 32 = 158 in gray), so the lowest ink of the first line is on
// screen row 41 either way; each further line is 32 + 10 pixels lower, and
// no line is started at or below 9 pixels above the bottom line.
TEST(GlyphsheetPicture, FirstBaselineAndLineBreaksAt24Points) {
  // The triangles' advance at 32 pixels per em, hinted, as the engine gives it.
  TT_Engine engine;
  TT_Face face;
  TT_Instance instance;
  TT_Glyph glyph;
  ASSERT_EQ(TT_Init_Quillmark(&engine), 0);
  ASSERT_EQ(TT_Open_Face(engine, kMany.c_str(), &face), 0);
  ASSERT_EQ(TT_New_Instance(face, &instance), 0);
  ASSERT_EQ(TT_New_Glyph(face, &glyph), 0);
  ASSERT_EQ(TT_Set_Instance_Resolutions(instance, 96, 96), 0);
  ASSERT_EQ(TT_Set_Instance_CharSize(instance, 24 * 64), 0);
  ASSERT_EQ(TT_Load_Glyph(instance, glyph, 1, TTLOAD_DEFAULT), 0);
  TT_Big_Glyph_Metrics metrics;
  ASSERT_EQ(TT_Get_Glyph_Big_Metrics(glyph, &metrics), 0);
  TT_Done_Quillmark(engine);
  const int advance = metrics.horiAdvance / 64;

  for (const bool gray : {false, true}) {
    SCOPED_TRACE(gray ? "gray" : "mono");
    const int width = gray ? 320 : 640;
    const int height = gray ? 200 : 480;
    // Where each pen position of a line lies, and how many lines fit.
    std::vector<int> pens;
    for (int x = 4; x + 32 <= width; x += 1 + advance) pens.push_back(x);
    int lines = 0;
    for (int y = height - 10 - 32; y > 9; y -= 42) ++lines;
    ASSERT_EQ(lines, gray ? 4 : 11);

    std::vector<std::string> args;
    if (gray) args.push_back("-g");
    args.insert(args.end(), {"24", kMany});
    const Shown shown = Show(args);
    const PngImage image = Picture(shown.shots, 0);
    ASSERT_EQ(image.width, width);
    // Screen rows that hold the lowest ink of a line: every triangle sits on
    // the baseline, so a line's bottom row has ink under every pen.
    std::vector<int> bottoms;
    for (int y = FirstPictureRow(image); y < height; ++y) {
      bool here = false;
      bool below = false;
      for (int x = 0; x < width; ++x) {
        here = here || image.At(x, y) != 0;
        below = below || (y + 1 < height && image.At(x, y + 1) != 0);
      }
      if (here && !below) bottoms.push_back(y);
    }
    std::vector<int> expected;
    for (int k = 0; k < lines; ++k) expected.push_back(41 + 42 * k);
    EXPECT_EQ(bottoms, expected);
    // On each line's bottom row: one run of ink per glyph, the first one
    // starting at or just right of its pen (the triangle's left bearing is
    // 0.1 em, 3.2 pixels).
    for (const int row : expected) {
      std::vector<int> starts;
      for (int x = 0; x < width; ++x)
        if (image.At(x, row) != 0 && (x == 0 || image.At(x - 1, row) == 0)) starts.push_back(x);
      ASSERT_EQ(starts.size(), pens.size()) << "row " << row;
      for (size_t i = 0; i < pens.size(); ++i) {
        EXPECT_GE(starts[i], pens[i] + 3) << "row " << row << " glyph " << i;
        EXPECT_LE(starts[i], pens[i] + 4) << "row " << row << " glyph " << i;
      }
    }
    EXPECT_EQ(shown.result.out, Fails(0));
  }
}

TEST(GlyphsheetBitmaps, BCyclesTheModesWhereAStrikeFitsAndNoneElsewhere) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    std::vector<std::string> labels;  // before each key, then after the last
  };
  const std::vector<Case> cases = {
      {{"-B", "12", kSbit}, "BBBB", {" if available", "off", "on", " if available", "off"}},
      {{"12", kSbit}, "B", {"off", "on"}},
      // -g leaves the bitmaps off, before or after -B; "B" still cycles.
      {{"-g", "-B", "12", kSbit}, "B", {"off", "on"}},
      {{"-B", "-g", "12", kSbit}, "", {"off"}},
      // 13 points is 17 pixels per em: no strike, and "B" does nothing there.
      {{"-B", "12", kSbit}, "uBjB", {" if available", "NONE", "NONE", " if available", "off"}},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args, c.keys);
    SCOPED_TRACE(testing::PrintToString(c.args) + " keys " + c.keys);
    EXPECT_EQ(shown.result.status, 0);
    const std::vector<std::string> lines = StatusLines(shown.shots, c.args[0] == "-g" ? 40 : 80);
    ASSERT_GE(lines.size(), c.labels.size());
    for (size_t i = 0; i < c.labels.size(); ++i) {
      const std::string& line = lines[i];
      const std::string tail = "sbit: " + c.labels[i];
      EXPECT_EQ(line.substr(line.size() - std::min(line.size(), tail.size())), tail) << "picture " << i;
    }
  }
}

TEST(GlyphsheetBitmaps, BitmapsOnlyLeavesGlyphsWithoutOneOutAndCountsOtherRefusals) {
  // Modes 2, 0, 1: glyph 3's cut-short bitmap is refused, but not with the
  // "no bitmap" code, so in mode 1 it counts; in mode 2 its outline stands in.
  EXPECT_EQ(Show({"-B", "12", kSbit}, "BB").result.out, Fails(1));
  EXPECT_EQ(Show({"-B", "12", kSbit}, "BBBBBB").result.out, Fails(2));
  EXPECT_EQ(Show({"-B", "12", kSbit}, "B").result.out, Fails(0));
}

// At 12 points the first baseline is 480 - 10 - 16 = 454 pixels above the
// bottom line (200 - 10 - 16 = 174 in gray), that is 26 rows below the
// top. Only the two bitmaps are drawn in mode 1: glyph 0 has none, so the
// pen moves on by 1 plus the advance of the glyph drawn last, the outline of
// glyph 5 in the picture before (8 pixels), to 13; glyph 1's 8 x 8 block
// sits 1 pixel right of that pen, its top 8 rows above the baseline (screen
// rows 18 to 25, columns 14 to 21); the pen moves by 1 + 10 to 24, where
// glyph 2's 12-pixel bars lie on rows 25 and 27, one row above the baseline.
TEST(GlyphsheetBitmaps, BitmapsAreDrawnAtTheirBearingsWithTheirAdvances) {
  std::vector<std::string> expected;
  for (int y = 18; y <= 27; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool block = y <= 25 && x >= 14 && x <= 21;
      const bool bars = (y == 25 || y == 27) && x >= 24 && x <= 35;
      if (block || bars) expected.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  struct Case {
    std::vector<std::string> args;
    std::string keys;
  };
  for (const Case& c : {Case{{"-B", "12", kSbit}, "BB"}, Case{{"-g", "12", kSbit}, "B"}}) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Shown shown = Show(c.args, c.keys);
    const PngImage image = Picture(shown.shots, c.keys.size());
    std::vector<std::string> lit = LitBelowStatus(image);
    std::sort(lit.begin(), lit.end(), [](const std::string& a, const std::string& b) {
      const int ay = std::stoi(a.substr(a.find(',') + 1)), by = std::stoi(b.substr(b.find(',') + 1));
      return ay != by ? ay < by : std::stoi(a) < std::stoi(b);
    });
    EXPECT_EQ(lit, expected);
    // In gray, bitmaps are drawn at full coverage: white.
    if (c.args[0] == "-g") {
      EXPECT_EQ(image.At(14, 18), 31);
    }
  }
}

}  // namespace
