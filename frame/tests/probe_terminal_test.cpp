// The frame on the terminal device, in a pseudo-terminal made by the test:
// keys arrive raw, and the terminal's settings come back at exit, after
// Fatal and on the signals that end a program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string Probe = FRAME_PROBE_PATH;
constexpr const char* EnterScreen = "\x1b[?1049h";
constexpr const char* LeaveScreen = "\x1b[?1049l";

// What the program wrote after the terminal left the picture's screen.
std::string AfterLeaving(const std::string& output) {
  const size_t at = output.rfind(LeaveScreen);
  return at == std::string::npos ? "" : output.substr(at + std::strlen(LeaveScreen));
}

void ExpectSameSettings(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  EXPECT_EQ(0, std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc));
}

// The character cells of the terminal after the program's output from
// `from` on: cursor moves ("ESC [ r ; c H") and "ESC [ 2 J" are followed,
// other sequences skipped, each UTF-8 character fills one cell.
std::vector<std::vector<std::string>> TerminalCells(const std::string& out, size_t from, int rows, int columns) {
  std::vector<std::vector<std::string>> cells(static_cast<size_t>(rows),
                                              std::vector<std::string>(static_cast<size_t>(columns), " "));
  int row = 0, column = 0;
  for (size_t i = from; i < out.size();) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
      size_t end = i + 2;
      while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7e)) ++end;
      if (end == out.size()) break;
      const std::string parameters = out.substr(i + 2, end - i - 2);
      if (out[end] == 'H') {
        int r = 1, k = 1;
        std::sscanf(parameters.c_str(), "%d;%d", &r, &k);
        row = r - 1;
        column = k - 1;
      } else if (out[end] == 'J' && parameters == "2") {
        for (auto& line : cells) std::fill(line.begin(), line.end(), " ");
      }
      i = end + 1;
      continue;
    }
    if (c == 0x1b) {
      i += 2;
      continue;
    }
    if (c < 0x20) {
      ++i;
      continue;
    }
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (row >= 0 && row < rows && column >= 0 && column < columns)
      cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = out.substr(i, length);
    ++column;
    i += length;
  }
  return cells;
}

const EnvironmentChanges TerminalScreen = {{"QUILLMARK_SCREEN", "terminal"}, {"QUILLMARK_KEYS", std::nullopt}};

TEST(ProbeTerminal, KeysArriveRawOneEventPerByte) {
  BackgroundProgram program({Probe}, TerminalScreen, BackgroundProgram::OnTerminal);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(EnterScreen));
  ASSERT_TRUE(program.WaitFor("probe mono  events: 0  last: none 0")) << program.Output();
  // While the program waits for a key: no echo, no line buffering.
  const termios raw = program.TerminalSettings();
  EXPECT_EQ(raw.c_lflag & ICANON, 0u);
  EXPECT_EQ(raw.c_lflag & ECHO, 0u);
  // No line end follows: each byte is a key, a two-byte character two keys.
  ASSERT_TRUE(program.Type("l"));
  ASSERT_TRUE(program.WaitFor("glyph")) << program.Output();
  ASSERT_TRUE(program.Type("\xc3\xa9q"));
  const int status = program.Finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectSameSettings(program.TerminalSettings(), program.OriginalSettings());
  // What the program printed in graphics mode comes out after the picture.
  EXPECT_EQ(AfterLeaving(program.Output()),
            "event 3 1\r\nevent 2 -61\r\nevent 2 -87\r\nevent 1 0\r\nExecution completed successfully.\r\n");
}

TEST(ProbeTerminal, AWrappedStatusLineKeepsBothRowsReadable) {
  // 127 characters on the mono grid's 80 columns: two text rows, which the
  // 30-row terminal shows on rows of their own above the picture.
  BackgroundProgram program({Probe, "-l"}, TerminalScreen, BackgroundProgram::OnTerminal);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(EnterScreen));
  ASSERT_TRUE(program.Type("\x1b"));
  const int status = program.Finish();
  ASSERT_TRUE(WIFEXITED(status));
  const std::string& out = program.Output();
  const size_t shown = out.find(EnterScreen);
  const size_t left = out.rfind(LeaveScreen);
  ASSERT_NE(shown, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  const auto cells = TerminalCells(out.substr(0, left), shown, 30, 100);
  auto text = [&](int row, int count) {
    std::string t;
    for (int c = 0; c < count; ++c) t += cells[static_cast<size_t>(row)][static_cast<size_t>(c)];
    return t;
  };
  EXPECT_EQ(text(0, 80), std::string(80, 'n'));
  EXPECT_EQ(text(1, 48), std::string(47, 'n') + "\xe2\x96\x80");  // then the picture's half blocks
}

TEST(ProbeTerminal, FatalInGraphicsModeLeavesAReadableMessage) {
  BackgroundProgram program({Probe, "-f"}, TerminalScreen, BackgroundProgram::OnTerminal);
  ASSERT_TRUE(program.Started());
  const int status = program.Finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(program.Output().find(EnterScreen), std::string::npos);
  EXPECT_EQ(AfterLeaving(program.Output()), "frame_probe: fatal on request.\r\n");
  ExpectSameSettings(program.TerminalSettings(), program.OriginalSettings());
}

TEST(ProbeTerminal, EndingSignalsRestoreTheTerminal) {
  // SIGQUIT ends with a core dump: none is wanted from a test.
  const rlimit no_core{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    BackgroundProgram program({Probe, "-g"}, TerminalScreen, BackgroundProgram::OnTerminal);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("probe gray")) << program.Output();
    program.Signal(signal);
    const int status = program.Finish();
    ASSERT_TRUE(WIFSIGNALED(status)) << signal;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_NE(program.Output().rfind(LeaveScreen), std::string::npos) << signal;
    ExpectSameSettings(program.TerminalSettings(), program.OriginalSettings());
  }
}

TEST(ProbeTerminal, CtrlZGivesTheTerminalBackAndContinuingTakesItAgain) {
  BackgroundProgram program({Probe}, TerminalScreen, BackgroundProgram::OnTerminal);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor("probe mono  events: 0  last: none 0")) << program.Output();
  const size_t drawn = program.Output().size();
  ASSERT_TRUE(program.Type("\x1a"));  // Ctrl-Z
  ASSERT_TRUE(program.WaitForStop());
  // Stopped: the shell's screen and its cooked, echoing terminal are back.
  ExpectSameSettings(program.TerminalSettings(), program.OriginalSettings());
  ASSERT_TRUE(program.WaitFor(LeaveScreen, 20, drawn)) << program.Output();
  const size_t stopped = program.Output().size();

  program.Signal(SIGCONT);
  // The picture's screen and raw keys again, and the whole picture drawn
  // anew, status line included.
  ASSERT_TRUE(program.WaitFor(EnterScreen, 20, stopped)) << program.Output();
  ASSERT_TRUE(program.WaitFor("probe mono  events: 0  last: none 0", 20, stopped)) << program.Output();
  EXPECT_EQ(program.TerminalSettings().c_lflag & (ICANON | ECHO), 0u);
  ASSERT_TRUE(program.Type("l"));
  ASSERT_TRUE(program.WaitFor("glyph 1", 20, stopped)) << program.Output();
  ASSERT_TRUE(program.Type("q"));
  const int status = program.Finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectSameSettings(program.TerminalSettings(), program.OriginalSettings());
}

TEST(ProbeTerminal, WithoutADisplayTheTerminalIsChosen) {
  BackgroundProgram program({Probe},
                            {{"QUILLMARK_SCREEN", std::nullopt}, {"QUILLMARK_KEYS", std::nullopt},
                             {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                            BackgroundProgram::OnTerminal);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor("probe mono")) << program.Output();
  ASSERT_TRUE(program.Type("\x1b"));
  const int status = program.Finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(AfterLeaving(program.Output()), "event 1 0\r\nExecution completed successfully.\r\n");
}

}  // namespace
