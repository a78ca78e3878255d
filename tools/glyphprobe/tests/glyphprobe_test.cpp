// glyphprobe end to end: the program run as a user runs it, its JSON
// compared as text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("QM_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/glyphcore/testdata/" + name;
}

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

Result Probe(const std::string& args) {
  // CTest runs the cases of this file as parallel processes: one file each.
  const std::string err_path =
      ::testing::TempDir() + "glyphprobe_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string command = std::string(GLYPHPROBE_PATH) + " " + args + " 2>" + err_path;
  Result r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(err_path);
  r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::remove(err_path.c_str());
  return r;
}

}  // namespace

TEST(Glyphprobe, Info) {
  Result r = Probe("info " + Fixture("simple.ttf"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"fonts\": 1, \"glyphs\": 15, \"units_per_em\": 1000, \"bbox\": [-500, -20, 1500, 1000], "
            "\"cmaps\": [[0, 3], [1, 0], [3, 1]], \"tables\": [\"OS/2\", \"cmap\", \"glyf\", \"head\", \"hhea\", "
            "\"hmtx\", \"loca\", \"maxp\", \"name\", \"post\"]}\n");
  EXPECT_EQ(r.err, "");

  r = Probe("info -c 1 " + Fixture("collection.ttc"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("{\"fonts\": 2, \"glyphs\": 4, "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"vhea\", \"vmtx\"]}"), std::string::npos) << r.out;
}

TEST(Glyphprobe, CMap) {
  Result r = Probe("cmap " + Fixture("simple.ttf") + " 3 1 0x41 32 0x7A 65535");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"glyphs\": [2, 1, 0, 0]}\n");
  r = Probe("cmap " + Fixture("cmaps.ttf") + " 3 2 0x8140 0x41");
  EXPECT_EQ(r.out, "{\"glyphs\": [4, 3]}\n");
  // A leading zero is not octal.
  r = Probe("cmap " + Fixture("cmaps.ttf") + " 1 1 048 050");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"glyphs\": [1, 3]}\n");
  // Damaged and unknown subtables map every code to glyph 0.
  for (const char* map : {"3 9", "3 8"}) {
    r = Probe("cmap " + Fixture("cmaps.ttf") + " " + map + " 0x41 0x42");
    EXPECT_EQ(r.status, 0) << map;
    EXPECT_EQ(r.out, "{\"glyphs\": [0, 0]}\n") << map;
  }
}

TEST(Glyphprobe, Outline) {
  Result r = Probe("outline -s 10 " + Fixture("simple.ttf") + " 3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"glyph\": 3, \"ppem\": 10, \"hinted\": false, \"error\": 0, \"advance\": 320, "
            "\"bbox\": [0, 0, 320, 320], \"contours\": [[[0, 0, 1], [160, 320, 0], [320, 0, 1]]]}\n");
  // 11 ppem: the hinted box is fitted outward and the advance rounded.
  r = Probe("outline -s 11 -H " + Fixture("simple.ttf") + " 2");
  EXPECT_EQ(r.out,
            "{\"glyph\": 2, \"ppem\": 11, \"hinted\": true, \"error\": 0, \"advance\": 512, "
            "\"bbox\": [64, 0, 448, 384], \"contours\": [[[70, 0, 1], [70, 352, 1], [422, 352, 1], [422, 0, 1]]]}\n");
  // A glyph the engine refuses is reported, not a failure of the program.
  r = Probe("outline -s 10 " + Fixture("damaged/glyphs.ttf") + " 4");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"glyph\": 4, \"ppem\": 10, \"hinted\": false, \"error\": 14, \"advance\": 0, "
            "\"bbox\": [0, 0, 0, 0], \"contours\": []}\n");
}

TEST(Glyphprobe, Render) {
  // The square spans pixels 1..5 across and 0..4 up at 10 ppem.
  Result r = Probe("render -s 10 " + Fixture("simple.ttf") + " 2");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"error\": 0, \"left\": 1, \"top\": 5, \"width\": 5, \"rows\": 5, \"pixels\": "
            "[\"#####\", \"#####\", \"#####\", \"#####\", \"#####\"]}\n");
  r = Probe("render -s 10 -g " + Fixture("simple.ttf") + " 2");
  EXPECT_EQ(r.out,
            "{\"error\": 0, \"left\": 1, \"top\": 5, \"width\": 5, \"rows\": 5, \"pixels\": "
            "[\"44444\", \"44444\", \"44444\", \"44444\", \"44444\"]}\n");
  r = Probe("render -s 10 " + Fixture("simple.ttf") + " 1");  // the space
  EXPECT_EQ(r.out, "{\"error\": 0, \"left\": 0, \"top\": 0, \"width\": 0, \"rows\": 0, \"pixels\": []}\n");
}

TEST(Glyphprobe, FailuresGoToStandardErrorWithStatus1) {
  const std::string font = Fixture("simple.ttf");
  const char* cases[] = {
      "",
      "frobnicate " ,
      "info",
      "info -x FONT",
      "outline FONT 2",            // no -s
      "outline -s 0 FONT 2",
      "outline -s 10 FONT",        // no glyph
      "outline -s 10 FONT two",
      "render -s 10 -q FONT 2",
      "cmap FONT 3 1",             // no code
      "cmap FONT 3 1 0x10000",     // past 16 bits
      "cmap FONT 3 7 65",          // no such map
      "cmap FONT 3 1 +65",
      "cmap FONT 3 1 0x",
      "render -s 65535 -g FONT 4", // a target of billions of pixels
      "info -c 1 FONT",            // not a collection
  };
  for (const char* c : cases) {
    std::string args = c;
    if (auto at = args.find("FONT"); at != std::string::npos) args.replace(at, 4, font);
    Result r = Probe(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_NE(r.err, "") << args;
  }
  Result r = Probe("info " + Fixture("no-such.ttf"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("could not open file"), std::string::npos) << r.err;
}

TEST(Glyphprobe, Names) {
  Result r = Probe("names " + Fixture("post25.ttf"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"names\": [\".notdef\", \"A\", \"B\", \"space\", null, \"cent\"]}\n");
  // Named glyphs in the order given; past the font, and 'post' format 3: null.
  r = Probe("names " + Fixture("sbit.ttf") + " 23 0 24");
  EXPECT_EQ(r.out, "{\"names\": [\"sb23\", \".notdef\", null]}\n");
  r = Probe("names " + Fixture("post3.ttf") + " 0 1");
  EXPECT_EQ(r.out, "{\"names\": [null, null]}\n");
  r = Probe("names " + Fixture("sbit.ttf") + " x");
  EXPECT_EQ(r.status, 1);
}

TEST(Glyphprobe, Kern) {
  Result r = Probe("kern " + Fixture("post1.ttf"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"tables\": [{\"format\": 0, \"coverage\": 1, \"pairs\": [[1, 2, -40], [2, 1, 15]]}, "
            "{\"format\": 0, \"coverage\": 4, \"pairs\": [[1, 1, 5]]}, "
            "{\"format\": 2, \"coverage\": 1, \"pairs\": [[2, 2, 10], [2, 3, -10], [3, 2, 20], [3, 3, -20]]}, "
            "{\"format\": 1, \"coverage\": 1, \"pairs\": []}]}\n");
  r = Probe("kern " + Fixture("simple.ttf"));
  EXPECT_EQ(r.out, "{\"tables\": []}\n");
}

TEST(Glyphprobe, SBit) {
  Result r = Probe("sbit " + Fixture("sbit.ttf"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"strikes\": [{\"ppem_x\": 12, \"ppem_y\": 12, \"bit_depth\": 1, \"glyphs\": 13}, "
            "{\"ppem_x\": 16, \"ppem_y\": 16, \"bit_depth\": 8, \"glyphs\": 5}, "
            "{\"ppem_x\": 20, \"ppem_y\": 20, \"bit_depth\": 2, \"glyphs\": 1}, "
            "{\"ppem_x\": 24, \"ppem_y\": 24, \"bit_depth\": 4, \"glyphs\": 1}]}\n");
  r = Probe("sbit -s 12 " + Fixture("sbit.ttf") + " 15");
  EXPECT_EQ(r.out,
            "{\"error\": 0, \"metrics\": [0, 0, 512, 256, 0, 256, -256, 384, 576, 768, 576, 768, 0, 0], "
            "\"width\": 8, \"rows\": 4, \"pixels\": [\"###.....\", \"#.#.###.\", \"###.#.#.\", \"....###.\"]}\n");
  // No bitmap for the glyph, and no strike for the size.
  const std::string empty = "\"metrics\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], \"width\": 0, \"rows\": 0, "
                            "\"pixels\": []}\n";
  r = Probe("sbit -s 12 " + Fixture("sbit.ttf") + " 9");
  EXPECT_EQ(r.out, "{\"error\": 6, " + empty);
  r = Probe("sbit -s 13 " + Fixture("sbit.ttf") + " 1");
  EXPECT_EQ(r.out, "{\"error\": 20, " + empty);
  r = Probe("sbit " + Fixture("simple.ttf"));
  EXPECT_EQ(r.out, "{\"strikes\": []}\n");
  r = Probe("sbit " + Fixture("sbit.ttf") + " 1");
  EXPECT_EQ(r.status, 1);
}

TEST(Glyphprobe, Gdef) {
  Result r = Probe("gdef " + Fixture("otl.ttf") + " 2 56 54 55 62 0");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"properties\": [2, 4, 264, 520, 16, 0]}\n");
  r = Probe("gdef " + Fixture("simple.ttf") + " 1");  // no GDEF: unclassified
  EXPECT_EQ(r.out, "{\"properties\": [0]}\n");
  for (const char* args : {"gdef FONT", "gdef FONT 65536", "gdef -S latn FONT 1"}) {
    std::string a = args;
    a.replace(a.find("FONT"), 4, Fixture("otl.ttf"));
    r = Probe(a);
    EXPECT_EQ(r.status, 1) << a;
    EXPECT_EQ(r.out, "") << a;
  }
}

TEST(Glyphprobe, Gsub) {
  const std::string otl = Fixture("otl.ttf");
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::pair<std::string, std::string> cases[] = {
      // Lookup list order: the ligature forms before 'case' sees f and i.
      {"-S latn -F case -F liga " + otl + " 'fix ffi'", "{\"error\": 0, \"glyphs\": [56, 51, 1, 57]}"},
      // A language system's required feature alone; none in 'DEU ': nothing applies.
      {"-S latn -L TRK " + otl + " fix", "{\"error\": 0, \"glyphs\": [7, 36, 25]}"},
      {"-S latn -L DEU " + otl + " fix", "{\"error\": 4098, \"glyphs\": [7, 10, 25]}"},
      {"-S latn " + otl + " fix", "{\"error\": 4098, \"glyphs\": [7, 10, 25]}"},
      // The last alternate, as featureline chooses.
      {"-S latn -F altr " + otl + " a", "{\"error\": 0, \"glyphs\": [61]}"},
      // Missing script, language system, feature.
      {"-S arab -F liga " + otl + " a", "{\"error\": 4096, \"glyphs\": []}"},
      {"-S latn -L XYZ -F liga " + otl + " a", "{\"error\": 4097, \"glyphs\": []}"},
      {"-S latn -L TRK -F sub1 " + otl + " a", "{\"error\": 4099, \"glyphs\": []}"},
      // Limits and a font without GSUB.
      {"-S latn -F cycl " + Fixture("gsub_limits.ttf") + " a", "{\"error\": 4101, \"glyphs\": []}"},
      {"-S latn -F liga " + Fixture("simple.ttf") + " AB", "{\"error\": 10, \"glyphs\": [2, 3]}"},
      // Arabic joining forms: beh beh beh, space, beh beh; without -A every
      // position is open to every feature and 'fina' comes first.
      {"-S arab -F init -F medi -F fina -A " + dejavu + " 'ببب بب'",
       "{\"error\": 0, \"glyphs\": [5259, 5260, 5258, 3, 5259, 5258]}"},
      {"-S arab -F init -F medi -F fina " + dejavu + " 'ببب'", "{\"error\": 0, \"glyphs\": [5258, 5258, 5258]}"},
      {"-S latn -F liga " + dejavu + " 'fi ffi'", "{\"error\": 0, \"glyphs\": [5042, 3, 5044]}"},
  };
  for (const auto& [args, json] : cases) {
    Result r = Probe("gsub " + args);
    EXPECT_EQ(r.status, 0) << args << r.err;
    EXPECT_EQ(r.out, json + "\n") << args;
  }
  for (const char* args : {"gsub FONT abc", "gsub -S latn FONT", "gsub -S latn -F FONT"}) {
    std::string a = args;
    a.replace(a.find("FONT"), 4, otl);
    Result r = Probe(a);
    EXPECT_EQ(r.status, 1) << a;
    EXPECT_EQ(r.out, "") << a;
  }
}

TEST(Glyphprobe, Hint) {
  const std::string font = Fixture("hinting.ttf");
  // The glyph's program rounds point 0 to the grid and shifts the others
  // with it; the advance, 200 units at 10 ppem, is 3 whole pixels.
  Result r = Probe("hint -s 10 " + font + " 23");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"glyph\": 23, \"ppem\": 10, \"error\": 0, \"message\": \"no error\", \"hinted\": true, "
            "\"executed\": 4, \"advance\": 192, \"contours\": [[[0, 10, 1], [0, 110, 1], [100, 110, 1], "
            "[100, 10, 1]]]}\n");
  // outline -H shows the same points.
  r = Probe("outline -s 10 -H " + font + " 23");
  EXPECT_NE(r.out.find("\"contours\": [[[0, 10, 1], [0, 110, 1], [100, 110, 1], [100, 10, 1]]]"), std::string::npos)
      << r.out;
  // The trace, before or after the operands: 'fpgm' and 'prep' first, then
  // the glyph's four instructions with the stack depth before each.
  for (const std::string& args : {"hint --trace -s 10 " + font + " 23", "hint -s 10 " + font + " 23 --trace"}) {
    r = Probe(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_NE(r.out.find("\"trace\": [\"fpgm 0 PUSHB 0\", "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"glyph 0 SVTCA 0\", \"glyph 1 PUSHB 0\", \"glyph 3 MDAP 1\", \"glyph 4 IUP 0\"], "
                         "\"trace_dropped\": 0}\n"),
              std::string::npos)
        << r.out;
  }
  // A program that recurses for ever: the error, no points.
  r = Probe("hint -s 10 " + font + " 27");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"glyph\": 27, \"ppem\": 10, \"error\": 263, \"message\": \"hinting: function calls nested too deep\", "
            "\"hinted\": true, \"executed\": 130, \"advance\": 0, \"contours\": []}\n");
  r = Probe("hint " + font + " 23");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err, "");
}
