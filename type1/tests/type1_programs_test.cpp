// Runs the four built programs as a user would: their banners, usage texts,
// messages and statuses, and the round trip over Debian's lmodern fonts.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "type1_testing.h"

namespace {

namespace fs = std::filesystem;
using type1_testing::ReadFileBytes;
using type1_testing::WriteFileBytes;

// Fixed location of the installed fonts; the tests that use it skip or fall back when it is
// absent.
const char* const kLmodernDir = "/usr/share/texmf/fonts/type1/public/lm";

// status stays -1 when the child cannot be started or waited for.
struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A scratch directory of its own for each test, so that CTest may run them side by side.
class ScratchDir {
 public:
  // mkdtemp replaces the trailing X's in place and creates a directory under that unique name.
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "type1-programs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // Removal errors are ignored so the destructor never throws.
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Runs program with args; standard input from stdin_path (or empty), standard
// output and error captured.
ProgramResult RunProgram(const char* program, const std::vector<std::string>& args, const std::string& stdin_path = "") {
  // The captured files live in their own scratch directory, which is removed only when RunProgram
  // returns, after both files have been read.
  ScratchDir capture;
  const std::string out_path = capture / "out";
  const std::string err_path = capture / "err";
  const pid_t pid = fork();
  if (pid == 0) {
    // With no stdin path the child reads /dev/null, so a program reading standard input sees end
    // of file at once.
    const int in = open(stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit codes 126 and 127 tell a failed redirect apart from a failed exec. _exit keeps the
    // child from running the parent's exit handlers.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  ProgramResult result;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
  // A death by signal is reported as 128 plus the signal number, so a crash is never mistaken for
  // status 0 or 1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileBytes(out_path);
  result.err = ReadFileBytes(err_path);
  return result;
}

// The usage texts are compared byte for byte with what follows each program's banner on standard
// error.
const std::string kFontbuildUsage =
    "usage: fontbuild [-b] [-l block-length] [input [output]]\n"
    "\n-b means output in PFB format, otherwise PFA format.\n"
    "The block length applies to the length of blocks in the\n"
    "PFB output file; the default is to use the largest possible.\n";
const std::string kPfapackUsage =
    "usage: pfapack [-l block-length] [input [output]]\n"
    "The block length applies to the length of blocks in the\n"
    "PFB output file; the default is to use the largest possible.\n";
const std::string kPfbunpackUsage = "usage: pfbunpack [input [output]]\n";

// Eight lines of 64 zeros, then cleartomark. In the cases below, fontbuild on empty input writes a
// line feed and this text as PFA, and with -b it writes this text as a single text segment.
std::string Trailer() {
  std::string trailer;
  for (int i = 0; i < 8; ++i) trailer += std::string(64, '0') + "\n";
  return trailer + "cleartomark\n";
}

// Each case runs a program with an empty standard input and compares its status, standard error
// and standard output exactly.
TEST(Type1Programs, CommandLines) {
  ScratchDir dir;
  const std::string pfb = dir / "tiny.pfb";
  WriteFileBytes(pfb, type1_testing::PfbSegment(1, "%!PS\n") + type1_testing::PfbEnd());
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string out;
  };
  // pfbunpack takes "-l" as a file name, fontdump with no names copies an empty standard input,
  // and writing to /dev/full must be reported as a write error.
  const Case cases[] = {
      {FONTBUILD_PATH, {"-x"}, 1, "This is fontbuild 1.2.\n" + kFontbuildUsage, ""},
      {FONTBUILD_PATH, {"-l"}, 1, "This is fontbuild 1.2.\n" + kFontbuildUsage, ""},
      {FONTBUILD_PATH, {"a", "b", "c"}, 1, "This is fontbuild 1.2.\n" + kFontbuildUsage, ""},
      {FONTBUILD_PATH, {"-l", "100"}, 0, "This is fontbuild 1.2.\nwarning: using minimum block length of 250\n",
       std::string("\n").append(Trailer())},
      {FONTBUILD_PATH, {"-b", "-l200000"}, 0,
       "This is fontbuild 1.2.\nwarning: using maximum block length of 131066\n",
       type1_testing::PfbSegment(1, Trailer()) + type1_testing::PfbEnd()},
      {FONTBUILD_PATH, {"/nonexistent/in.txt"}, 1,
       "This is fontbuild 1.2.\nerror: cannot open /nonexistent/in.txt for reading\n", ""},
      {PFAPACK_PATH, {"-b"}, 1, "This is pfapack 1.1.\n" + kPfapackUsage, ""},
      {PFAPACK_PATH, {"-l"}, 1, "This is pfapack 1.1.\n" + kPfapackUsage, ""},
      {PFAPACK_PATH, {"a", "b", "c"}, 1, "This is pfapack 1.1.\n" + kPfapackUsage, ""},
      {PFAPACK_PATH, {"-l", "abc"}, 0, "This is pfapack 1.1.\nwarning: using minimum block length of 250\n",
       type1_testing::PfbEnd()},
      {PFAPACK_PATH, {pfb}, 1, "This is pfapack 1.1.\nerror: input may already be binary (starts with 0x80)\n", ""},
      {PFBUNPACK_PATH, {"a", "b", "c"}, 1, "This is pfbunpack 1.1.\n" + kPfbunpackUsage, ""},
      {PFBUNPACK_PATH, {"-l"}, 1, "This is pfbunpack 1.1.\nerror: cannot open -l for reading\n", ""},
      {PFBUNPACK_PATH, {pfb}, 0, "This is pfbunpack 1.1.\n", "%!PS\n"},
      {PFBUNPACK_PATH, {pfb, "/nonexistent/out.pfa"}, 1,
       "This is pfbunpack 1.1.\nerror: cannot open /nonexistent/out.pfa for writing\n", ""},
      {FONTDUMP_PATH, {}, 0, "This is fontdump 1.2.\n", ""},
      {FONTDUMP_PATH, {pfb}, 0, "This is fontdump 1.2.\n", "%!PS\n"},
      // Names past the second are ignored.
      {FONTDUMP_PATH, {"/nonexistent/in.pfb", "x", "y"}, 1,
       "This is fontdump 1.2.\nerror: cannot open /nonexistent/in.pfb for reading\n", ""},
      // Failures to read or write are errors, not success.
      {FONTDUMP_PATH, {pfb, "/dev/full"}, 1, "This is fontdump 1.2.\nerror: cannot write to /dev/full\n", ""},
      {PFBUNPACK_PATH, {"/"}, 1, "This is pfbunpack 1.1.\nerror: cannot read from /\n", ""},
  };
  for (const Case& c : cases) {
    // Labels each failure with the program and its first argument.
    const std::string what = std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]);
    const ProgramResult result = RunProgram(c.program, c.args);
    EXPECT_EQ(result.status, c.status) << what;
    EXPECT_EQ(result.err, c.err) << what;
    EXPECT_EQ(result.out, c.out) << what;
  }
}

TEST(Type1Programs, PfbunpackMissingMarkerHasNoLineFeed) {
  ScratchDir dir;
  WriteFileBytes(dir / "text.pfb", "%!PS\n");
  const ProgramResult result = RunProgram(PFBUNPACK_PATH, {dir / "text.pfb"});
  EXPECT_EQ(result.status, 1);
  // Matched exactly, including the two blanks after "error:" and the lack of a final line feed.
  EXPECT_EQ(result.err, "This is pfbunpack 1.1.\nerror:  missing marker (128) at beginning of block 1");
}

// A PFB written to a named file must equal one written to standard output, and dumping it must
// give back the readable text unchanged.
TEST(Type1Programs, NamedOutputFilesAndStandardStreamsAgree) {
  ScratchDir dir;
  const std::string readable = "%!PS\ncurrentfile eexec\n/A 1 def\nmark currentfile closefile\n";
  WriteFileBytes(dir / "in.txt", readable);
  ASSERT_EQ(RunProgram(FONTBUILD_PATH, {"-b", dir / "in.txt", dir / "out.pfb"}).status, 0);
  const ProgramResult piped = RunProgram(FONTBUILD_PATH, {"-b"}, dir / "in.txt");
  EXPECT_EQ(piped.out, ReadFileBytes(dir / "out.pfb"));
  const ProgramResult dumped = RunProgram(FONTDUMP_PATH, {}, dir / "out.pfb");
  EXPECT_EQ(dumped.status, 0);
  EXPECT_EQ(dumped.out, readable);
}

// Whatever the input, each tool ends by itself with status 0 or 1, and says
// nothing on standard error but its banner, warnings and error lines.
TEST(Type1Programs, BadInputNeverCrashes) {
  ScratchDir dir;
  std::string random;
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A fixed seed and formula make the noise the same on every run; each step keeps only the top
    // byte of the state.
    state = state * 1103515245u + 12345u;
    random.push_back(static_cast<char>(state >> 24));
  }
  const std::string lmr10 = std::string(kLmodernDir) + "/lmr10.pfb";
  // Without the installed font it falls back to a one-segment PFB, so the truncated inputs still
  // exist.
  const std::string font = fs::exists(lmr10) ? ReadFileBytes(lmr10) : type1_testing::PfbSegment(1, "%!PS\n");
  // The inputs are: empty, pure noise, noise after a PFB marker, two truncated fonts, a valid
  // segment followed by an unknown segment type, and malformed subroutine text.
  const std::string inputs[] = {
      "",
      random,
      "\x80" + random,
      font.substr(0, font.size() / 2),
      font.substr(0, 7000),
      type1_testing::PfbSegment(1, "%!PS\n") + "\x80\x07" + random.substr(0, 100),
      "/Subrs 1 array\n/RD{string currentfile}def\ndup 0 {bogus tokens here } NP\n",
  };
  const char* const programs[] = {FONTDUMP_PATH, FONTBUILD_PATH, PFAPACK_PATH, PFBUNPACK_PATH};
  int n = 0;
  for (const std::string& input : inputs) {
    const std::string path = dir / ("input" + std::to_string(n++));
    WriteFileBytes(path, input);
    for (const char* program : programs) {
      const ProgramResult result = RunProgram(program, {path});
      EXPECT_TRUE(result.status == 0 || result.status == 1) << program << " on " << path << ": " << result.status;
      // The banner ends at the first ".\n", and every later line must begin with error: or
      // warning:.
      const size_t banner_end = result.err.find(".\n");
      ASSERT_NE(banner_end, std::string::npos) << program;
      for (size_t at = banner_end + 2; at < result.err.size();) {
        const std::string rest = result.err.substr(at);
        EXPECT_TRUE(rest.rfind("error:", 0) == 0 || rest.rfind("warning:", 0) == 0) << program << ": " << rest;
        const size_t line_end = result.err.find('\n', at);
        // A last line without a line feed is still checked, since some error messages end without
        // one.
        at = line_end == std::string::npos ? result.err.size() : line_end + 1;
      }
    }
  }
}

// Sorted so the test names are stable. If no font is found, a placeholder name keeps the suite
// non-empty, and its test skips because no file by that name exists.
std::vector<std::string> LmodernFonts() {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload makes a missing directory yield no entries instead of throwing.
  for (const auto& entry : fs::directory_iterator(kLmodernDir, error))
    if (entry.path().extension() == ".pfb") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("none_installed");
  return names;
}

class LmodernRoundTrip : public testing::TestWithParam<std::string> {};

// fontdump, fontbuild -b and fontdump again give the same text; pfbunpack and
// pfapack give back the same segment data; the PFA dumps like the PFB.
TEST_P(LmodernRoundTrip, HoldsForTheFont) {
  const std::string pfb = std::string(kLmodernDir) + "/" + GetParam() + ".pfb";
  if (!fs::exists(pfb)) GTEST_SKIP() << "the lmodern fonts are not installed";
  ScratchDir dir;

  const ProgramResult dump = RunProgram(FONTDUMP_PATH, {pfb, dir / "font.txt"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const std::string text = ReadFileBytes(dir / "font.txt");
  ASSERT_GT(text.size(), 1000u);
  EXPECT_EQ(text.find("UNKNOWN_"), std::string::npos);
  // 27 is the length of "mark currentfile closefile\n", so the dump must end exactly with that
  // line.
  EXPECT_EQ(text.substr(text.size() - 27), "mark currentfile closefile\n");

  ASSERT_EQ(RunProgram(FONTBUILD_PATH, {"-b", dir / "font.txt", dir / "rebuilt.pfb"}).status, 0);
  const std::string rebuilt = ReadFileBytes(dir / "rebuilt.pfb");
  // Without -l, fontbuild uses the largest block length, so no rebuilt segment may exceed 131066.
  EXPECT_TRUE(type1_testing::PfbSegmentsWithin(rebuilt, 131066));
  ASSERT_EQ(RunProgram(FONTDUMP_PATH, {dir / "rebuilt.pfb", dir / "rebuilt.txt"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "rebuilt.txt"), text);

  ASSERT_EQ(RunProgram(FONTBUILD_PATH, {dir / "font.txt", dir / "rebuilt.pfa"}).status, 0);
  EXPECT_EQ(RunProgram(FONTDUMP_PATH, {dir / "rebuilt.pfa"}).out, text);

  ASSERT_EQ(RunProgram(PFBUNPACK_PATH, {pfb, dir / "font.pfa"}).status, 0);
  ASSERT_EQ(RunProgram(PFAPACK_PATH, {dir / "font.pfa", dir / "packed.pfb"}).status, 0);
  // The repacked file may split its segments differently, so the data is compared run by run, with
  // CR read as LF in text.
  const std::string original_runs = type1_testing::PfbRuns(ReadFileBytes(pfb));
  ASSERT_FALSE(original_runs.empty());
  EXPECT_EQ(type1_testing::PfbRuns(ReadFileBytes(dir / "packed.pfb")), original_runs);
  // Unpacking the repacked file must reproduce the first PFA byte for byte.
  EXPECT_EQ(RunProgram(PFBUNPACK_PATH, {dir / "packed.pfb"}).out, ReadFileBytes(dir / "font.pfa"));

  EXPECT_EQ(RunProgram(FONTDUMP_PATH, {dir / "font.pfa"}).out, text);
}

// Each instance is named after its font, so results list the fonts by name.
INSTANTIATE_TEST_SUITE_P(Type1, LmodernRoundTrip, testing::ValuesIn(LmodernFonts()),
                         [](const testing::TestParamInfo<std::string>& param_info) { return param_info.param; });

}  // namespace
