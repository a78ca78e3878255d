/*
 * Checks fontrecode at several levels: the recoding table through NewCode, the line recoder
 * through RecodeBytes and ReadLine, the name matcher, and the whole built program run in a child
 * process. Program cases build a scratch directory of files, directories, links and pipes, run the
 * program there with chosen arguments, standard input and locale, and compare what the console
 * shows between the title and the closing box with the expected messages. The files left behind
 * are then checked byte for byte. The console texts are restated here in UTF-8, so a changed
 * message in the program fails these cases.
 */
#include "fontrecode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "memory_files.h"

namespace fontrecode {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// ---------------------------------------------------------------------------
// The recoding table

TEST(RecodeTable, CoversTheWindowsLettersOnce) {
  // Indexed by code page 850 code; a second Windows code landing on a code already marked shows as
  // a failure for that second code.
  bool seenNew[256] = {};
  for (int code = 0; code < 256; ++code) {
    int newCode = NewCode(code);
    // Windows codes 0xA1 to 0xFF are 95 codes; less 0xD7 and 0xF7 that leaves 93, the table's
    // size. Every code from 0 to 0xA0 must give -1.
    bool expected = code >= 0xA1 && code != 0xD7 && code != 0xF7;
    EXPECT_EQ(newCode >= 0, expected) << "Windows code " << code;
    if (newCode < 0) continue;
    // New codes lie in the upper half, so a recoded line never collides with the codes below 128
    // that RecodeLines writes out unchanged.
    EXPECT_GE(newCode, 0x80) << "Windows code " << code;
    EXPECT_FALSE(seenNew[newCode]) << "code page 850 code " << newCode << " given twice";
    seenNew[newCode] = true;
  }
  // The letters a German font lives on, and a few of the rarer ones.
  const std::pair<int, int> known[] = {{0xC4, 0x8E}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1},
                                       {0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81}, {0xA4, 0xCF},
                                       {0xCA, 0xD2}, {0xFF, 0x98}, {0xE9, 0x82}, {0xA9, 0xB8}};
  // The loop above checks only which codes map and that no target repeats; these pairs pin down
  // actual values.
  for (auto [windows, codePage850] : known) EXPECT_EQ(NewCode(windows), codePage850) << windows;
}

// ---------------------------------------------------------------------------
// The line recoder

struct RecodeCase {
  // Also the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // A std::string rather than a C string so that the cases built with the s suffix keep their zero
  // bytes.
  std::string input;
  std::string expected;
};

// Worked example, RecodedLinesFollowInNewCodeOrder: C 65 goes out at once, while 196 and 252 are
// held in slots 142 and 129; at EndCharMetrics the slots are written in ascending order, 129
// before 142. In the dropping case 150 and 160 lie below 0xA1 and 215 is the multiplication sign,
// so NewCode gives -1 for all three, and the StartCharMetrics count of 4 is left as it was.
const RecodeCase RecodeCases[] = {
    {"CodesBelow128StayInPlace",
     "StartCharMetrics 2\nC 32 ; WX 278 ; N space ;\nC 65 ; WX 667 ; N A ;\nEndCharMetrics\n",
     "StartCharMetrics 2\nC 32 ; WX 278 ; N space ;\nC 65 ; WX 667 ; N A ;\nEndCharMetrics\n"},
    {"RecodedLinesFollowInNewCodeOrder",
     "StartCharMetrics 3\nC 196 ; WX 667 ; N Adieresis ;\nC 65 ; WX 667 ; N A ;\n"
     "C 252 ; WX 556 ; N udieresis ;\nEndCharMetrics\n",
     "StartCharMetrics 3\nC 65 ; WX 667 ; N A ;\nC 129 ; WX 556 ; N udieresis ;\n"
     "C 142 ; WX 667 ; N Adieresis ;\nEndCharMetrics\n"},
    {"CodesWithoutPlaceInCodePage850AreDroppedCountKept",
     "StartCharMetrics 4\nC 150 ; WX 556 ; N endash ;\nC 97 ; N a ;\nC 215 ; N multiply ;\n"
     "C 160 ; N nbspace ;\nC -1 ; N foo ;\n",
     "StartCharMetrics 4\nC 97 ; N a ;\nC -1 ; N foo ;\n"},
    {"EachRunHoldsOnlyItsOwnLines", "C 228 ; N adieresis ;\nKPX A V -80\nC 246 ; N odieresis ;\nEnd\n",
     "C 132 ; N adieresis ;\nKPX A V -80\nC 148 ; N odieresis ;\nEnd\n"},
    {"CarriageReturnLineFeedKept", "C 220 ; N Udieresis ;\r\nC 66 ; N B ;\r\nEndCharMetrics\r\n",
     "C 66 ; N B ;\r\nC 154 ; N Udieresis ;\r\nEndCharMetrics\r\n"},
    {"LoneLineFeedsAndEmptyLines", "A\n\n\nC 233 ; N eacute ;\n\nB\n\n",
     "A\n\n\nC 130 ; N eacute ;\n\nB\n\n"},
    {"LastLineWithoutLineEndPassesUnchanged", "Comment x\nEndFontMetrics", "Comment x\nEndFontMetrics"},
    {"FileEndingInsideARunKeepsItsHeldLines", "C 65 ; N A ;\nC 196 ; N Adieresis ;",
     "C 65 ; N A ;\nC 142 ; N Adieresis ;"},
    // The last line, cut off, lands before a held line of higher code; it gets
    // the file's line end so the two stay apart.
    {"CutOffHeldLineGetsTheFilesLineEnd", "C 228 ; N adieresis ;\r\nC 252 ; N udieresis ;",
     "C 129 ; N udieresis ;\r\nC 132 ; N adieresis ;\r\n"},
    {"UnendedLastLineBelow128GetsTheFilesLineEnd", "C 196 ; N Adieresis ;\r\nC 65 ; N A ;",
     "C 65 ; N A ;\r\nC 142 ; N Adieresis ;\r\n"},
    // A character line cut at 255 bytes: its tail ends the run, and the held
    // line between head and tail still stands on a line of its own.
    {"CutOffLineBelow128KeepsHeldLinesApart", "C 196 ;\nC 65 " + std::string(300, 'x') + "\nE\n",
     "C 65 " + std::string(250, 'x') + "\nC 142 ;\n" + std::string(50, 'x') + "\nE\n"},
    {"OnlyCSpaceDigitStartsACharacterLine",
     "C -1 ; N a ;\nCC Adieresis 2 ;\nC  200 x\nC\nc 200 ;\nC\t200 ;\n",
     "C -1 ; N a ;\nCC Adieresis 2 ;\nC  200 x\nC\nc 200 ;\nC\t200 ;\n"},
    // 999 modulo 256 is 231 (c cedilla); only three digits count, so 1234 is 123.
    {"CodeFromThreeDigitsModulo256", "C 999 ; N x ;\nC 1234 ; N y ;\nE\n", "C 1234 ; N y ;\nC 135 ; N x ;\nE\n"},
    {"LaterLineForTheSameCodeWins", "C 196 ; N first ;\nC 196 ; N second ;\nE\n", "C 142 ; N second ;\nE\n"},
    {"ZeroBytesPassThrough", "A\0B\nC 196 ;\0x\nE\n"s, "A\0B\nC 142 ;\0x\nE\n"s},
    {"LongLinesPassInPieces", "N " + std::string(300, 'x') + "\nE\n", "N " + std::string(300, 'x') + "\nE\n"},
    {"LongCharacterLineKeepsItsTail", "C 200 " + std::string(300, 'x') + "\nE\n",
     "C 212 " + std::string(300, 'x') + "\nE\n"},
    {"EmptyFile", "", ""},
    {"ShortCharacterLineAtEnd", "C 1", "C 1"},
};

// Test names carry the case name; gtest need not dump the bytes.
void PrintTo(const RecodeCase& c, std::ostream* out) { *out << c.name; }

// Parameterized over RecodeCases; each case becomes its own test named after the case.
class RecodeLines : public testing::TestWithParam<RecodeCase> {};

// Trace of LongCharacterLineKeepsItsTail: ReadLine gives "C 200 " and 249 x's (255 bytes); 200
// becomes 212 and the held line keeps bytes 5 to 254. The 51-x tail that follows ends the run, and
// since the held line does not end in a line feed, the tail is written directly behind it,
// rejoining the line.
TEST_P(RecodeLines, Recodes) { EXPECT_EQ(RecodeBytes(GetParam().input), GetParam().expected); }

// The third argument turns each case's name field into the generated test name.
INSTANTIATE_TEST_SUITE_P(Cases, RecodeLines, testing::ValuesIn(RecodeCases),
                         [](const testing::TestParamInfo<RecodeCase>& p) { return p.param.name; });

// Exercises ReadLine directly on a file descriptor, without the program's open calls.
TEST(RecodeReadLine, StopsAtLineFeedOr255Bytes) {
  std::string input = "ab\r\n\n" + std::string(600, 'z');
  // An anonymous in-memory file, so the case needs no path on disk; MFD_CLOEXEC is a Linux call.
  int fd = memfd_create("readline", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  // The write left the offset at the end; without the rewind the first read would see end of file.
  lseek(fd, 0, SEEK_SET);
  FileHandle file;
  // Only fd is set; start and end stay 0, so the buffer starts empty and the first read goes to
  // the descriptor.
  file.fd = fd;
  LineBuffer line;
  std::vector<size_t> lengths;
  while (ReadLine(file, line) > 0) {
    // The zero sits at bytes[length] even for a full 255-byte line, since bytes has 256 places.
    EXPECT_EQ(line.bytes[line.length], 0);
    lengths.push_back(line.length);
  }
  // "ab\r\n" is 4 bytes and "\n" is 1; the 600 z's with no line feed split as 255, 255 and 600 -
  // 510 = 90.
  EXPECT_EQ(lengths, (std::vector<size_t>{4, 1, 255, 255, 90}));
  close(fd);
}

// ---------------------------------------------------------------------------
// The name search

TEST(RecodeMatchesPattern, StarsQuestionMarksAnyCase) {
  struct {
    std::string name;
    std::string pattern;
    bool matches;
  } cases[] = {
      {"times.afm", "*.AFM", true},    {"TIMES.AFM", "*.afm", true},   {"a.afm", "?.AFM", true},
      {"ab.afm", "?.AFM", false},      {"x.afm.bak", "*.AFM", false},  {"x.afmx", "x.AFM", false},
      {"SWZINSRN.afm", "SWZINSRN.AFM", true}, {"a.b.afm", "*.AFM", true}, {"abc", "a*b*c", true},
      {"", "*", true},                 {"a", "", false},               {"aXbXc.afm", "a*b*c.AFM", true},
      {std::string(40, 'a'), "*a*a*a*a*a*a*a*a*a*b", false},
  };
  // The pattern must cover the whole name ("x.afm.bak" fails), * may match an empty run (""
  // against "*"), and an empty pattern matches only an empty name. The last case gives forty a's
  // against nine stars with no b to find, a long backtracking search that must end in false.
  for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// ---------------------------------------------------------------------------
// The program, run as its users run it

const std::string Title =
    "\n  ********************************************************************\n"
    "  *** ATM-SCHRIFTEN-KONVERTIERUNG von Windows-ANSI nach OS/2-ASCII ***\n"
    "  ********************************************************************\n";

// UTF-8 copies of the program's texts, as the console receives them under a UTF-8 locale.
const std::string Closing =
    "\n  **************************************\n"
    "  *                                    *\n"
    "  * FONTRECODE  -  Quillmark-Werkzeuge *\n"
    "  *                                    *\n"
    "  *  Fragen, Wünsche, Fehlerberichte   *\n"
    "  * bitte an die Quillmark-Entwickler  *\n"
    "  *       über die Projektseite.       *\n"
    "  *                                    *\n"
    "  **************************************\n"
    "\n  Bitte <ENTER> drücken... \n";

const std::string Syntax =
    "\nSYNTAX:  FONTRECODE <Quelldatei> <Zielverzeichnis>\n"
    "        Quelldatei: z.B. 'SWZINSRN.AFM', '*' od. 'D:\\FONTS\\*.AFM'\n"
    "   Zielverzeichnis: z.B. 'C:\\FONTS'\n"
    "\nACHTUNG: '*.AFM' und '*.PFB'-Datei müssen im selben Verzeichnis sein !\n";

// The program prints its summary and target lines back to back, so they are joined here;
// Summary(1, "out") ends in "Zielverzeichnis: <out>\n".
std::string Summary(int count, const std::string& target) {
  return "\nKonvertierung ATM-ANSI --> ATM-ASCII für " + std::to_string(count) +
         " File(s) durchgeführt !\nZielverzeichnis: <" + target + ">\n";
}

// Has no line end, so the texts of consecutive files follow one another directly on the console.
std::string Working(const std::string& name) { return "\nDatei <" + name + "> in Arbeit ..."; }
std::string Failed(const std::string& name) { return "\nFEHLER beim Konvertieren von <" + name + "> !"; }

// Binary mode keeps "\r\n" byte for byte; a missing file gives an empty string.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent directories first, so a case can name files in directories that do not
// yet exist.
void WriteWhole(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory for one case, removed afterwards.
struct Scratch {
  fs::path root;
  Scratch() {
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable std::string.
    std::string pattern = (fs::temp_directory_path() / "fontrecode-XXXXXX").string();
    root = mkdtemp(pattern.data());
  }
  // Runs even when an assertion ends the case early, so no scratch tree is left behind.
  ~Scratch() { fs::remove_all(root); }
};

struct RunResult {
  std::string console;
  int status;  // the exit status, or 1000 + signal
};

// Runs the program in directory with the given standard input. A watchdog
// alarm ends a program that waits for input it will never get. With
// outputClosed the console is a pipe nobody reads, as when the reader quit.
RunResult RunFontRecode(const fs::path& directory, const std::vector<std::string>& arguments,
                        const std::string& input = "\n", const char* locale = "C.UTF-8",
                        bool outputClosed = false) {
  // Leading dots make both files hidden, so the program's name search skips them even when it
  // searches the directory it runs in.
  fs::path inputPath = directory / ".stdin", outputPath = directory / ".stdout";
  WriteWhole(inputPath, input);
  pid_t child = fork();
  if (child == 0) {
    // The alarm stays pending across execv; a program stuck waiting ends with SIGALRM, reported as
    // 1000 plus the signal number.
    alarm(20);
    // An ignored signal stays ignored across exec, so the default is restored and the program's
    // own SIGPIPE setting is what the case tests.
    signal(SIGPIPE, SIG_DFL);
    int in = open(inputPath.c_str(), O_RDONLY);
    int out = -1;
    if (outputClosed) {
      int fds[2];
      // Closing the read end at once leaves a pipe with no reader, so every console write fails.
      if (pipe(fds) == 0) {
        close(fds[0]);
        out = fds[1];
      }
    } else {
      out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Any failed setup step ends the child with 127, which shows up as a status other than 0.
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(directory.c_str()) != 0) _exit(127);
    // LC_ALL overrides every other locale variable, which decides the codeset that ConsoleUsesUtf8
    // inspects.
    setenv("LC_ALL", locale, 1);
    std::vector<char*> argv{const_cast<char*>(FONTRECODE_PROGRAM)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(FONTRECODE_PROGRAM, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // With outputClosed no output file is made, so the console text comes back empty.
  RunResult result{ReadWhole(outputPath), WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status)};
  fs::remove(inputPath);
  fs::remove(outputPath);
  return result;
}

// What the program said between its title and its closing box.
std::string Middle(const RunResult& run) {
  // FontRecode always gives 0, so any other status means a crash, a signal or a failed start.
  EXPECT_EQ(run.status, 0);
  const std::string& c = run.console;
  // The console must begin with Title and end with Closing; otherwise the whole text is returned,
  // so the comparison fails visibly.
  if (c.size() < Title.size() + Closing.size() || c.compare(0, Title.size(), Title) != 0 ||
      c.compare(c.size() - Closing.size(), Closing.size(), Closing) != 0) {
    ADD_FAILURE() << "console not framed by title and closing:\n" << c;
    return c;
  }
  return c.substr(Title.size(), c.size() - Title.size() - Closing.size());
}

TEST(RecodeProgram, FramesEveryRunAndEndsOnEmptyInput) {
  Scratch scratch;
  // Empty input, one line and several lines must all end the run: getchar returns at the first
  // character or at end of file.
  for (const char* input : {"", "\n", "more than one line\nof input\n"}) {
    RunResult run = RunFontRecode(scratch.root, {}, input);
    EXPECT_EQ(run.console, Title + Syntax + Closing);
    EXPECT_EQ(run.status, 0);
  }
}

TEST(RecodeProgram, WaitsForEnterBeforeItEnds) {
  // With an open pipe and nothing in it the program must still be waiting.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    alarm(20);
    dup2(fds[0], 0);
    // Closed in the child so that the parent holds the only write end of the pipe.
    close(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(FONTRECODE_PROGRAM, FONTRECODE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  // Gives the program time to reach its final getchar; WNOHANG then returns 0 only while the child
  // still runs.
  usleep(200 * 1000);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "ended without waiting for Enter";
  // The one line feed releases the wait; the parent then closes its end of the pipe.
  ASSERT_EQ(write(fds[1], "\n", 1), 1);
  close(fds[1]);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(RecodeProgram, SpeaksCodePage850OutsideUtf8Locales) {
  Scratch scratch;
  // The C locale's codeset is not UTF-8, so Say converts every text to code page 850.
  RunResult run = RunFontRecode(scratch.root, {"none/*", "out"}, "\n", "C");
  EXPECT_EQ(run.status, 0);
  // Trace for ü: UTF-8 C3 BC gives (0x03 << 6) | 0x3C = 0xFC, and NewCode(0xFC) is 0x81.
  EXPECT_NE(run.console.find("\nKonvertierung ATM-ANSI --> ATM-ASCII f\x81r 0 File(s) durchgef\x81hrt !\n"),
            std::string::npos)
      << run.console;
  EXPECT_NE(run.console.find("W\x81nsche"), std::string::npos);
  // Split into two literals so that the hex escape does not swallow the following c, which is
  // itself a hex digit.
  EXPECT_NE(run.console.find("\n  Bitte <ENTER> dr\x81" "cken... \n"), std::string::npos);
  // Any C3 byte left would mean a UTF-8 letter slipped through unconverted.
  EXPECT_EQ(run.console.find("\xC3"), std::string::npos) << "UTF-8 left in a code page 850 console";
}

// ---------------------------------------------------------------------------
// Program cases: a directory before the run, the arguments, what the console
// shows, and the files afterwards.

enum class Kind { File, Directory, Link, Fifo };

struct Entry {
  std::string path;
  // For a link the content is its target, taken relative to the link's own directory.
  std::string content;  // for a link: where it points
  Kind kind = Kind::File;
};

struct ProgramCase {
  const char* name;
  std::vector<Entry> before;
  std::vector<std::string> arguments;
  std::string console;
  // Each must be a regular file holding exactly this content.
  std::vector<Entry> after = {};     // files that must hold exactly this
  // Checked with symlink_status, so a dangling link counts as existing.
  std::vector<std::string> absent = {};  // paths that must not exist
  // Empty runs the program in the scratch root itself.
  std::string directory = "";        // where the program runs, below the scratch root
};

// Uses CRLF line ends; C 150 is dropped and C 196 is held as 142, which lands after C 65.
const std::string Afm = "StartCharMetrics 3\r\nC 196 ; WX 667 ; N Adieresis ;\r\nC 65 ; WX 667 ; N A ;\r\n"
                        "C 150 ; WX 556 ; N endash ;\r\nEndCharMetrics\r\n";
const std::string RecodedAfm = "StartCharMetrics 3\r\nC 65 ; WX 667 ; N A ;\r\n"
                               "C 142 ; WX 667 ; N Adieresis ;\r\nEndCharMetrics\r\n";
// Holds zero bytes and bytes above 127; the s suffix keeps the embedded zeros in the string.
const std::string Pfb = "\x80\x01\x05\0\0\0%!PS-\x80\x03"s;
// Line-feed ends; 220 becomes 154. Running it next to Afm shows that held lines do not carry over
// from one file to the next.
const std::string OtherAfm = "StartCharMetrics 1\nC 220 ; N Udieresis ;\nEndCharMetrics\n";
const std::string OtherRecodedAfm = "StartCharMetrics 1\nC 154 ; N Udieresis ;\nEndCharMetrics\n";
// 250 characters fit as an argument, but the target path 250 + "/a.afm" is 256 characters long,
// one too many.
const std::string LongName(250, 'd');

// PatternGrownOver255CharactersRefused: 253 p's with no dot get ".AFM" added, making 257
// characters, which SetDirectories refuses. MissingPfb names src/a.PFB because FindSpelling finds
// no spelling and the built name is used. TargetFileThatIsTheSource links out/a.afm to src/a.afm,
// so SameFile refuses the target before it is emptied. The FullDisk cases link a target to
// /dev/full, where writes fail. The pipe cases have no process at the other end, so neither an
// open nor a read may wait on them.
const ProgramCase ProgramCases[] = {
    {"RecodesTheAfmAndCopiesThePfb",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}},
     {"src/*.afm", "out"},
     Working("a.afm") + Summary(1, "out"),
     {{"out/a.afm", RecodedAfm}, {"out/a.pfb", Pfb}, {"src/a.afm", Afm}}},
    {"MissingPfbKeepsTheAfmButFails",
     {{"src/a.afm", Afm}},
     {"src/*", "out"},
     Working("a.afm") + "\nFEHLER: Kann PFB-Quelldatei <src/a.PFB> nicht öffnen !" +
         "\nFEHLER beim Kopieren der 'PFB'-Datei !" + Failed("a.afm") + Summary(0, "out"),
     {{"out/a.afm", RecodedAfm}}},
    {"LongerTargetFileIsReplacedEntirely",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"out/a.afm", std::string(5000, '#')},
      {"out/a.pfb", std::string(5000, '#')}},
     {"src/*", "out"},
     Working("a.afm") + Summary(1, "out"),
     {{"out/a.afm", RecodedAfm}, {"out/a.pfb", Pfb}}},
    {"TwoFilesInOneRunKeepTheirOwnLines",
     {{"src/b.afm", OtherAfm}, {"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"src/b.pfb", "B"}},
     {"src/*.AFM", "out"},
     Working("a.afm") + Working("b.afm") + Summary(2, "out"),
     {{"out/a.afm", RecodedAfm}, {"out/b.afm", OtherRecodedAfm}, {"out/b.pfb", "B"}}},
    {"LoneAsteriskSearchesTheCurrentDirectory",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}},
     {"*", "../out"},
     Working("a.afm") + Summary(1, "../out"),
     {{"out/a.afm", RecodedAfm}, {"out/a.pfb", Pfb}},
     {},
     "src"},
    {"BackslashesSeparateDirectories",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"out", "", Kind::Directory}},
     {"src\\*.AFM", "out\\new\\\\"},
     Working("a.afm") + Summary(1, "out/new"),
     {{"out/new/a.afm", RecodedAfm}, {"out/new/a.pfb", Pfb}}},
    {"LetterCaseIgnoredAndSpellingKept",
     {{"src/Times.afm", Afm}, {"src/TIMES.pfb", Pfb}},
     {"src/*.AFM", "out"},
     Working("Times.afm") + Summary(1, "out"),
     {{"out/Times.afm", RecodedAfm}, {"out/TIMES.pfb", Pfb}},
     {"out/Times.PFB"}},
    {"HiddenFilesAndDirectoriesSkippedNamesSorted",
     {{"src/c.afm", Afm}, {"src/c.pfb", Pfb}, {"src/.hidden.afm", Afm}, {"src/dir.afm", "", Kind::Directory},
      {"src/a.afm", OtherAfm}, {"src/a.pfb", "A"}},
     {"src/*", "out"},
     Working("a.afm") + Working("c.afm") + Summary(2, "out"),
     {{"out/a.afm", OtherRecodedAfm}, {"out/c.afm", RecodedAfm}},
     {"out/.hidden.afm", "out/dir.afm"}},
    {"PfbPatternMeansTheAfmFiles",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}},
     {"src/*.pfb", "out"},
     Working("a.afm") + Summary(1, "out"),
     {{"out/a.afm", RecodedAfm}, {"out/a.pfb", Pfb}}},
    {"DotInADirectoryNameIsNoExtension",
     {{"fonts.old/a.afm", Afm}, {"fonts.old/a.pfb", Pfb}},
     {"fonts.old/*", "out"},
     Working("a.afm") + Summary(1, "out"),
     {{"out/a.afm", RecodedAfm}}},
    {"SameDirectorySpelledTheSame",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}},
     {"src\\*.afm", "src/"},
     "FEHLER: Quellverzeichnis und Zielverzeichnis müssen verschieden sein !\n",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}}},
    {"SameDirectorySpelledOtherwise",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"alias", "src", Kind::Link}},
     {"src/*.afm", "./alias/"},
     "FEHLER: Quellverzeichnis und Zielverzeichnis müssen verschieden sein !\n",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}}},
    {"CurrentDirectoryAsTarget",
     {{"a.afm", Afm}, {"a.pfb", Pfb}},
     {"*", "."},
     "FEHLER: Quellverzeichnis und Zielverzeichnis müssen verschieden sein !\n",
     {{"a.afm", Afm}}},
    {"TargetFileThatIsTheSourceIsNotEmptied",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"out/a.afm", "../src/a.afm", Kind::Link}},
     {"src/*", "out"},
     Working("a.afm") + "\nFEHLER: Kann Zieldatei <out/a.afm> nicht anlegen !" + Failed("a.afm") + Summary(0, "out"),
     {{"src/a.afm", Afm}}},
    {"NothingMatches", {}, {"none/*", "out"}, "\nKeine Quelldatei gefunden !" + Summary(0, "out"), {}},
    {"RootTargetNamedRoot", {}, {"none/*", "\\"}, "\nKeine Quelldatei gefunden !" + Summary(0, "Root"), {}},
    {"OneArgumentIsAWrongCall", {}, {"only-one"}, Syntax, {}},
    {"ThreeArgumentsAreAWrongCall", {}, {"src/*", "out", "more"}, Syntax, {}, {"out"}},
    {"EmptyTargetIsAWrongCall", {}, {"src/*", ""}, Syntax, {}, {"out"}},
    {"ArgumentsOver255CharactersRefused",
     {},
     {"src/*", std::string(256, 'o')},
     "\nFEHLER: Quelldatei und Zielverzeichnis dürfen höchstens 255 Zeichen lang sein !\n",
     {},
     {std::string(255, 'o')}},
    {"PatternGrownOver255CharactersRefused",
     {},
     {std::string(253, 'p'), "out"},
     "\nFEHLER: Quelldatei und Zielverzeichnis dürfen höchstens 255 Zeichen lang sein !\n",
     {},
     {"out"}},
    {"PathOver255CharactersRefusedForItsFile",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}},
     {"src/*", LongName},
     Working("a.afm") + "\nFEHLER: Pfad länger als 255 Zeichen: <" + LongName + "/a.afm> !" + Failed("a.afm") +
         Summary(0, LongName),
     {},
     {LongName + "/a.afm"}},
    {"FullDiskWhileRecodingFails",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"out/a.afm", "/dev/full", Kind::Link}},
     {"src/*", "out"},
     Working("a.afm") + Failed("a.afm") + Summary(0, "out"),
     {},
     {"out/a.pfb"}},
    {"FullDiskWhileCopyingFails",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"out/a.pfb", "/dev/full", Kind::Link}},
     {"src/*", "out"},
     Working("a.afm") + "\nFEHLER beim Kopieren der 'PFB'-Datei !" + Failed("a.afm") + Summary(0, "out"),
     {{"out/a.afm", RecodedAfm}}},
    {"PfbThatIsADirectoryIsNoFile",
     {{"src/a.afm", Afm}, {"src/a.PFB", "", Kind::Directory}},
     {"src/*", "out"},
     Working("a.afm") + "\nFEHLER: Kann PFB-Quelldatei <src/a.PFB> nicht öffnen !" +
         "\nFEHLER beim Kopieren der 'PFB'-Datei !" + Failed("a.afm") + Summary(0, "out"),
     {{"out/a.afm", RecodedAfm}},
     {"out/a.PFB"}},
    // Pipes nobody writes to or reads from: the program must not wait on them.
    {"PfbThatIsAPipeIsNoFile",
     {{"src/a.afm", Afm}, {"src/a.PFB", "", Kind::Fifo}},
     {"src/*", "out"},
     Working("a.afm") + "\nFEHLER: Kann PFB-Quelldatei <src/a.PFB> nicht öffnen !" +
         "\nFEHLER beim Kopieren der 'PFB'-Datei !" + Failed("a.afm") + Summary(0, "out"),
     {{"out/a.afm", RecodedAfm}}},
    {"TargetThatIsAPipeWithoutReaderFails",
     {{"src/a.afm", Afm}, {"src/a.pfb", Pfb}, {"out/a.afm", "", Kind::Fifo}},
     {"src/*", "out"},
     Working("a.afm") + "\nFEHLER: Kann Zieldatei <out/a.afm> nicht anlegen !" + Failed("a.afm") + Summary(0, "out"),
     {},
     {"out/a.pfb"}},
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class RecodeProgramCases : public testing::TestWithParam<ProgramCase> {};

TEST_P(RecodeProgramCases, Runs) {
  const ProgramCase& c = GetParam();
  Scratch scratch;
  // Builds the tree before the run; each entry's parent directories are created whatever kind the
  // entry is.
  for (const Entry& entry : c.before) {
    fs::path path = scratch.root / entry.path;
    fs::create_directories(path.parent_path());
    if (entry.kind == Kind::File) WriteWhole(path, entry.content);
    if (entry.kind == Kind::Directory) fs::create_directories(path);
    if (entry.kind == Kind::Link) fs::create_symlink(entry.content, path);
    if (entry.kind == Kind::Fifo) {
      // An ASSERT here ends the case before the program runs.
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
    }
  }
  // Needed for cases whose run directory holds no entries of its own.
  fs::create_directories(scratch.root / c.directory);
  RunResult run = RunFontRecode(scratch.root / c.directory, c.arguments);
  // Middle also checks the exit status and the frame around the text.
  EXPECT_EQ(Middle(run), c.console);
  for (const Entry& entry : c.after) {
    EXPECT_TRUE(fs::is_regular_file(scratch.root / entry.path)) << entry.path;
    EXPECT_EQ(ReadWhole(scratch.root / entry.path), entry.content) << entry.path;
  }
  for (const std::string& path : c.absent)
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.root / path))) << path;
}

INSTANTIATE_TEST_SUITE_P(Cases, RecodeProgramCases, testing::ValuesIn(ProgramCases),
                         [](const testing::TestParamInfo<ProgramCase>& p) { return p.param.name; });

// The conversions and the exit status do not depend on anyone reading the console.
TEST(RecodeProgram, ConvertsAndEndsWithZeroWhenNobodyReadsTheConsole) {
  // Two files, so the run must go on past the first failed console write.
  Scratch scratch;
  WriteWhole(scratch.root / "src/a.afm", Afm);
  WriteWhole(scratch.root / "src/a.pfb", Pfb);
  WriteWhole(scratch.root / "src/b.afm", OtherAfm);
  WriteWhole(scratch.root / "src/b.pfb", "B");
  // outputClosed: the program ignores SIGPIPE, so its writes just fail and the conversions go on.
  RunResult run = RunFontRecode(scratch.root, {"src/*", "out"}, "\n", "C.UTF-8", true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadWhole(scratch.root / "out/a.afm"), RecodedAfm);
  EXPECT_EQ(ReadWhole(scratch.root / "out/b.afm"), OtherRecodedAfm);
  EXPECT_EQ(ReadWhole(scratch.root / "out/b.pfb"), "B");
}

// ---------------------------------------------------------------------------
// End to end: a small font directory as a user has it, converted in one run.

TEST(RecodeEndToEnd, ConvertsAFontDirectory) {
  Scratch scratch;
  const std::string swiss =
      "StartFontMetrics 2.0\r\n"
      "Comment Windows ANSI font for ATM\r\n"
      "FontName SwissInserat\r\n"
      "EncodingScheme AdobeStandardEncoding\r\n"
      "StartCharMetrics 9\r\n"
      "C 32 ; WX 278 ; N space ; B 0 0 0 0 ;\r\n"
      "C 65 ; WX 667 ; N A ; B 14 0 654 718 ;\r\n"
      "C 196 ; WX 667 ; N Adieresis ; B 14 0 654 901 ;\r\n"
      "C 97 ; WX 556 ; N a ; B 36 -15 530 538 ;\r\n"
      "C 252 ; WX 556 ; N udieresis ; B 68 -15 489 706 ;\r\n"
      "C 223 ; WX 611 ; N germandbls ; B 67 -15 571 728 ;\r\n"
      "C 150 ; WX 556 ; N endash ; B 0 240 556 313 ;\r\n"
      "C 214 ; WX 778 ; N Odieresis ; B 39 -19 739 901 ;\r\n"
      "C -1 ; WX 333 ; N ring ; B 75 572 259 756 ;\r\n"
      "EndCharMetrics\r\n"
      "StartKernData\r\n"
      "StartKernPairs 1\r\n"
      "KPX A V -70\r\n"
      "EndKernPairs\r\n"
      "EndKernData\r\n"
      "EndFontMetrics\r\n";
  // 196 becomes 142, 252 becomes 129, 223 becomes 225 and 214 becomes 153, while 150 is dropped.
  // "C -1" is no character line, so it ends the run and the held lines go out before it in the
  // order 129, 142, 153, 225.
  const std::string swissRecoded =
      "StartFontMetrics 2.0\r\n"
      "Comment Windows ANSI font for ATM\r\n"
      "FontName SwissInserat\r\n"
      "EncodingScheme AdobeStandardEncoding\r\n"
      "StartCharMetrics 9\r\n"
      "C 32 ; WX 278 ; N space ; B 0 0 0 0 ;\r\n"
      "C 65 ; WX 667 ; N A ; B 14 0 654 718 ;\r\n"
      "C 97 ; WX 556 ; N a ; B 36 -15 530 538 ;\r\n"
      "C 129 ; WX 556 ; N udieresis ; B 68 -15 489 706 ;\r\n"
      "C 142 ; WX 667 ; N Adieresis ; B 14 0 654 901 ;\r\n"
      "C 153 ; WX 778 ; N Odieresis ; B 39 -19 739 901 ;\r\n"
      "C 225 ; WX 611 ; N germandbls ; B 67 -15 571 728 ;\r\n"
      "C -1 ; WX 333 ; N ring ; B 75 572 259 756 ;\r\n"
      "EndCharMetrics\r\n"
      "StartKernData\r\n"
      "StartKernPairs 1\r\n"
      "KPX A V -70\r\n"
      "EndKernPairs\r\n"
      "EndKernData\r\n"
      "EndFontMetrics\r\n";
  // A second font with Unix line ends and a last line that never ended.
  const std::string serif =
      "StartFontMetrics 2.0\nStartCharMetrics 2\nC 233 ; WX 444 ; N eacute ;\nC 101 ; WX 444 ; N e ;\n"
      "EndCharMetrics\nEndFontMetrics";
  // 233 becomes 130, which follows C 101; the unended last line passes as it is because the run
  // ended at EndCharMetrics.
  const std::string serifRecoded =
      "StartFontMetrics 2.0\nStartCharMetrics 2\nC 101 ; WX 444 ; N e ;\nC 130 ; WX 444 ; N eacute ;\n"
      "EndCharMetrics\nEndFontMetrics";
  // Outline files larger than one copy buffer, every byte value present.
  std::string swissPfb, serifPfb;
  // 3 × 20480 + 17 bytes: three full buffer reads and a 17-byte tail. The serif file fills exactly
  // one buffer, so its second read gives 0.
  for (size_t i = 0; i < 3 * PfbBufferSize + 17; ++i) swissPfb += static_cast<char>((i * 7 + i / 256) & 0xFF);
  for (size_t i = 0; i < PfbBufferSize; ++i) serifPfb += static_cast<char>(255 - (i & 0xFF));

  WriteWhole(scratch.root / "fonts/SWZINSRN.AFM", swiss);
  WriteWhole(scratch.root / "fonts/SWZINSRN.PFB", swissPfb);
  WriteWhole(scratch.root / "fonts/serif.afm", serif);
  WriteWhole(scratch.root / "fonts/Serif.Pfb", serifPfb);
  WriteWhole(scratch.root / "fonts/readme.txt", "not a font\n");

  RunResult run = RunFontRecode(scratch.root, {"fonts\\*.pfb", "os2fonts\\"}, "");
  // SWZINSRN.AFM comes first: the names are sorted by byte value, in which capital letters precede
  // lowercase ones.
  EXPECT_EQ(Middle(run), Working("SWZINSRN.AFM") + Working("serif.afm") + Summary(2, "os2fonts"));

  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(scratch.root / "os2fonts"))
    made.push_back(entry.path().filename().string());
  std::sort(made.begin(), made.end());
  // Serif.Pfb keeps the spelling it was found under, not the built serif.PFB.
  EXPECT_EQ(made, (std::vector<std::string>{"SWZINSRN.AFM", "SWZINSRN.PFB", "Serif.Pfb", "serif.afm"}));
  EXPECT_EQ(ReadWhole(scratch.root / "os2fonts/SWZINSRN.AFM"), swissRecoded);
  EXPECT_EQ(ReadWhole(scratch.root / "os2fonts/serif.afm"), serifRecoded);
  EXPECT_TRUE(ReadWhole(scratch.root / "os2fonts/SWZINSRN.PFB") == swissPfb);
  EXPECT_TRUE(ReadWhole(scratch.root / "os2fonts/Serif.Pfb") == serifPfb);
  // The source is left as it was.
  EXPECT_EQ(ReadWhole(scratch.root / "fonts/SWZINSRN.AFM"), swiss);
}

}  // namespace
}  // namespace fontrecode
