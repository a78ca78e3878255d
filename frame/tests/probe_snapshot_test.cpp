// The frame on the snapshot device: a scripted run of frame_probe leaves
// one PNG and one text file per key wait and one on leaving graphics mode.
#include <gtest/gtest.h>

#include <string>

#include "frame/text.h"
#include "png_reader.h"
#include "run_program.h"

namespace {

const std::string Probe = FRAME_PROBE_PATH;

std::string Numbered(const std::string& dir, int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.%s", n, extension);
  return dir + name;
}

// One line of the picture, every 16th pixel from the left, "#" for lit.
std::string SampleLine(const PngImage& image, int y, int lit) {
  std::string line;
  for (int x = 0; x < image.width; x += 16) line += image.At(x, y) == lit ? '#' : '.';
  return line;
}

TEST(ProbeSnapshot, MonoPicturesAndStatusLinesFollowTheKeys) {
  const std::string dir = MakeTempDirectory("mono") + "/shots";  // made by the device
  const ProgramRun run = RunProgram({Probe}, {{"QUILLMARK_SCREEN", "snapshot:" + dir}, {"QUILLMARK_KEYS", "l\\x6cx"}});
  ASSERT_EQ(run.ExitCode(), 0) << run.out << run.err;
  EXPECT_EQ(run.out, "event 3 1\nevent 3 1\nevent 4 -1\nevent 1 0\nExecution completed successfully.\n");

  // Four key waits (the script, then Esc) and the leave.
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(FileExists(Numbered(dir, n, "png"))) << n;
  EXPECT_FALSE(FileExists(Numbered(dir, 6, "png")));
  EXPECT_EQ(ReadFile(Numbered(dir, 1, "txt")), "probe mono  events: 0  last: none 0\n");
  EXPECT_EQ(ReadFile(Numbered(dir, 2, "txt")), "probe mono  events: 1  last: glyph 1\n");
  EXPECT_EQ(ReadFile(Numbered(dir, 4, "txt")), "probe mono  events: 3  last: angle -1\n");
  EXPECT_EQ(ReadFile(Numbered(dir, 5, "txt")), ReadFile(Numbered(dir, 4, "txt")));

  const PngImage first = ReadPng(Numbered(dir, 1, "png"));
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  EXPECT_EQ(first.bitDepth, 1);
  EXPECT_EQ(first.colorType, 0);  // gray
  // The block: 32 x 32 at (64, 96) from the top; two "l" moved it 64 right.
  EXPECT_EQ(SampleLine(first, 100, 1), "....##..................................");
  EXPECT_EQ(SampleLine(first, 95, 1), "........................................");
  EXPECT_EQ(SampleLine(first, 127, 1), "....##..................................");
  EXPECT_EQ(SampleLine(first, 128, 1), "........................................");
  const PngImage third = ReadPng(Numbered(dir, 3, "png"));
  EXPECT_EQ(SampleLine(third, 100, 1), "........##..............................");
  // The status line's first cell is "p" in the text font, white on black.
  for (int line = 0; line < 8; ++line) EXPECT_EQ(first.rows[line][0], TextFont['p' * 8 + line]) << line;
}

TEST(ProbeSnapshot, GrayPicturesUseThePaletteAndWhiteText) {
  const std::string dir = MakeTempDirectory("gray");
  const ProgramRun run = RunProgram({Probe, "-g"}, {{"QUILLMARK_SCREEN", "snapshot:" + dir}, {"QUILLMARK_KEYS", ""}});
  ASSERT_EQ(run.ExitCode(), 0) << run.out << run.err;
  EXPECT_EQ(run.out, "event 1 0\nExecution completed successfully.\n");
  EXPECT_EQ(ReadFile(Numbered(dir, 1, "txt")), "probe gray  events: 0  last: none 0\n");
  const PngImage image = ReadPng(Numbered(dir, 1, "png"));
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(image.colorType, 3);  // palette
  ASSERT_EQ(image.palette.size(), 256u * 3);
  // Black, the white of the text, and the gray ramp's ends.
  EXPECT_EQ(image.palette[0], 0);
  EXPECT_EQ(image.palette[15 * 3], 255);
  EXPECT_EQ(image.palette[31 * 3], 255);
  EXPECT_LT(image.palette[23 * 3], image.palette[27 * 3]);
  // The level bars: 0, 1, 2, 3, 4 become colours 0, 23, 27, 29, 31.
  const int expected[5] = {0, 23, 27, 29, 31};
  for (int level = 0; level < 5; ++level) EXPECT_EQ(image.At(40 * level + 20, 168), expected[level]) << level;
  EXPECT_EQ(image.At(220, 168), 0);
  // The block at level 4.
  EXPECT_EQ(image.At(40, 60), 31);
  // Text is colour 15 where the font is set, 0 elsewhere.
  for (int line = 0; line < 8; ++line)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(image.At(x, line), (TextFont['p' * 8 + line] >> (7 - x)) & 1 ? 15 : 0) << x << "," << line;
}

TEST(ProbeSnapshot, LongStatusLineIsCutTo127Characters) {
  const std::string dir = MakeTempDirectory("long");
  const ProgramRun run = RunProgram({Probe, "-l"}, {{"QUILLMARK_SCREEN", "snapshot:" + dir}, {"QUILLMARK_KEYS", ""}});
  ASSERT_EQ(run.ExitCode(), 0) << run.out << run.err;
  // 127 characters wrap after the 80th column of the mono grid.
  EXPECT_EQ(ReadFile(Numbered(dir, 1, "txt")), std::string(80, 'n') + "\n" + std::string(47, 'n') + "\n");
}

TEST(ProbeSnapshot, WithoutKeysTheFirstWaitGivesEsc) {
  const std::string dir = MakeTempDirectory("nokeys");
  const ProgramRun run = RunProgram({Probe}, {{"QUILLMARK_SCREEN", "snapshot:" + dir}, {"QUILLMARK_KEYS", std::nullopt}});
  ASSERT_EQ(run.ExitCode(), 0) << run.out << run.err;
  EXPECT_EQ(run.out, "event 1 0\nExecution completed successfully.\n");
  EXPECT_TRUE(FileExists(Numbered(dir, 2, "png")));
  EXPECT_FALSE(FileExists(Numbered(dir, 3, "png")));
}

TEST(ProbeSnapshot, EnteringGraphicsModeFailsWithoutAUsableScreen) {
  const std::string dir = MakeTempDirectory("fail");
  const std::string file = dir + "/plain-file";
  std::fclose(std::fopen(file.c_str(), "w"));
  struct Case {
    const char* what;
    EnvironmentChanges env;
  };
  const Case cases[] = {
      {"snapshot directory inside a file", {{"QUILLMARK_SCREEN", "snapshot:" + file + "/shots"}}},
      {"unknown device", {{"QUILLMARK_SCREEN", "printer"}}},
      {"no display and no terminal",
       {{"QUILLMARK_SCREEN", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}},
  };
  for (const Case& c : cases) {
    for (const bool gray : {false, true}) {
      std::vector<std::string> argv = {Probe};
      if (gray) argv.push_back("-g");
      const ProgramRun run = RunProgram(argv, c.env);
      EXPECT_EQ(run.ExitCode(), 1) << c.what;
      EXPECT_EQ(run.out, gray ? "Could not set up grayscale graphics mode.\n" : "Could not set up mono graphics mode.\n")
          << c.what;
      EXPECT_NE(run.err.find("cannot show the screen"), std::string::npos) << c.what << ": " << run.err;
    }
  }
}

}  // namespace
