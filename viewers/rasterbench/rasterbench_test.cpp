// rasterbench, run headless: its command line, the batch lines and the
// seven-line report, on DejaVu Sans and on the small fixture fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "viewer_run.h"

namespace {

namespace fs = std::filesystem;
using viewer_run::Result;

const std::string kProgram = RASTERBENCH_PATH;
const std::string kData = TESTDATA_DIR;
const std::string kBoxes = kData + "/boxes.ttf";  // 8 glyphs, one of them damaged
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// These two newlines sit between the underline and the usage lines; banner, underline and this
// tail together are the whole of what Usage writes to standard error.
const char kUsageTail[] =
    "\n\n"
    "Usage: %s [-g] [-v] fontname[.ttf|.ttc]\n\n"
    "  where '-g' asks for gray-levels rendering\n"
    "        '-v' displays while rendering (slower)\n";

std::string UsageText() {
  std::string text = "rasterbench: simple performance timer -- part of the Quillmark project\n";
  // One dash per banner character: size() - 1 leaves out the banner's newline, so the underline is
  // exactly as long as the banner line.
  text += std::string(text.size() - 1, '-');
  char tail[512];
  // The usage line names the program by the path the test runs it with, since main prints argv[0]
  // unchanged rather than its base name.
  std::snprintf(tail, sizeof tail, kUsageTail, kProgram.c_str());
  return text + tail;
}

Result Bench(const std::vector<std::string>& args, fs::path* shots = nullptr) {
  return viewer_run::Run(kProgram, args, viewer_run::Options{}, shots);
}

// The glyph count from the font's 'maxp' table.
int GlyphCount(const std::string& path) {
  const std::string font = viewer_run::ReadFile(path);
  // Big-endian 16-bit read; each byte goes through uint8_t first, so a byte of 0x80 or more is not
  // sign-extended into the result.
  auto u16 = [&](size_t at) { return static_cast<int>(static_cast<uint8_t>(font[at]) << 8 | static_cast<uint8_t>(font[at + 1])); };
  auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at)) << 16 | static_cast<size_t>(u16(at + 2)); };
  // The table directory starts at offset 12 with 16-byte entries (tag, checksum, offset, length);
  // numTables is at offset 4 and numGlyphs at offset 4 of 'maxp', so entry + 8 gives the table's
  // offset.
  const int tables = u16(4);
  for (int i = 0; i < tables; ++i) {
    const size_t entry = 12 + 16 * static_cast<size_t>(i);
    if (font.compare(entry, 4, "maxp") == 0) return u16(u32(entry + 8) + 4);
  }
  // -1 when no directory entry is tagged 'maxp'.
  return -1;
}

std::string Fixed(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// What a run printed, taken apart: the glyphs announced per batch and the
// report's figures.
struct Report {
  std::vector<int> batches;
  // The -1 defaults mark figures the report never reached; they are filled only when the whole
  // tail matches, and well_formed is set last.
  int rendered = -1;
  int fails = -1;
  int render_ms = -1;
  std::string render_time;
  std::string average;
  std::string total;
  int final_fails = -1;
  bool well_formed = false;
};

Report ReadReport(const std::string& out) {
  Report report;
  // One batch line is kLoading, kRendering and kBatchTime run together, so there are two spaces
  // before "=" and %f gives six decimals.
  static const std::regex batch("loading (\\d+) glyphs, rendering\\.\\.\\.  = (\\d+\\.\\d{6}) s\n");
  // Rendered count and total time may carry a minus sign; the average is taken as any text because
  // it can print as inf or nan.
  static const std::regex tail(
      "\nrendered glyphs  = (-?\\d+)\n"
      "render time      = (\\d+\\.\\d{6}) s\n"
      "fails            = (\\d+)\n"
      "average glyphs/s = ([^\n]*)\n"
      "total timing     = (-?\\d+\\.\\d{6}) s\n"
      "Fails = (\\d+)\n");
  std::string rest = out;
  std::smatch m;
  // match_continuous anchors each search at the start of rest, so the batch lines must follow each
  // other from the first byte on; stray text leaves it in rest and the tail then fails.
  while (std::regex_search(rest, m, batch, std::regex_constants::match_continuous)) {
    report.batches.push_back(std::stoi(m[1]));
    rest = m.suffix();
  }
  // regex_match demands that the remainder be exactly the seven report lines and nothing after
  // them.
  if (!std::regex_match(rest, m, tail)) return report;
  report.rendered = std::stoi(m[1]);
  report.render_time = m[2];
  // The program prints whole milliseconds divided by 1000.0, so rounding recovers them exactly:
  // "0.125000" gives 125.5, truncated to 125.
  report.render_ms = static_cast<int>(std::stod(m[2]) * 1000.0 + 0.5);
  report.fails = std::stoi(m[3]);
  report.average = m[4];
  report.total = m[5];
  report.final_fails = std::stoi(m[6]);
  report.well_formed = true;
  return report;
}

// The average the report must show for the counts it printed: a double
// quotient, so 0 ms gives infinity and 0 / 0 not-a-number, as printf has them.
std::string ExpectedAverage(int rendered, int render_ms) {
  // The division follows the program's order, rendered / ms * 1000.0 in double, so the text printf
  // makes from it is identical.
  volatile double glyphs = rendered;
  volatile double ms = render_ms;
  return Fixed("%f", glyphs / ms * 1000.0);
}

// Each case leaves other than one word after the options: none, none, two ("kBoxes extra") and two
// plain names.
TEST(RasterbenchCommandLine, NotExactlyOneFontNamePrintsUsageOnStandardError) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"-g"}, {"-g", "-v"}, {"-g", kBoxes, "extra"}, {"a", "b"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Result result = Bench(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, UsageText());
    EXPECT_EQ(result.out, "");
  }
}

TEST(RasterbenchCommandLine, OnlyGAndVAreOptions) {
  // main looks only at the second character: "-" has '\0' there and "--" has '-', both unknown;
  // "-G" is unknown because the check is case-sensitive. The message goes to standard output.
  for (const std::string word : {"-x", "-", "--", "-G", "-verbose-no"}) {
    SCOPED_TRACE(word);
    const Result result = Bench({"-g", word, kBoxes});
    if (word == "-verbose-no") {
      // Only the second character counts: this is -v.
      EXPECT_EQ(result.status, 0);
      continue;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Unknown argument '" + word + "'!\n");
  }
}

TEST(RasterbenchCommandLine, OnlyABackslashSeparatesDirectories) {
  struct Case {
    std::string name;
    std::string tried_last;
  };
  // Without a '.' after the last backslash the name gets extensions added and .ttc is the last
  // tried; a '/' does not end the directory part, so the dot in "no.dir" stops any extension being
  // added.
  const std::vector<Case> cases = {
      {"missing", "missing.ttc"},
      {"no.dir/font", "no.dir/font"},  // the "." counts: no extension is added
      {"no.dir\\font", "no.dir\\font.ttc"},
      {"font.ttf", "font.ttf"},
  };
  // An empty working directory so that none of the relative names finds a file.
  const fs::path empty_dir = viewer_run::MakeTempDir("names");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer_run::Options options;
    options.cwd = empty_dir;
    const Result result = viewer_run::Run(kProgram, {c.name}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Could not find/open " + c.tried_last + ".\n");
  }
}

TEST(RasterbenchCommandLine, FileThatIsNotAFontEndsWithTheEngineCode) {
  const std::string name = kData + "/make_fixtures.py";
  const Result result = Bench({name});
  EXPECT_EQ(result.status, 1);
  // Unlike glyphsheet's, this message reads "error code", with the engine's code printed in hex.
  EXPECT_EQ(result.out, "Error while opening " + name + ", error code = 0x3.\n");
}

TEST(RasterbenchRun, DejaVuSansRendersEveryGlyphInBatchesOf512) {
  const int glyphs = GlyphCount(kDejaVu);
  ASSERT_GT(glyphs, 512);
  // Full batches of 512, then the remainder, as main shrinks BatchSize once fewer glyphs remain:
  // 1200 glyphs would give {512, 512, 176}.
  std::vector<int> batches(static_cast<size_t>(glyphs / 512), 512);
  if (glyphs % 512 != 0) batches.push_back(glyphs % 512);
  for (const bool gray : {false, true}) {
    SCOPED_TRACE(gray ? "gray" : "mono");
    const Result result = gray ? Bench({"-g", kDejaVu}) : Bench({kDejaVu});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const Report report = ReadReport(result.out);
    ASSERT_TRUE(report.well_formed) << result.out;
    EXPECT_EQ(report.batches, batches);
    EXPECT_EQ(report.rendered, glyphs);
    EXPECT_EQ(report.fails, 0);
    EXPECT_EQ(report.final_fails, 0);
    // Timing varies from run to run, so the average is checked against the counts and time the
    // report printed, not against a fixed figure.
    EXPECT_EQ(report.average, ExpectedAverage(report.rendered, report.render_ms));
    // Only informational output for the test log; nothing here is asserted.
    std::printf("[ figures  ] DejaVu Sans %s: %d glyphs in %s s, %s glyphs/s\n", gray ? "gray" : "mono",
                report.rendered, report.render_time.c_str(), report.average.c_str());
  }
}

TEST(RasterbenchRun, BatchesAreAtMost512Glyphs) {
  struct Case {
    std::string font;
    std::vector<int> batches;
    int rendered;
    int fails;
  };
  const std::vector<Case> cases = {
      {kData + "/many.ttf", {512, 88}, 600, 0},
      // The damaged glyph does not load: counted once, not rendered.
      {kBoxes, {8}, 7, 1},
  };
  for (const Case& c : cases) {
    for (const bool gray : {false, true}) {
      SCOPED_TRACE(c.font + (gray ? " gray" : " mono"));
      const Result result = gray ? Bench({"-g", c.font}) : Bench({c.font});
      EXPECT_EQ(result.status, 0);
      const Report report = ReadReport(result.out);
      ASSERT_TRUE(report.well_formed) << result.out;
      EXPECT_EQ(report.batches, c.batches);
      EXPECT_EQ(report.rendered, c.rendered);
      EXPECT_EQ(report.fails, c.fails);
      EXPECT_EQ(report.final_fails, c.fails);
      // A render time of 0 ms gives an infinite average, printed as printf does.
      EXPECT_EQ(report.average, ExpectedAverage(report.rendered, report.render_ms));
    }
  }
}

// With no glyphs the batch loop never runs, so RenderTime stays 0 and the average is 0 / 0.
TEST(RasterbenchRun, FontWithoutGlyphsRunsNoBatchAndAveragesNotANumber) {
  const Result result = Bench({kData + "/empty.ttf"});
  EXPECT_EQ(result.status, 0);
  const Report report = ReadReport(result.out);
  ASSERT_TRUE(report.well_formed) << result.out;
  EXPECT_TRUE(report.batches.empty());
  EXPECT_EQ(report.rendered, 0);
  EXPECT_EQ(report.render_time, "0.000000");
  EXPECT_EQ(report.fails, 0);
  EXPECT_EQ(report.average, ExpectedAverage(0, 0));
  EXPECT_NE(report.average.find("nan"), std::string::npos);
}

TEST(RasterbenchShow, VShowsTheGlyphsOnTheScreenAndOnlyV) {
  struct Case {
    std::vector<std::string> options;
    bool shown;
    int width;
  };
  // "-vg" sets only -v, so mono at 640 wide; "-gv" sets only -g, so nothing is shown. The gray
  // screen is 320 wide.
  const std::vector<Case> cases = {
      {{"-v"}, true, 640},
      {{"-g", "-v"}, true, 320},
      {{"-vg"}, true, 640},  // only the second character counts
      {{"-gv"}, false, 0},
      {{"-g"}, false, 0},
      {{}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> args = c.options;
    args.push_back(kBoxes);
    fs::path shots;
    const Result result = Bench(args, &shots);
    EXPECT_EQ(result.status, 0);
    const Report report = ReadReport(result.out);
    EXPECT_TRUE(report.well_formed) << result.out;
    EXPECT_EQ(report.rendered, 7);
    // Snapshots exist only when -v made the program present the Surface after each rendered glyph.
    const std::vector<fs::path> pngs = viewer_run::Snapshots(shots, ".png");
    EXPECT_EQ(pngs.empty(), !c.shown);
    if (pngs.empty()) continue;
    // The screen keeps the last glyph shown: the narrow box, at 400 points.
    viewer_run::Picture picture;
    ASSERT_TRUE(viewer_run::ReadPng(pngs.back(), &picture));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_FALSE(viewer_run::FindInk(picture, 0, picture.height - 1).Empty());
  }
}

}  // namespace
