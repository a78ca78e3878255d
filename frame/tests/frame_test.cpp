// The display frame on the console, with a scripted engine behind it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "fake_engine.h"
#include "frame/frame.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "run_program.h"

namespace {

// Every test starts in text mode with snapshots going to a scratch
// directory and an empty key script, and ends back in text mode.
class Frame : public ::testing::Test {
 protected:
  // The directory is made once per process, because it is static, and shared by every test; the
  // key script and the scripted engine are emptied so that no test sees another's keys, results or
  // recorded calls.
  void SetUp() override {
    static const std::string dir = MakeTempDirectory("frame-test");
    setenv("QUILLMARK_SCREEN", ("snapshot:" + dir).c_str(), 1);
    SetKeyScript("");
    ResetFakeEngine();
  }
  void TearDown() override {
    // Checked first because several tests leave graphics mode themselves before they end.
    if (ScreenInGraphicsMode()) LeaveGraphicsMode();
  }
};

// A raster drawn as text from its top line: "#" for set bits at depth 1,
// the byte's digit at depth 8.
std::string Picture(const RasterTarget& r, int depth) {
  std::string out;
  for (int top = 0; top < r.rows; ++top) {
    // Direction 1 stores the top line last, so the picture reads the same whatever the raster's
    // line order; at depth 8 each byte prints as '0' plus its value, so only levels 0 to 9 read as
    // digits.
    const int stored = r.direction == 1 ? r.rows - 1 - top : top;
    const auto* line = static_cast<const uint8_t*>(r.bits) + stored * r.pitch;
    for (int x = 0; x < r.width; ++x)
      out += depth == 1 ? ((line[x >> 3] >> (7 - (x & 7))) & 1 ? '#' : '.') : static_cast<char>('0' + line[x]);
    out += '\n';
  }
  return out;
}

// ---------------------------------------------------------------------------
// Graphics modes, the screen and the Surface.

TEST_F(Frame, ModesSetTheirRecordSizesAndTextGrid) {
  struct Case {
    GraphicsMode mode;
    VIOMODEINFO record;
    int width, height, pitch, columns, rows, surfacePitch, surfaceSize;
  };
  // The first 34 bytes of each mode record are compared; the mono Surface packs 640 pixels into 80
  // bytes a line (80 x 480 = 38400 bytes), while the gray one takes a byte a pixel (320 x 200 =
  // 64000).
  const Case cases[] = {
      {Mono, {34, 3, 4, 80, 35, 640, 480, 0, 0, 0, 0, 0, 0, 0}, 640, 480, 80, 80, 60, 80, 38400},
      {Gray, {34, 3, 8, 40, 25, 320, 200, 0, 0, 0, 0, 0, 0, 0}, 320, 200, 320, 40, 25, 320, 64000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Five 9s in the palette show whether entering rewrites it: gray must load its five screen
    // colours, and mono must leave the 9s.
    const uint8_t before[5] = {9, 9, 9, 9, 9};
    std::memcpy(GrayPalette, before, 5);
    // Screen memory starts at 0xAA, so counting 65536 zeros afterwards proves that entering a mode
    // clears all of it.
    std::memset(ScreenMemory, 0xAA, sizeof ScreenMemory);
    ASSERT_EQ(EnterGraphicsMode(c.mode), 1);
    EXPECT_EQ(0, std::memcmp(c.mode == Mono ? &MonoModeInfo : &GrayModeInfo, &c.record, 34));
    VIOMODEINFO now = {};
    // cb is the record size the query is asked to fill.
    now.cb = 34;
    ASSERT_EQ(VioGetMode(&now, 0), 0);
    EXPECT_EQ(0, std::memcmp(&now, &c.record, 34));
    EXPECT_EQ(ScreenWidth, c.width);
    EXPECT_EQ(ScreenHeight, c.height);
    EXPECT_EQ(ScreenPitch, c.pitch);
    EXPECT_EQ(TextColumns, c.columns);
    EXPECT_EQ(TextRows, c.rows);
    ASSERT_EQ(ScreenPointer, ScreenMemory);
    EXPECT_EQ(std::count(ScreenMemory, ScreenMemory + 65536, 0), 65536);
    if (c.mode == Gray) {
      const uint8_t grays[5] = {0, 23, 27, 29, 31};
      EXPECT_EQ(0, std::memcmp(GrayPalette, grays, 5));
    } else {
      EXPECT_EQ(0, std::memcmp(GrayPalette, before, 5));
    }
    ASSERT_EQ(AllocSurface(c.mode == Gray), 0);
    EXPECT_EQ(Surface.rows, c.height);
    EXPECT_EQ(Surface.width, c.width);
    EXPECT_EQ(Surface.pitch, c.surfacePitch);
    EXPECT_EQ(Surface.size, c.surfaceSize);
    EXPECT_EQ(Surface.direction, 1);
    EXPECT_EQ(LeaveGraphicsMode(), 1);
  }
}

// PrintAt leaves the cursor at (6, 5), so the 0,0 found after leaving shows that leaving resets
// it, along with the mode record and the row count of the grid.
TEST_F(Frame, LeavingGivesBackTheTextModeFoundOnEntry) {
  VIOMODEINFO text = {};
  text.cb = 34;
  VioGetMode(&text, 0);
  EXPECT_EQ(text.fbType & VGMT_GRAPHICS, 0);
  ASSERT_EQ(EnterGraphicsMode(Gray), 1);
  PrintAt(5, 5, "x");
  EXPECT_EQ(LeaveGraphicsMode(), 1);
  VIOMODEINFO after = {};
  after.cb = 34;
  VioGetMode(&after, 0);
  EXPECT_EQ(0, std::memcmp(&text, &after, 34));
  EXPECT_EQ(TextRows, 0);
  int column, row;
  GetTextCursor(&column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(ScreenPointer, ScreenMemory);  // the mapping stays
}

// 3 is neither Mono nor Gray: entering fails and stays in text mode, yet the cursor set to (7, 3)
// is still reset.
TEST_F(Frame, AnUnknownModeFailsAndStillResetsTheCursor) {
  SetTextCursor(7, 3);
  EXPECT_EQ(EnterGraphicsMode(3), 0);
  EXPECT_FALSE(ScreenInGraphicsMode());
  int column, row;
  GetTextCursor(&column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
}

TEST_F(Frame, PresentSurfaceTurnsLinesTheRightWayUp) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  std::memset(ScreenMemory, 0xEE, sizeof ScreenMemory);
  // Three lines of four bytes: line 0, the bottom one, holds 1s.
  uint8_t raster[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  EXPECT_EQ(PresentSurface(raster, 3, 4), 1);
  EXPECT_EQ(ScreenMemory[0], 3);
  EXPECT_EQ(ScreenMemory[80], 2);
  EXPECT_EQ(ScreenMemory[160 + 3], 1);
  EXPECT_EQ(ScreenMemory[4], 0xEE);        // beyond the raster's pitch
  EXPECT_EQ(ScreenMemory[240], 0xEE);      // below the raster's lines
  // Zero lines and a null raster both report 1 and leave the screen as the first call left it.
  EXPECT_EQ(PresentSurface(raster, 0, 4), 1);
  EXPECT_EQ(PresentSurface(nullptr, 3, 4), 1);
  EXPECT_EQ(ScreenMemory[0], 3);
}

TEST_F(Frame, PresentSurfaceKeepsOversizedRastersOnTheScreen) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  std::memset(ScreenMemory, 0xEE, sizeof ScreenMemory);
  // Wider than a screen line: the rest of the line is not copied into the next.
  std::vector<uint8_t> wide(2 * 100, 7);
  // Each screen line takes only the first 80 of the 100 bytes, so two raster lines fill offsets 0
  // to 159 and nothing more.
  PresentSurface(wide.data(), 2, 100);
  EXPECT_EQ(ScreenMemory[79], 7);
  EXPECT_EQ(ScreenMemory[80], 7);  // line 1 from raster line 0
  EXPECT_EQ(ScreenMemory[160], 0xEE);
  // Taller than the screen: lines that would land below it are dropped.
  std::memset(ScreenMemory, 0xEE, sizeof ScreenMemory);
  std::vector<uint8_t> tall(80 * 800, 5);
  // 800 lines of 80 bytes: only 480 reach the screen, so offset 480 x 80 = 38400 and the last byte
  // of screen memory keep their 0xEE.
  PresentSurface(tall.data(), 800, 80);
  EXPECT_EQ(ScreenMemory[479 * 80], 5);
  EXPECT_EQ(ScreenMemory[480 * 80], 0xEE);
  EXPECT_EQ(ScreenMemory[65535], 0xEE);
}

TEST_F(Frame, GrayLevelsMapToScreenColoursOnce) {
  ASSERT_EQ(EnterGraphicsMode(Gray), 1);
  ASSERT_EQ(AllocSurface(1), 0);
  auto* s = static_cast<uint8_t*>(Surface.bits);
  // 5 and 200 are not levels and show that only the values 0 to 4 are rewritten.
  const uint8_t levels[7] = {0, 1, 2, 3, 4, 5, 200};
  std::memcpy(s, levels, 7);
  MapSurfaceGrays();
  const uint8_t colours[7] = {0, 23, 27, 29, 31, 5, 200};  // non-levels stay as they are
  EXPECT_EQ(0, std::memcmp(s, colours, 7));
  ClearSurface();
  // ClearSurface must zero all Surface.size bytes.
  EXPECT_EQ(std::count(s, s + Surface.size, 0), Surface.size);
}

TEST_F(Frame, AnUnallocatedSurfaceIsNeverDrawnInto) {
  ASSERT_EQ(EnterGraphicsMode(Gray), 1);
  const RasterTarget kept = Surface;
  // Real sizes with null bits: every call below must see the missing memory and neither write nor
  // call the engine.
  Surface = {200, 320, 320, 1, nullptr, 0};
  ClearSurface();
  MapSurfaceGrays();
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 10, 10), 0);
  EXPECT_EQ(DrawGlyph(0, TT_Glyph{1}, 10, 10), 0);
  EXPECT_EQ(Fake.pixmapCalls + Fake.bitmapCalls, 0);
  EXPECT_EQ(PresentSurface(Surface.bits, Surface.rows, Surface.pitch), 1);
  // Puts the allocated Surface back so that later steps of the test run do not inherit the null
  // one.
  Surface = kept;
}

// ---------------------------------------------------------------------------
// The text overlay.

TEST_F(Frame, TheMonoPainterReplacesTheWholeCell) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  std::memset(ScreenMemory, 0xFF, sizeof ScreenMemory);
  PrintAt(3, 2, "A");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ScreenMemory[(2 * 8 + i) * 80 + 3], TextFont['A' * 8 + i]) << i;
  EXPECT_EQ(ScreenMemory[(2 * 8) * 80 + 4], 0xFF);
}

TEST_F(Frame, TheGrayPainterWritesWhiteOnBlack) {
  ASSERT_EQ(EnterGraphicsMode(Gray), 1);
  std::memset(ScreenMemory, 27, sizeof ScreenMemory);
  PrintAt(1, 1, "A");
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      EXPECT_EQ(ScreenMemory[(8 + i) * 320 + 8 + j], (TextFont['A' * 8 + i] >> (7 - j)) & 1 ? 15 : 0);
  EXPECT_EQ(ScreenMemory[8 * 320 + 16], 27);
}

TEST_F(Frame, TheCursorWrapsAndNeverScrolls) {
  struct Case {
    const char* what;
    GraphicsMode mode;
    int column, row;
    std::string text;
    int endColumn, endRow;
  };
  // Text then newline: from (10, 3) "ab" moves to column 12, the newline gives (0, 4) and "cd"
  // ends at (2, 4); wrap over the end: on the 40 x 25 gray grid, 'a' and 'b' fill columns 38 and
  // 39 of the last row, the cursor wraps to row 0 rather than scrolling, and 'c' and 'd' end at
  // (2, 0).
  const Case cases[] = {
      {"a full mono line", Mono, 0, 0, std::string(80, 'x'), 0, 1},
      {"a full gray line", Gray, 0, 0, std::string(40, 'x'), 0, 1},
      {"newline on the last row", Mono, 5, 59, "\n", 0, 0},
      {"full line on the last row", Mono, 0, 59, std::string(80, 'x'), 0, 0},
      {"full line on the last gray row", Gray, 0, 24, std::string(40, 'x'), 0, 0},
      {"text then newline", Mono, 10, 3, "ab\ncd", 2, 4},
      {"empty text", Mono, 7, 9, "", 7, 9},
      {"wrap over the end", Gray, 38, 24, "abcd", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(EnterGraphicsMode(c.mode), 1);
    PrintAt(c.column, c.row, c.text.c_str());
    int column, row;
    GetTextCursor(&column, &row);
    EXPECT_EQ(column, c.endColumn);
    EXPECT_EQ(row, c.endRow);
    // Left each time so the next case enters from text mode.
    LeaveGraphicsMode();
  }
}

TEST_F(Frame, ControlAndHighBytesPaintTheirShapes) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  // Only '\n' moves the cursor; tab and carriage return are painted from the font in cells 0 and 1
  // like the high bytes in cells 2 and 3, and the text record reads all four back as characters.
  PrintAt(0, 0, "\t\r\xB0\xFE");
  const uint8_t codes[4] = {9, 13, 176, 254};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ScreenMemory[i * 80 + c], TextFont[codes[c] * 8 + i]) << c;
  EXPECT_EQ(ScreenTextRows(), "\xE2\x97\x8B\xE2\x99\xAA\xE2\x96\x91\xE2\x96\xA0\n");  // ○♪░■
}

TEST_F(Frame, TextOutsideTheGridOrOutOfGraphicsModeWritesNothing) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  // (100, 100), (-1, 0) and (80, 0) all lie outside the 80 x 60 mono grid, so nothing is painted
  // and the screen cleared on entry stays all zeros.
  PrintAt(100, 100, "far away");
  PrintAt(-1, 0, "x");
  PrintAt(80, 0, "x");
  EXPECT_EQ(std::count(ScreenMemory, ScreenMemory + 65536, 0), 65536);
  LeaveGraphicsMode();
  const std::string longText(100000, 'x');
  // Out of graphics mode the grid has no rows, so even (0, 0) is outside and 100000 characters
  // write nothing.
  PrintAt(0, 0, longText.c_str());
  EXPECT_EQ(std::count(ScreenMemory, ScreenMemory + 65536, 0), 65536);
}

TEST_F(Frame, PaintedTextIsTextUntilThePictureCoversIt) {
  ASSERT_EQ(EnterGraphicsMode(Mono), 1);
  ASSERT_EQ(AllocSurface(0), 0);
  PrintAt(0, 0, "status  ");
  PrintAt(2, 3, "x");
  // The text record keeps painted characters, skipping empty rows and dropping trailing blanks.
  EXPECT_EQ(ScreenTextRows(), "status\n  x\n");
  std::memset(Surface.bits, 0x81, static_cast<size_t>(Surface.size));
  // Eight lines from the top cover mono text row 0, so only the "x" on row 3 is still reported.
  PresentSurface(Surface.bits, 8, Surface.pitch);  // covers text row 0 only
  EXPECT_EQ(ScreenTextRows(), "  x\n");
}

TEST(TextFont, GivenGlyphsAreExactAndTheSetIsComplete) {
  struct Case {
    int code;
    uint8_t bytes[8];
  };
  const Case given[] = {
      {'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
      {'a', {0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},
      {'0', {0x7C, 0xCE, 0xDE, 0xF6, 0xE6, 0xC6, 0x7C, 0x00}},
      {1, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
      {3, {0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00}},
      {176, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}},
      {196, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  // The bytes of eight codes are pinned exactly.
  for (const Case& c : given) EXPECT_EQ(0, std::memcmp(&TextFont[c.code * 8], c.bytes, 8)) << c.code;
  // Only the blanks are blank, and no two characters look alike.
  for (int code = 0; code < 256; ++code) {
    const bool blank = std::all_of(&TextFont[code * 8], &TextFont[code * 8 + 8], [](uint8_t b) { return b == 0; });
    // Codes 0, space and 255 must be all zero, and no other code may be.
    EXPECT_EQ(blank, code == 0 || code == ' ' || code == 255) << code;
    // Blank codes skip the comparison, since the three blanks equal each other.
    for (int other = code + 1; other < 256 && !blank; ++other)
      EXPECT_NE(0, std::memcmp(&TextFont[code * 8], &TextFont[other * 8], 8)) << code << " and " << other;
  }
}

// ---------------------------------------------------------------------------
// Key events.

TEST(Events, EveryKeyTableEntryInOrder) {
  const KeyTableEntry expected[20] = {
      {27, QuitRequest, 0},     {'q', QuitRequest, 0},    {'x', AngleStep, -1},     {'c', AngleStep, 1},
      {'v', AngleStep, -16},    {'b', AngleStep, 16},     {'{', GlyphStep, -10000}, {'}', GlyphStep, 10000},
      {'(', GlyphStep, -1000},  {')', GlyphStep, 1000},   {'9', GlyphStep, -100},   {'0', GlyphStep, 100},
      {'i', GlyphStep, -10},    {'o', GlyphStep, 10},     {'k', GlyphStep, -1},     {'l', GlyphStep, 1},
      {'+', SizeStep, 10},      {'-', SizeStep, -10},     {'u', SizeStep, 1},       {'j', SizeStep, -1},
  };
  // The table must hold these 20 entries in this order, and translating each key must give the
  // entry's event.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(KeyTable[i].key, expected[i].key) << i;
    EXPECT_EQ(KeyTable[i].kind, expected[i].kind) << i;
    EXPECT_EQ(KeyTable[i].value, expected[i].value) << i;
    const Event e = TranslateKey(expected[i].key);
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    EXPECT_EQ(e.value, expected[i].value) << i;
  }
}

TEST(Events, OtherKeysArePlainSignedBytes) {
  const struct {
    int key, value;
  } cases[] = {{'=', 61}, {'Q', 81}, {'B', 66}, {'h', 'h'}, {0xE0, -32}, {0x80, -128}, {0xFF, -1}, {0, 0}, {13, 13}};
  for (const auto& c : cases) {
    const Event e = TranslateKey(c.key);
    EXPECT_EQ(e.kind, PlainKey) << c.key;
    EXPECT_EQ(e.value, c.value) << c.key;
  }
}

TEST_F(Frame, ReadEventTakesScriptedKeysThenEsc) {
  // The script escapes give q, Esc, '=', 0xE0 and 'l', five events; once it is spent each read
  // gives Esc, checked twice.
  SetKeyScript("q\\e=\\xe0l");
  const Event expected[] = {{QuitRequest, 0}, {QuitRequest, 0}, {PlainKey, 61}, {PlainKey, -32},
                            {GlyphStep, 1},   {QuitRequest, 0}, {QuitRequest, 0}};
  for (const Event& want : expected) {
    // 99 is preset so that a read that left the event untouched would fail.
    Event e = {PlainKey, 99};
    ReadEvent(&e);
    EXPECT_EQ(e.kind, want.kind);
    EXPECT_EQ(e.value, want.value);
  }
}

// ---------------------------------------------------------------------------
// Options, base names, status lines.

struct OptionStep {
  int result;
  const char* argument;  // expected OptionArgument, or null
  int index;             // OptionIndex afterwards
};

// One run of GetOption: words become argv, each step is one call with its expected result,
// argument and index, and messages is all standard error must hold.
struct OptionCase {
  const char* what;
  std::vector<std::string> words;
  const char* optstring;
  std::vector<OptionStep> steps;
  std::string messages;
};

TEST(Options, GetOptionCases) {
  // These cases pin an option reader that looks only at the first letter of a word: letters behind
  // it are dropped, an option's argument is always the whole next word (so "-r96" takes "x"), '-'
  // and '--' end the options without being passed over, and an unknown letter or a missing
  // argument gives '?' with a message naming the base name of argv[0].
  const OptionCase cases[] = {
      {"flag then operands", {"prog", "-g", "24", "font"}, "gr:B", {{'g', nullptr, 2}, {-1, nullptr, 2}}, ""},
      {"argument is always the next word", {"prog", "-r", "-g", "x"}, "gr:B", {{'r', "-g", 3}, {-1, nullptr, 3}}, ""},
      {"letters behind the first are ignored", {"prog", "-gB", "x"}, "gr:B", {{'g', nullptr, 2}, {-1, nullptr, 2}}, ""},
      {"-r96 takes the next word", {"prog", "-r96", "x", "y"}, "gr:B", {{'r', "x", 3}, {-1, nullptr, 3}}, ""},
      {"lone dash is an operand", {"prog", "-", "x"}, "gr:B", {{-1, nullptr, 1}, {-1, nullptr, 1}}, ""},
      {"double dash is an operand", {"prog", "--", "-g"}, "gr:B", {{-1, nullptr, 1}}, ""},
      {"illegal option", {"prog", "-z", "x"}, "gr:B", {{'?', nullptr, 2}, {-1, nullptr, 2}}, "prog: illegal option -- z\n"},
      {"missing argument", {"prog", "-g", "-r"}, "gr:B", {{'g', nullptr, 2}, {'?', nullptr, 3}, {-1, nullptr, 3}},
       "prog: option requires an argument -- r\n"},
      {"messages name the base name", {"/usr/bin/glyphsheet", "-x"}, "g", {{'?', nullptr, 2}},
       "glyphsheet: illegal option -- x\n"},
      {"a colon is no option", {"prog", "-:"}, "r:", {{'?', nullptr, 2}}, "prog: illegal option -- :\n"},
      {"no words", {"prog"}, "g", {{-1, nullptr, 1}}, ""},
      {"empty optstring", {"prog", "-g"}, "", {{-1, nullptr, 1}}, ""},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char*> argv;
    for (const auto& w : c.words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    GetOption(0, nullptr, "x");  // forget the last vector, whose memory this one may reuse
    // Every case starts at argv[1] with messages on.
    OptionIndex = 1;
    OptionErrors = 1;
    testing::internal::CaptureStderr();
    for (const OptionStep& step : c.steps) {
      EXPECT_EQ(GetOption(static_cast<int>(c.words.size()), argv.data(), c.optstring), step.result);
      if (step.argument == nullptr)
        EXPECT_EQ(OptionArgument, nullptr);
      else
        EXPECT_STREQ(OptionArgument, step.argument);
      EXPECT_EQ(OptionIndex, step.index);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
  }
}

// With OptionErrors at 0 both the unknown -z and the argument-less -r give '?' and write nothing;
// 1 is restored for later tests.
TEST(Options, OptionErrorsOffKeepsQuiet) {
  std::vector<std::string> words = {"prog", "-z", "-r"};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
  GetOption(0, nullptr, "x");
  OptionIndex = 1;
  OptionErrors = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetOption(3, argv, "r:"), '?');
  EXPECT_EQ(GetOption(3, argv, "r:"), '?');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  OptionErrors = 1;
}

TEST(Options, BaseName) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {{"a/b/c.ttf", "c.ttf"}, {"a\\b.ttf", "b.ttf"}, {"x/y\\z", "z"}, {"plain", "plain"}, {"dir/", ""}, {"", ""}};
  for (const auto& c : cases) EXPECT_STREQ(BaseName(c.path), c.base) << c.path;
}

TEST(Options, StatusLinesAreCutTo127Characters) {
  char text[StatusTextSize];
  const std::string name(200, 'n');
  // A 200-character name fills the line: its first 127 characters remain and the rest of the
  // format is dropped; with a short name "%4d" pads 24 to "  24".
  FormatStatus(text, "%s:   ptsize: %4d  hinting: %s", name.c_str(), 24, "on");
  EXPECT_EQ(std::strlen(text), 127u);
  EXPECT_EQ(std::string(text), name.substr(0, 127));
  FormatStatus(text, "%s:   ptsize: %4d  hinting: %s", "serif.ttf", 24, "on");
  EXPECT_STREQ(text, "serif.ttf:   ptsize:   24  hinting: on");
}

// ---------------------------------------------------------------------------
// Font opening.

TEST(FontNames, ExtensionRule) {
  const struct {
    const char* name;
    int backslashOnly;
    const char* first;
    const char* second;
  } cases[] = {
      {"font", 0, "font.ttf", "font.ttc"},
      {"font.ttf", 0, "font.ttf", "font.ttf"},
      {"my.font", 0, "my.font", "my.font"},
      {"dir/a.b", 0, "dir/a.b", "dir/a.b"},
      {"dir.x/font", 0, "dir.x/font.ttf", "dir.x/font.ttc"},
      {"dir.x\\font", 0, "dir.x\\font.ttf", "dir.x\\font.ttc"},
      {".font", 0, ".font.ttf", ".font.ttc"},
      {"dir/.font", 0, "dir/.font", "dir/.font"},  // a dot behind the separator, not the very first character
      {"fonts.old/serif", 1, "fonts.old/serif", "fonts.old/serif"},
      {"fonts.old\\serif", 1, "fonts.old\\serif.ttf", "fonts.old\\serif.ttc"},
      {"", 0, ".ttf", ".ttc"},
  };
  // A name whose last component holds a dot (other than as its first character) is tried as given,
  // twice; any other gets ".ttf", then ".ttc"; with backslashOnly set only '\\' separates
  // components, so the dot in "fonts.old/serif" counts as its own.
  for (const auto& c : cases) {
    char first[FontNameSize], second[FontNameSize];
    MakeFontFileNames(c.name, c.backslashOnly, first, second);
    EXPECT_STREQ(first, c.first) << c.name;
    EXPECT_STREQ(second, c.second) << c.name;
  }
}

// Names are cut to 128 characters before an extension is added; in the dotted case the dot lies at
// 150, beyond the cut, so the 128 'f's count as a name without one.
TEST(FontNames, LongNamesAreCutTo128BeforeTheExtension) {
  const std::string name(200, 'f');
  char first[FontNameSize], second[FontNameSize];
  MakeFontFileNames(name.c_str(), 0, first, second);
  EXPECT_EQ(std::string(first), std::string(128, 'f') + ".ttf");
  EXPECT_EQ(std::string(second), std::string(128, 'f') + ".ttc");
  // A dot beyond the cut does not count.
  const std::string dotted = std::string(150, 'f') + ".ttf";
  MakeFontFileNames(dotted.c_str(), 0, first, second);
  EXPECT_EQ(std::string(first), std::string(128, 'f') + ".ttf");
}

const FontOpenRule Sheet = {"Could not find/open %s.\n", "Error while opening %s, code = 0x%x.\n", 0};
const FontOpenRule Feature = {"Could not find/open `%s'.\n", "Error while opening `%s', code = 0x%x.\n", 0};

TEST(FontOpening, TriesTtfThenTtc) {
  const struct {
    const char* name;
    std::vector<TT_Error> results;
    std::vector<std::string> tried;
  } cases[] = {
      {"serif", {0}, {"serif.ttf"}},
      {"serif", {8, 0}, {"serif.ttf", "serif.ttc"}},
      {"serif.ttf", {8, 0}, {"serif.ttf", "serif.ttf"}},
  };
  // A first result of 8 makes the frame try the second name; the open that succeeds sets face.z to
  // 1, and FontFileName holds the last path tried.
  for (const auto& c : cases) {
    ResetFakeEngine();
    Fake.openResults = c.results;
    TT_Face face = {0};
    OpenFontFace(TT_Engine{1}, c.name, &face, Sheet);
    EXPECT_EQ(Fake.openedPaths, c.tried) << c.name;
    EXPECT_EQ(face.z, 1u);
    EXPECT_EQ(std::string(FontFileName), c.tried.back());
  }
}

// Fatal writes on standard output; death tests watch standard error.
void OpenOrDie(const std::vector<TT_Error>& results, const char* name, const FontOpenRule& rule) {
  // Flushed, then standard output is pointed at standard error, so the message Fatal prints is
  // what EXPECT_EXIT matches; exit(0) is reached only if opening succeeds, and the death tests
  // expect code 1.
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  ResetFakeEngine();
  Fake.openResults = results;
  TT_Face face = {0};
  OpenFontFace(TT_Engine{1}, name, &face, rule);
  std::exit(0);
}

TEST(FontOpening, FailuresEndThroughFatalWithTheProgramsMessages) {
  // Two 8s end with the not-found message on the second name; 3 stops at the first name with the
  // code in hex; 8 then 12 reports 0xc for the ".ttc" name.
  EXPECT_EXIT(OpenOrDie({8, 8}, "serif", Sheet), testing::ExitedWithCode(1), "^Could not find/open serif\\.ttc\\.\n$");
  EXPECT_EXIT(OpenOrDie({3}, "serif", Sheet), testing::ExitedWithCode(1),
              "^Error while opening serif\\.ttf, code = 0x3\\.\n$");
  EXPECT_EXIT(OpenOrDie({8, 12}, "serif", Sheet), testing::ExitedWithCode(1),
              "^Error while opening serif\\.ttc, code = 0xc\\.\n$");
  EXPECT_EXIT(OpenOrDie({8, 8}, "a.b", Feature), testing::ExitedWithCode(1), "^Could not find/open `a\\.b'\\.\n$");
}

// ---------------------------------------------------------------------------
// Glyph drawing.

class Drawing : public Frame {
 protected:
  // Every drawing test runs on a gray, byte-per-pixel Surface with a pixmap for 16 x 16 pixel
  // glyphs.
  void SetUp() override {
    Frame::SetUp();
    ASSERT_EQ(EnterGraphicsMode(Gray), 1);
    ASSERT_EQ(AllocSurface(1), 0);
    ASSERT_EQ(AllocGlyphPixmap(16, 16), 0);
  }
  // Indexes stored lines, so on the direction-1 Surface y counts up from the bottom.
  uint8_t& At(int x, int y) { return static_cast<uint8_t*>(Surface.bits)[y * Surface.pitch + x]; }
  // Fills pixmap pixel (column, line) with f(column, line), line 0 the bottom.
  template <typename F>
  void PaintWith(F f) {
    Fake.paint = [f](const RasterTarget& t, TT_F26Dot6, TT_F26Dot6) {
      for (int line = 0; line < t.rows; ++line)
        for (int column = 0; column < t.width; ++column)
          static_cast<uint8_t*>(t.bits)[line * t.pitch + column] = static_cast<uint8_t>(f(column, line));
    };
  }
};

// 10 x 7 gives a 42 x 39 pixmap, 32 pixels more each way, with a pitch of 44 and bottom-up lines.
TEST_F(Drawing, GlyphPixmapFitsTheGlyphBoxWithMargin) {
  ASSERT_EQ(AllocGlyphPixmap(10, 7), 0);
  EXPECT_EQ(GlyphPixmap.width, 42);
  EXPECT_EQ(GlyphPixmap.rows, 39);
  EXPECT_EQ(GlyphPixmap.pitch, 44);
  EXPECT_EQ(GlyphPixmap.size, 44 * 39);
  EXPECT_EQ(GlyphPixmap.direction, 1);
}

TEST_F(Drawing, TheBoxSnapsOutwardsToWholePixels) {
  // The engine is asked to draw at minus the snapped bottom left corner, so the box's corner lands
  // on pixmap pixel 0,0.
  Fake.box = {-10, -70, 130, 200};
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 50, 50), 0);
  EXPECT_EQ(Fake.pixmapX, 64);   // left -10 becomes -64
  EXPECT_EQ(Fake.pixmapY, 128);  // bottom -70 becomes -128
  // Exact multiples stay.
  Fake.box = {64, 0, 128, 64};
  DrawGlyph(1, TT_Glyph{1}, 50, 50);
  EXPECT_EQ(Fake.pixmapX, -64);
  EXPECT_EQ(Fake.pixmapY, 0);
}

TEST_F(Drawing, OverlappingGraysMerge) {
  // Box 0..128 x 0..64: columns x .. x+2 and lines y .. y+1, inclusive.
  Fake.box = {0, 0, 128, 64};
  const int pixmapLevels[4] = {1, 2, 3, 0};
  PaintWith([&](int column, int line) { return line == 0 && column < 4 ? pixmapLevels[column] : 0; });
  const int before[4] = {2, 4, 3, 2};
  for (int i = 0; i < 4; ++i) At(100 + i, 20) = static_cast<uint8_t>(before[i]);
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 100, 20), 0);
  // 1 over 2 gives 3, 2 over 4 gives 4, 3 over 3 gives 3; the last column
  // lies outside the snapped box and keeps its 2.
  EXPECT_EQ(At(100, 20), 3);
  EXPECT_EQ(At(101, 20), 4);
  EXPECT_EQ(At(102, 20), 3);
  EXPECT_EQ(At(103, 20), 2);
  // GrayMerge is indexed by the OR of the two levels, so 2 | 4 = 6 must still give 4; the loop
  // checks every pair from 0 to 4.
  for (uint8_t s = 0; s <= 4; ++s)
    for (uint8_t p = 0; p <= 4; ++p) EXPECT_EQ(GrayMerge[s | p], std::min(s | p, 4)) << int(s) << " " << int(p);
}

TEST_F(Drawing, GlyphsWhollyOffTheSurfaceDrawNothing) {
  PaintWith([](int, int) { return 4; });
  const struct {
    TT_BBox box;
    int x, y;
  } cases[] = {
      {{0, 0, 640, 640}, -11, 10},   // right edge at -1
      {{0, 0, 640, 640}, 10, -11},   // top at -1
      {{0, 0, 64, 64}, 320, 10},     // left at the width
      {{0, 0, 64, 64}, 10, 200},     // bottom at the height
  };
  for (const auto& c : cases) {
    Fake.box = c.box;
    EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, c.x, c.y), 0);
    const auto* s = static_cast<const uint8_t*>(Surface.bits);
    // The whole Surface must still be zero.
    EXPECT_EQ(std::count(s, s + Surface.size, 0), Surface.size) << c.x << "," << c.y;
  }
}

TEST_F(Drawing, LargeGlyphsAreCutAtThePixmapAndTheSurface) {
  ASSERT_EQ(AllocGlyphPixmap(4, 4), 0);  // 36 x 36
  PaintWith([](int, int) { return 4; });
  Fake.box = {0, 0, 100 * 64, 100 * 64};
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 10, 10), 0);
  EXPECT_EQ(At(45, 45), 4);
  EXPECT_EQ(At(46, 45), 0);
  EXPECT_EQ(At(45, 46), 0);
  // Near the top right corner only what lies on the Surface is drawn.
  ClearSurface();
  // At (318, 198) the glyph's columns reach 319 only, the last on the 320-wide Surface; 317 lies
  // left of it.
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 318, 198), 0);
  EXPECT_EQ(At(319, 199), 4);
  EXPECT_EQ(At(317, 199), 0);
}

TEST_F(Drawing, ClippingAtTheBottomLeftSkipsPixmapLinesAndColumns) {
  // Each pixmap pixel holds a code of its place, so the drawn one shows
  // which pixmap pixel reached the Surface.
  PaintWith([](int column, int line) { return (column == 2 && line == 1) ? 3 : 1; });
  Fake.box = {0, 0, 4 * 64, 3 * 64};
  // A 4 x 3 box drawn at (-2, -1) loses two columns and one line, so Surface pixel (0, 0) takes
  // pixmap pixel (2, 1), the only one painted 3.
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, -2, -1), 0);
  EXPECT_EQ(At(0, 0), 3);
  EXPECT_EQ(At(1, 0), 1);
}

TEST_F(Drawing, EngineResultsPassThrough) {
  Fake.box = {0, 0, 64, 64};
  Fake.pixmapResult = 0x13;
  // Nonzero engine results come back unchanged from both paths.
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 10, 10), 0x13);
  Fake.bitmapResult = 0x0D;
  EXPECT_EQ(DrawGlyph(0, TT_Glyph{1}, 10, 20), 0x0D);
  // The mono path hands the Surface itself to the engine, with the position in 26.6: 10 x 64 =
  // 640, 20 x 64 = 1280.
  EXPECT_EQ(Fake.bitmapTarget, &Surface);
  EXPECT_EQ(Fake.bitmapX, 640);
  EXPECT_EQ(Fake.bitmapY, 1280);
}

TEST_F(Drawing, AnUnallocatedPixmapIsNeverDrawnInto) {
  const RasterTarget kept = GlyphPixmap;
  GlyphPixmap.bits = nullptr;
  GlyphPixmap.size = 0;
  Fake.box = {0, 0, 64, 64};
  ClearGlyphPixmap();
  // With no pixmap memory the gray path returns 0 without calling the engine.
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 10, 10), 0);
  EXPECT_EQ(Fake.pixmapCalls, 0);
  GlyphPixmap = kept;
}

TEST_F(Drawing, FarPositionsAndHugeBoxesNeitherWrapNorReachTheEngine) {
  PaintWith([](int, int) { return 4; });
  const int32_t most = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
  const struct {
    const char* what;
    int gray;
    TT_BBox box;
    int32_t x, y;
  } cases[] = {
      {"gray box far right", 1, {0, 0, 64, 64}, most, most},
      {"gray box far left", 1, {-64, -64, 0, 0}, least, least},
      {"box the engine cannot be told about", 1, {least, least, most, most}, 10, 10},
      {"mono position beyond 26.6", 0, {0, 0, 64, 64}, most / 2, 0},
      {"mono position below 26.6", 0, {0, 0, 64, 64}, 0, least / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSurface();
    Fake.box = c.box;
    // Positions at the int32 limits and a box spanning the whole int32 range must return 0 and
    // leave the Surface zero; in the mono cases the position times 64 (about 1.07e9 x 64) does not
    // fit 32 bits.
    EXPECT_EQ(DrawGlyph(c.gray, TT_Glyph{1}, c.x, c.y), 0);
    const auto* s = static_cast<const uint8_t*>(Surface.bits);
    EXPECT_EQ(std::count(s, s + Surface.size, 0), Surface.size);
  }
  // None of the mono positions may reach TT_Get_Glyph_Bitmap.
  EXPECT_EQ(Fake.bitmapCalls, 0);
}

TEST_F(Drawing, APixmapTooLargeForItsFieldsIsRefused) {
  for (const auto& [w, h] : {std::pair<int32_t, int32_t>{65535, 65535}, {std::numeric_limits<int32_t>::max(), 1}}) {
    // Sizes too large for the pixmap's fields give -1 and leave it with null bits and size 0, so
    // the gray draw below calls no engine.
    EXPECT_EQ(AllocGlyphPixmap(w, h), -1) << w << " x " << h;
    EXPECT_EQ(GlyphPixmap.bits, nullptr);
    EXPECT_EQ(GlyphPixmap.size, 0);
  }
  Fake.box = {0, 0, 64, 64};
  EXPECT_EQ(DrawGlyph(1, TT_Glyph{1}, 10, 10), 0);
  EXPECT_EQ(Fake.pixmapCalls, 0);
}

// ---------------------------------------------------------------------------
// One-bit bitmaps.

struct Raster {
  std::vector<uint8_t> bytes;
  RasterTarget target;
  // Fields in order: rows, pitch, width, direction, bits and size, with size pitch x rows.
  Raster(int width, int rows, int pitch, int direction) : bytes(static_cast<size_t>(pitch * rows)) {
    target = {rows, pitch, width, direction, bytes.data(), pitch * rows};
  }
  // Sets the lines from the top, as text.
  void Draw(const std::vector<std::string>& lines) {
    for (size_t top = 0; top < lines.size(); ++top) {
      const int stored = target.direction == 1 ? target.rows - 1 - static_cast<int>(top) : static_cast<int>(top);
      for (size_t x = 0; x < lines[top].size(); ++x)
        if (lines[top][x] == '#') bytes[stored * target.pitch + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
};

TEST(MonoBitmap, NullRastersAndOtherDepths) {
  Raster target(16, 4, 2, 1), source(8, 1, 1, 0);
  source.Draw({"#"});
  EXPECT_EQ(DrawMonoBitmap(nullptr, &source.target, 1, 0, 0, 1), -1);
  EXPECT_EQ(DrawMonoBitmap(&target.target, nullptr, 1, 0, 0, 1), -1);
  EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 4, 0, 0, 1), -2);
  // Nothing is visible at x = 100, so the call returns 0 before the depth is checked.
  EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 4, 100, 0, 1), 0);  // nothing visible
}

TEST(MonoBitmap, LeftClipStartsAtTheFourthColumnAtBothDepths) {
  Raster source(8, 2, 1, 0);
  source.Draw({"#.##.#.#", "..#####."});
  Raster mono(16, 2, 2, 1);
  // At x = -3 source columns 0 to 2 fall off and column 3 lands on 0: "#.##.#.#" gives "#.#.#" and
  // "..#####." gives "####"; at depth 8 each set bit writes colour 4.
  EXPECT_EQ(DrawMonoBitmap(&mono.target, &source.target, 1, -3, 0, 1), 0);
  EXPECT_EQ(Picture(mono.target, 1), "#.#.#...........\n####............\n");
  Raster gray(16, 2, 16, 1);
  EXPECT_EQ(DrawMonoBitmap(&gray.target, &source.target, 8, -3, 0, 4), 0);
  EXPECT_EQ(Picture(gray.target, 8), "4040400000000000\n4444000000000000\n");
}

TEST(MonoBitmap, SpareBitsOfATenPixelSourceAreDrawn) {
  Raster source(10, 1, 2, 0);
  source.bytes = {0xFF, 0xFF};
  Raster mono(24, 1, 3, 1);
  // The 10-pixel source counts as 16, so at x = 3 columns 3 to 18 are all set.
  EXPECT_EQ(DrawMonoBitmap(&mono.target, &source.target, 1, 3, 0, 1), 0);
  EXPECT_EQ(Picture(mono.target, 1), "...################.....\n");
}

TEST(MonoBitmap, LineOrdersOfBothRastersAreHonoured) {
  for (const int sourceDirection : {0, 1})
    for (const int targetDirection : {0, 1}) {
      Raster source(8, 3, 1, sourceDirection);
      source.Draw({"#.......", ".#......", "..#....."});
      Raster target(8, 4, 1, targetDirection);
      EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 1, 1, 1, 1), 0);
      EXPECT_EQ(Picture(target.target, 1), "........\n.#......\n..#.....\n...#....\n")
          << sourceDirection << targetDirection;
    }
}

TEST(MonoBitmap, RightAndBottomClipAndUnalignedOr) {
  Raster source(8, 3, 1, 0);
  source.Draw({"########", "#......#", "########"});
  // A 13-pixel target counts as 16 at depth 1: the padding bits take the
  // columns up to 15; the last source line falls below the target.
  Raster mono(13, 3, 2, 1);
  // A bit set beforehand shows that drawing ORs and keeps it.
  mono.Draw({"#...........#"});
  EXPECT_EQ(DrawMonoBitmap(&mono.target, &source.target, 1, 10, 1, 1), 0);
  EXPECT_EQ(Picture(mono.target, 1), "#...........#\n..........###\n..........#..\n");
  EXPECT_EQ(mono.bytes[1 * 2 + 1] & 0x07, 0x07);  // the padding bits of the top line
  // At depth 8 the target width is the limit.
  Raster gray(13, 3, 16, 1);
  EXPECT_EQ(DrawMonoBitmap(&gray.target, &source.target, 8, 10, -1, 2), 0);
  EXPECT_EQ(Picture(gray.target, 8), "0000000000200\n0000000000222\n0000000000000\n");
  EXPECT_EQ(gray.bytes[2 * 16 + 13], 0);
}

TEST(MonoBitmap, InconsistentRastersAreLeftAlone) {
  Raster source(8, 2, 1, 0);
  source.bytes = {0xFF, 0xFF};
  Raster target(64, 4, 8, 1);
  target.target.size = 8;  // claims four lines but holds one
  // The target claims 8 x 4 = 32 bytes but holds 8, so it is treated as empty and no byte changes.
  EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 1, 0, 0, 1), 0);
  EXPECT_EQ(std::count(target.bytes.begin(), target.bytes.end(), 0), 32);
  // A source claiming lines far longer than its bytes.
  Raster wide(8, 1, 1, 0);
  wide.bytes = {0xFF};
  wide.target.pitch = 1 << 29;
  wide.target.width = std::numeric_limits<int32_t>::max();
  Raster small(16, 1, 2, 0);
  // A pitch of 2^29 with one line is far beyond the single byte, so the source counts as empty.
  EXPECT_EQ(DrawMonoBitmap(&small.target, &wide.target, 1, 0, 0, 1), 0);
  EXPECT_EQ(Picture(small.target, 1), "................\n");
}

TEST(MonoBitmap, ExtremeWidthsAndPositionsStayWithinTheBytes) {
  Raster source(8, 1, 1, 0);
  source.Draw({"########"});
  // A target claiming the widest lines: its two bytes a line still bound it.
  Raster target(16, 1, 2, 0);
  target.target.width = std::numeric_limits<int32_t>::max();
  // The 2-byte pitch bounds the line at 16 columns: from x = 12 only columns 12 to 15 are set,
  // giving 0x0F.
  EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 1, 12, 0, 1), 0);
  EXPECT_EQ(target.bytes, (std::vector<uint8_t>{0x00, 0x0F}));
  // At depth 8 the line is bounded by its 2 bytes: from x = 1 only column 1 is visible, and its
  // byte becomes 3, replacing the 0x0F.
  EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 8, 1, 0, 3), 0);
  EXPECT_EQ(target.bytes, (std::vector<uint8_t>{0x00, 0x03}));
  for (const int32_t far : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 1, far, 0, 1), 0);
    EXPECT_EQ(DrawMonoBitmap(&target.target, &source.target, 1, 0, far, 1), 0);
  }
  // Positions at the int32 limits change nothing.
  EXPECT_EQ(target.bytes, (std::vector<uint8_t>{0x00, 0x03}));
}

}  // namespace
