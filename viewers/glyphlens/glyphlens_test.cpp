// glyphlens, run headless: its texts and statuses, glyph and code stepping
// read back from the status line, the pixel grid, and its pictures against
// the same glyph loaded, turned and magnified by hand through the engine.
//
// boxes.ttf has 8 glyphs, the last one damaged so that it never loads, and
// glyph 1 is an empty space. names.ttf has 'post' names (one of them 200
// characters long), a damaged glyph 5 at code 0x58 and a (3,1) map with
// nothing at code 0: 0x20, 0x41, 0x58, 0x3B1 and last 0x4000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "glyphcore/glyphcore.h"
#include "png_reader.h"
#include "viewer_run.h"

namespace {

namespace fs = std::filesystem;
using viewer_run::Result;

const std::string kProgram = GLYPHLENS_PATH;
const std::string kData = TESTDATA_DIR;
const std::string kBoxes = kData + "/boxes.ttf";
const std::string kNames = kData + "/names.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kLongName = "L" + std::string(198, 'o') + "g";

std::string UsageText() {
  return "\n"
         "glyphlens: simple TrueType glyph viewer -- part of the Quillmark project\n"
         "------------------------------------------------------------------------\n"
         "\n"
         "Usage: " + kProgram + " [options below] fontname[.ttf|.ttc]\n"
         "\n"
         "  -g       gray-level rendering (default: none)\n"
         "  -r R     use resolution R dpi (default: 96)\n"
         "  -z Z     Z:1 magnification (default: 1:1)\n"
         "  -p id    platform id (default: none)\n"
         "  -e id    encoding id (default: none)\n"
         "  -n       don't use the `post' table\n"
         "    If either -p or -e is not set, no cmap will be used.\n"
         "\n";
}

using viewer_run::Shown;

Shown Show(const std::vector<std::string>& args, const std::string& keys = "") {
  return viewer_run::Show(kProgram, args, keys);
}

// The status line of every snapshot: the rows of the 80-column text grid
// joined, each but the last filled out to the grid's width again.
std::vector<std::string> StatusLines(const fs::path& shots) { return viewer_run::JoinedTextRows(shots, 80); }

std::string Status(const std::string& name, int index, bool hinting) {
  char line[512];
  std::snprintf(line, sizeof line, "\"%s\": index = %3d, hinting = %s", name.c_str(), index, hinting ? "ON" : "OFF");
  return line;
}

std::string CodeStatus(const std::string& name, int index, int code, bool hinting) {
  char line[512];
  std::snprintf(line, sizeof line, "\"%s\": index = %3d, code = 0x%x, hinting = %s", name.c_str(), index,
                static_cast<unsigned>(code), hinting ? "ON" : "OFF");
  return std::string(line).substr(0, 127);
}

std::string ErrorStatus(int index, bool hinting, unsigned error) {
  char line[512];
  std::snprintf(line, sizeof line, "\"\": index = %3d, hinting = %s (ERROR 0x%x)", index, hinting ? "ON" : "OFF",
                error);
  return line;
}

TEST(GlyphlensUsage, WrongCommandLinesPrintUsageOnStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"-g", "-n"}, ""},
      {{"-z", "0", kBoxes}, ""},
      {{"-z", "17", kBoxes}, ""},
      {{"-z", "x", kBoxes}, ""},
      {{"-r", "0", kBoxes}, ""},
      {{"-r", "-3", kBoxes}, ""},
      {{"-x", kBoxes}, "glyphlens: illegal option -- x\n"},
      {{"-B", kBoxes}, "glyphlens: illegal option -- B\n"},
      {{"-z"}, "glyphlens: option requires an argument -- z\n"},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, UsageText());
    EXPECT_EQ(shown.result.err, c.err);
    EXPECT_TRUE(viewer_run::Snapshots(shown.shots, ".png").empty());
  }
}

TEST(GlyphlensStartUp, FatalMessagesEndWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{kData + "/nosuchfont"}, "Could not find/open " + kData + "/nosuchfont.ttc.\n"},
      {{kData + "/make_fixtures.py"}, "Error while opening " + kData + "/make_fixtures.py, error code = 0x3.\n"},
      // Either ID alone leaves the other at -1, which no map has.
      {{"-p", "3", kBoxes}, "Invalid platform and/or encoding ID.\n"},
      {{"-e", "1", kBoxes}, "Invalid platform and/or encoding ID.\n"},
      {{"-p", "3", "-e", "5", kBoxes}, "Invalid platform and/or encoding ID.\n"},
      {{"-p", "3", "-e", "1", kData + "/maconly.ttf"}, "Invalid platform and/or encoding ID.\n"},
      // The resolution keeps its low 16 bits: 65536 dpi reaches the engine as 0.
      {{"-r", "65536", kBoxes}, "Could not set device resolutions."},
  };
  for (const Case& c : cases) {
    const Shown shown = Show(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(shown.result.status, 1);
    EXPECT_EQ(shown.result.out, c.out);
    EXPECT_EQ(shown.result.err, "");
  }
  // Only the first operand is the font; the rest are not looked at.
  const Shown extra = Show({kBoxes, kData + "/nosuchfont"});
  EXPECT_EQ(extra.result.status, 0);
  EXPECT_EQ(extra.result.out, "Fails = 0.\n");
  // 70000 dpi is 4464 dpi: the engine takes it, and the size too.
  EXPECT_EQ(Show({"-r", "70000", "-z", "16", kBoxes}).result.out, "Fails = 0.\n");
}

TEST(GlyphlensKeys, GlyphIndexStepsStopAtTheEndsAndRefusedLoadsAreShownAndCounted) {
  // -n: no names, so the status line begins with two double quotes.
  const Shown shown = Show({"-n", kBoxes}, "k}lh{o)xcb-+ujQ");
  EXPECT_EQ(shown.result.status, 0);
  // 8 glyphs: a step up that would reach 7 or beyond lands on 7, the
  // damaged glyph; keys for angle, size and other letters redraw it.
  std::vector<std::string> expected = {
      Status("", 0, true),       Status("", 0, true),        ErrorStatus(7, true, 0xd), ErrorStatus(7, true, 0xd),
      ErrorStatus(7, false, 0xd), Status("", 0, false),
  };
  expected.resize(16, ErrorStatus(7, false, 0xd));
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "picture " << i;
  // Every picture of the damaged glyph reloads it and counts again.
  EXPECT_EQ(shown.result.out, "Fails = 13.\n");
}

TEST(GlyphlensKeys, CodeSteppingSearchesOnAndCanEndJustOutsideTheCodeRange) {
  // Codes with glyphs: 0x20, 0x41, 0x58 (damaged), 0x3B1, 0x4000.
  const Shown shown = Show({"-n", "-p", "3", "-e", "1", kNames}, "lkklll}}kko");
  EXPECT_EQ(shown.result.status, 0);
  const std::vector<std::string> expected = {
      // No lookup before the first picture: glyph 0 with code 0.
      CodeStatus("", 0, 0x0, true),
      CodeStatus("", 1, 0x20, true),
      // Down from 0x20: nothing at 0x1F..0, so the code ends at -1, glyph 0.
      CodeStatus("", 0, -1, true),
      CodeStatus("", 0, -1, true),
      CodeStatus("", 1, 0x20, true),
      CodeStatus("", 3, 0x41, true),
      // The damaged glyph's status has no code.
      ErrorStatus(5, true, 0xd),
      CodeStatus("", 4, 0x4000, true),
      // Up from 0x4000 + 10000: nothing up to 0xFFFF, so the code ends at 65536.
      CodeStatus("", 0, 65536, true),
      CodeStatus("", 4, 0x4000, true),
      CodeStatus("", 2, 0x3B1, true),
      CodeStatus("", 4, 0x4000, true),
  };
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "picture " << i;
  EXPECT_EQ(shown.result.out, "Fails = 1.\n");
}

TEST(GlyphlensNames, StatusLineNamesTheGlyphAndALongNameIsCut) {
  const Shown shown = Show({"-p", "3", "-e", "1", kNames}, "lll}h");
  const std::vector<std::string> expected = {
      CodeStatus(".notdef", 0, 0x0, true), CodeStatus("space", 1, 0x20, true), CodeStatus("A", 3, 0x41, true),
      // A glyph that does not load has no name.
      ErrorStatus(5, true, 0xd),
      // 200 characters of name: the line is cut to 127, name and all.
      CodeStatus(kLongName, 4, 0x4000, true), CodeStatus(kLongName, 4, 0x4000, false),
  };
  const std::vector<std::string> lines = StatusLines(shown.shots);
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "picture " << i;
  EXPECT_EQ(expected[4].size(), 127u);

  // Without a map, by index.
  const Shown byIndex = Show({kNames}, "ll");
  const std::vector<std::string> indexLines = StatusLines(byIndex.shots);
  ASSERT_GE(indexLines.size(), 3u);
  EXPECT_EQ(indexLines[0], Status(".notdef", 0, true));
  EXPECT_EQ(indexLines[2], Status("alpha.test", 2, true));
}

TEST(GlyphlensNames, EveryPostFormatStartsAndFormat3NamesNoGlyph) {
  // The engine's fixtures: 'post' format 1 (the standard Macintosh order),
  // 2.5 (offsets into that order) and 3 (no names at all). A font whose
  // table names nothing still opens; its status lines carry an empty name.
  struct Case {
    std::string font;
    std::vector<std::string> names;  // of glyphs 0, 1 and 2
  };
  const std::string engineData = ENGINE_TESTDATA_DIR;
  const std::vector<Case> cases = {
      {engineData + "/post1.ttf", {".notdef", ".null", "nonmarkingreturn"}},
      {engineData + "/post25.ttf", {".notdef", "A", "B"}},
      {engineData + "/post3.ttf", {"", "", ""}},
  };
  for (const Case& c : cases) {
    const Shown shown = Show({c.font}, "ll");
    SCOPED_TRACE(c.font);
    EXPECT_EQ(shown.result.status, 0);
    EXPECT_EQ(shown.result.out, "Fails = 0.\n");
    const std::vector<std::string> lines = StatusLines(shown.shots);
    ASSERT_GE(lines.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(lines[i], Status(c.names[i], static_cast<int>(i), true)) << "picture " << i;
  }
}

// ---------------------------------------------------------------------------
// Pictures. The test makes each one itself: the glyph loaded, hinted, at
// 150 / Z points and 96 dpi, its points moved by -pivot, turned, magnified,
// moved back, rendered with its origin at the screen's middle less the pivot,
// and the grid laid over it, all through the engine's public calls.

struct View {
  bool gray = false;
  int zoom = 1;
  std::string angleKeys;  // the keys that turn it
  TT_Matrix rotation = {};
};

struct Screen {
  int width = 0, height = 0, pitch = 0;
  std::vector<uint8_t> bits;  // bottom-up, as the program's Surface
  int At(int x, int line) const {
    const uint8_t byte = bits[static_cast<size_t>(line) * pitch + (gray() ? x : x / 8)];
    return gray() ? byte : (byte >> (7 - x % 8)) & 1;
  }
  bool gray() const { return pitch == width; }
};

// The grid as the program lays it: rows chosen by the horizontal origin.
void LayGrid(Screen& screen, int zoom, int originX) {
  for (int i = 0; i < screen.height; ++i) {
    uint8_t* line = screen.bits.data() + static_cast<size_t>(i) * screen.pitch;
    for (int c = 0; c < screen.width; ++c) {
      const bool gridRow = (i - originX) % zoom == 0;
      const bool gridColumn = ((c - originX) % zoom + zoom) % zoom == 0;
      if ((c & 1) != (i & 1) || !(gridRow || gridColumn)) continue;
      if (screen.gray())
        line[c] = static_cast<uint8_t>(4 - line[c]);
      else
        line[c / 8] ^= static_cast<uint8_t>(0x80 >> (c % 8));
    }
  }
}

Screen ByHand(const std::string& font, int glyphIndex, const View& view) {
  Screen screen;
  screen.width = view.gray ? 320 : 640;
  screen.height = view.gray ? 200 : 480;
  screen.pitch = view.gray ? 320 : 80;
  screen.bits.assign(static_cast<size_t>(screen.pitch) * screen.height, 0);
  TT_Engine engine;
  TT_Face face;
  TT_Instance instance;
  TT_Glyph glyph;
  TT_Face_Properties properties;
  TT_Instance_Metrics metrics;
  EXPECT_EQ(TT_Init_Quillmark(&engine), 0);
  const uint8_t palette[5] = {0, 23, 27, 29, 31};
  TT_Set_Raster_Gray_Palette(engine, palette);
  EXPECT_EQ(TT_Open_Face(engine, font.c_str(), &face), 0);
  TT_Get_Face_Properties(face, &properties);
  EXPECT_EQ(TT_New_Instance(face, &instance), 0);
  EXPECT_EQ(TT_New_Glyph(face, &glyph), 0);
  EXPECT_EQ(TT_Set_Instance_Resolutions(instance, 96, 96), 0);
  EXPECT_EQ(TT_Set_Instance_CharSize(instance, 150 / view.zoom * 64), 0);
  TT_Get_Instance_Metrics(instance, &metrics);
  if (!view.angleKeys.empty()) TT_Set_Instance_Transform_Flags(instance, 1, 0);
  const TT_Header& head = properties.header;
  const int pivotX = metrics.x_ppem * ((head.xMax - head.xMin) / 2) / head.units_per_em / 4;
  const int pivotY = metrics.y_ppem * ((head.yMax - head.yMin) / 2) / head.units_per_em / 4;
  const int originX = screen.width / 2 - pivotX;
  const int originY = screen.height / 2 - pivotY;

  EXPECT_EQ(TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(glyphIndex), TTLOAD_DEFAULT), 0);
  if (!view.angleKeys.empty() || view.zoom != 1) {
    TT_Outline outline;
    EXPECT_EQ(TT_Get_Glyph_Outline(glyph, &outline), 0);
    TT_Translate_Outline(&outline, -pivotX * 64, -pivotY * 64);
    if (!view.angleKeys.empty()) TT_Transform_Outline(&outline, &view.rotation);
    const TT_Matrix zoom = {view.zoom * 65536, 0, 0, view.zoom * 65536};
    if (view.zoom != 1) TT_Transform_Outline(&outline, &zoom);
    TT_Translate_Outline(&outline, pivotX * 64, pivotY * 64);
  }
  RasterTarget target = {screen.height, screen.pitch, screen.width, 1, screen.bits.data(),
                         static_cast<int32_t>(screen.bits.size())};
  if (view.gray)
    EXPECT_EQ(TT_Get_Glyph_Pixmap(glyph, &target, originX * 64, originY * 64), 0);
  else
    EXPECT_EQ(TT_Get_Glyph_Bitmap(glyph, &target, originX * 64, originY * 64), 0);
  if (view.zoom > 4) LayGrid(screen, view.zoom, originX);
  TT_Done_Quillmark(engine);
  return screen;
}

// Keys that step glyph indices from 0 to `index`.
std::string StepTo(int index) {
  return std::string(static_cast<size_t>(index / 100), '0') + std::string(static_cast<size_t>(index % 100 / 10), 'o') +
         std::string(static_cast<size_t>(index % 10), 'l');
}

// Compares the program's last picture, below its status line, with a screen
// made by hand; counts the pixels that differ.
int Differences(const Shown& shown, const Screen& expected, size_t picture) {
  const std::vector<fs::path> pngs = viewer_run::Snapshots(shown.shots, ".png");
  EXPECT_GT(pngs.size(), picture);
  if (pngs.size() <= picture) return -1;
  const PngImage image = ReadPng(pngs[picture].string());
  EXPECT_TRUE(image.ok);
  EXPECT_EQ(image.width, expected.width);
  EXPECT_EQ(image.height, expected.height);
  if (!image.ok || image.width != expected.width || image.height != expected.height) return -1;
  const int statusRows = expected.gray() ? 16 : 8;
  int differ = 0;
  for (int y = statusRows; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (image.At(x, y) != expected.At(x, expected.height - 1 - y)) ++differ;
  return differ;
}

int CountInk(const Screen& screen) {
  int ink = 0;
  for (int line = 0; line < screen.height; ++line)
    for (int x = 0; x < screen.width; ++x) ink += screen.At(x, line) != 0;
  return ink;
}

TEST(GlyphlensPicture, TurnedAndMagnifiedGlyphMatchesTheSameDoneByHand) {
  // 'R' has no symmetry to hide a wrong turn or a mirrored one.
  TT_Engine engine;
  TT_Face face;
  TT_CharMap map;
  ASSERT_EQ(TT_Init_Quillmark(&engine), 0);
  ASSERT_EQ(TT_Open_Face(engine, kDejaVu.c_str(), &face), 0);
  TT_UShort platform = 0, encoding = 0;
  int unicode = -1;
  for (TT_UShort i = 0; TT_Get_CharMap_ID(face, i, &platform, &encoding) == 0; ++i)
    if (platform == 3 && encoding == 1) unicode = i;
  ASSERT_GE(unicode, 0);
  ASSERT_EQ(TT_Get_CharMap(face, static_cast<TT_UShort>(unicode), &map), 0);
  const int glyph = TT_Char_Index(map, 'R');
  TT_Done_Quillmark(engine);
  ASSERT_GT(glyph, 0);

  // A quarter turn in single precision: cos truncates to 0, sin to 65535;
  // an eighth of a turn gives 46340 for both.
  const TT_Matrix quarter = {0, 65535, -65535, 0};
  const TT_Matrix eighth = {46340, 46340, -46340, 46340};
  // "x" from 0 turns to 1023, one step short of a full turn.
  const float theta = static_cast<float>(1023 * 3.1415926535 * 0.001953125);
  const auto c1023 = static_cast<TT_Fixed>(std::cos(static_cast<double>(theta)) * 65536.0);
  const auto s1023 = static_cast<TT_Fixed>(std::sin(static_cast<double>(theta)) * 65536.0);
  ASSERT_EQ(c1023, 65534);
  ASSERT_EQ(s1023, -402);
  const TT_Matrix back = {c1023, s1023, -s1023, c1023};
  const std::string b16(16, 'b');
  struct Case {
    View view;
    std::string name;
  };
  const std::vector<Case> cases = {
      {{false, 8, "", {}}, "mono zoom 8"},
      {{false, 1, b16, quarter}, "mono angle 256"},
      {{false, 8, b16, quarter}, "mono zoom 8 angle 256"},
      {{false, 8, "bbbbbbbb", eighth}, "mono zoom 8 angle 128"},
      {{false, 8, "x", back}, "mono zoom 8 angle 1023"},
      {{true, 8, b16, quarter}, "gray zoom 8 angle 256"},
      {{true, 1, b16, quarter}, "gray angle 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    if (c.view.gray) args.push_back("-g");
    args.insert(args.end(), {"-n", "-z", std::to_string(c.view.zoom), kDejaVu});
    const std::string keys = StepTo(glyph) + c.view.angleKeys;
    const Shown shown = Show(args, keys);
    EXPECT_EQ(shown.result.out, "Fails = 0.\n");
    const Screen expected = ByHand(kDejaVu, glyph, c.view);
    EXPECT_GT(CountInk(expected), 100);
    EXPECT_EQ(Differences(shown, expected, keys.size()), 0);
  }
}

// An empty glyph shows the grid alone: at -z 5 (a 30-point glyph, 40 pixels
// per em, boxes.ttf's box 1100 x 900 units: pivot (5, 4), origin (315, 236)
// in mono) every fifth row and column from the horizontal origin on; at
// -z 4 nothing at all.
TEST(GlyphlensPicture, GridFromZoom5OnOnly) {
  for (const bool gray : {false, true}) {
    for (const int zoom : {4, 5, 7}) {
      SCOPED_TRACE(std::string(gray ? "gray" : "mono") + " zoom " + std::to_string(zoom));
      std::vector<std::string> args;
      if (gray) args.push_back("-g");
      args.insert(args.end(), {"-n", "-z", std::to_string(zoom), kBoxes});
      const Shown shown = Show(args, "l");
      EXPECT_EQ(shown.result.out, "Fails = 0.\n");
      const Screen expected = ByHand(kBoxes, 1, View{gray, zoom, "", {}});
      EXPECT_EQ(CountInk(expected) == 0, zoom == 4);
      EXPECT_EQ(Differences(shown, expected, 1), 0);
    }
  }
  // The mono grid's rows at -z 5: origin 315 is a multiple of 5, so rows
  // 0, 5, 10, ... are grid rows: an even one is every other pixel from
  // column 0, an odd one from column 1.
  const Screen mono = ByHand(kBoxes, 1, View{false, 5, "", {}});
  EXPECT_EQ(mono.bits[0], 0xAA);
  EXPECT_EQ(mono.bits[5 * 80], 0x55);
  // In gray a grid pixel on black is colour 4 - 0.
  const Screen gray = ByHand(kBoxes, 1, View{true, 5, "", {}});
  EXPECT_EQ(gray.At(0, 0), 4);
}

}  // namespace
