// Terminal device: the picture in 24-bit colour with upper-half blocks (two
// pixels a character cell), scaled to fit the terminal at the 4:3 shape of a
// monitor; painted text cells are written as real characters so the status
// line stays readable. Keys are read raw from the terminal.
//
// While graphics mode is set, whatever the program writes to a standard
// output or error that is this terminal is kept in a file and written out
// again once the terminal is back in its own state, so a message printed in
// graphics mode (Fatal's, say) can still be read afterwards. The terminal's
// own state comes back when graphics mode is left, at exit, and on SIGINT,
// SIGTERM and SIGHUP. Ctrl-Z (SIGTSTP) gives the terminal back for the time
// the program is stopped; SIGCONT takes it again and shows the whole picture
// anew.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "display.h"
#include "platform/vga.h"

namespace platform {
namespace {

// What must be undone. Plain globals, because the signal handlers read them.
struct SavedTerminal {
  volatile sig_atomic_t active = 0;
  int tty = -1;
  termios settings{};
  termios raw{};
  volatile sig_atomic_t suspended = 0;
  volatile sig_atomic_t redraw = 0;  // set on SIGCONT: the terminal holds nothing of ours
  int capture = -1;        // file holding what was written to the redirected streams
  int savedOutput = -1;    // the standard output and error as they were
  int savedError = -1;
  struct sigaction oldInt {}, oldQuit{}, oldTerm{}, oldHup{}, oldStop{}, oldCont{};
};
SavedTerminal Saved;
bool ExitHookInstalled = false;

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// CAN first: a signal may have cut a colour sequence of the picture short.
constexpr char LeaveSequence[] = "\x18\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char EnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";

// Async-signal-safe: only write, tcsetattr, dup2, pread and close.
void RestoreTerminal() {
  if (!Saved.active) return;
  Saved.active = 0;
  WriteAll(Saved.tty, LeaveSequence, sizeof LeaveSequence - 1);
  // Keys typed but never read (while a program drew without waiting) are
  // dropped rather than handed to the shell.
  tcsetattr(Saved.tty, TCSAFLUSH, &Saved.settings);
  if (Saved.savedOutput >= 0) dup2(Saved.savedOutput, STDOUT_FILENO);
  if (Saved.savedError >= 0) dup2(Saved.savedError, STDERR_FILENO);
  if (Saved.capture >= 0) {
    const int to = Saved.savedOutput >= 0 ? STDOUT_FILENO : STDERR_FILENO;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
      const ssize_t n = pread(Saved.capture, buffer, sizeof buffer, at);
      if (n <= 0) break;
      WriteAll(to, buffer, static_cast<size_t>(n));
      at += n;
    }
    close(Saved.capture);
  }
  if (Saved.savedOutput >= 0) close(Saved.savedOutput);
  if (Saved.savedError >= 0) close(Saved.savedError);
  Saved.capture = Saved.savedOutput = Saved.savedError = -1;
  close(Saved.tty);
  Saved.tty = -1;
}

// The signals that end a program and put the terminal right on the way.
constexpr int EndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Outside a signal handler: an ending signal that came in the middle would
// find the terminal half restored and marked done, so it waits until the end.
void RestoreTerminalUninterrupted() {
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int signal : EndingSignals) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &before);
  RestoreTerminal();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void OnSignal(int signal) {
  RestoreTerminal();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

// Ctrl-Z: the shell gets its terminal back as it was, then the program
// stops. SIGSTOP rather than SIGTSTP stops it, because the kernel drops a
// SIGTSTP whose default action is due in a process group without a parent
// shell (a program started from a script), and the user asked for a stop.
// Async-signal-safe: only write, tcsetattr and kill.
void OnStop(int) {
  const int savedErrno = errno;
  if (Saved.active && !Saved.suspended) {
    Saved.suspended = 1;
    WriteAll(Saved.tty, LeaveSequence, sizeof LeaveSequence - 1);
    tcsetattr(Saved.tty, TCSADRAIN, &Saved.settings);
  }
  kill(getpid(), SIGSTOP);
  errno = savedErrno;
}

// Back from a stop: raw keys and the picture's screen again; the picture
// itself is drawn anew by the device outside the handler.
void OnContinue(int) {
  const int savedErrno = errno;
  if (Saved.active && Saved.suspended) {
    Saved.suspended = 0;
    tcsetattr(Saved.tty, TCSADRAIN, &Saved.raw);
    WriteAll(Saved.tty, EnterSequence, sizeof EnterSequence - 1);
    Saved.redraw = 1;
  }
  errno = savedErrno;
}

void OnExit() {
  if (!Saved.active) return;
  std::fflush(stdout);
  std::fflush(stderr);
  RestoreTerminalUninterrupted();
}

// Sends the standard streams that are this terminal to a file for the time
// of graphics mode.
void CaptureStandardStreams() {
  const bool output = isatty(STDOUT_FILENO) != 0;
  const bool error = isatty(STDERR_FILENO) != 0;
  if (!output && !error) return;
  char path[] = "/tmp/quillmark-screen-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return;
  unlink(path);
  std::fflush(stdout);
  std::fflush(stderr);
  Saved.capture = fd;
  if (output) {
    Saved.savedOutput = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
  }
  if (error) {
    Saved.savedError = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
  }
}

struct Cell {
  uint32_t top = 0, bottom = 0;  // RGB of the two half-cell pixels
  int text = -1;                 // a painted character, or -1
  bool picture = false;          // false: outside the picture, left blank
  bool operator==(const Cell&) const = default;
};

class TerminalDisplay final : public Display {
 public:
  explicit TerminalDisplay(const Geometry& g) : geometry_(g) {}
  ~TerminalDisplay() override {
    std::fflush(stdout);
    std::fflush(stderr);
    RestoreTerminalUninterrupted();
    sigaction(SIGINT, &Saved.oldInt, nullptr);
    sigaction(SIGQUIT, &Saved.oldQuit, nullptr);
    sigaction(SIGTERM, &Saved.oldTerm, nullptr);
    sigaction(SIGHUP, &Saved.oldHup, nullptr);
    sigaction(SIGTSTP, &Saved.oldStop, nullptr);
    sigaction(SIGCONT, &Saved.oldCont, nullptr);
  }

  void Show() override;
  int ReadKey() override;

 private:
  void Compose(int columns, int rows, std::vector<Cell>& cells);

  Geometry geometry_;
  std::vector<uint8_t> rgb_;
  std::vector<Cell> shown_;  // what the terminal holds now
  int shownColumns_ = 0, shownRows_ = 0;
  std::deque<uint8_t> keys_;
  std::string out_;
};

void TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(Saved.tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 80;
    rows = 24;
  }
}

uint32_t Rgb(const uint8_t* p) { return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]; }

void TerminalDisplay::Compose(int columns, int rows, std::vector<Cell>& cells) {
  cells.assign(static_cast<size_t>(columns) * rows, Cell{});
  // Half-block pixels are about square, so the picture is 4 wide to 3 high
  // in them.
  int width = std::min(columns, rows * 2 * 4 / 3);
  int height = width * 3 / 4;
  if (height > rows * 2) height = rows * 2;
  height &= ~1;
  if (width <= 0 || height <= 0) return;
  ScreenToRgb(geometry_, rgb_);
  const int sw = geometry_.width, sh = geometry_.height;
  // Each terminal pixel is the mean of the screen pixels it covers.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * sh / height;
    const int y1 = std::max(y0 + 1, (ty + 1) * sh / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * sw / width;
      const int x1 = std::max(x0 + 1, (tx + 1) * sw / width);
      uint32_t sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* p = rgb_.data() + (static_cast<size_t>(y) * sw + x0) * 3;
        for (int x = x0; x < x1; ++x, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      const uint8_t mean[3] = {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                               static_cast<uint8_t>(sum[2] / n)};
      pixels[static_cast<size_t>(ty) * width + tx] = Rgb(mean);
    }
  }
  for (int r = 0; r < height / 2; ++r)
    for (int c = 0; c < width; ++c) {
      Cell& cell = cells[static_cast<size_t>(r) * columns + c];
      cell.picture = true;
      cell.top = pixels[static_cast<size_t>(2 * r) * width + c];
      cell.bottom = pixels[static_cast<size_t>(2 * r + 1) * width + c];
    }
  // Text rows keep their place in the picture; their characters stay side
  // by side, cut at the terminal's edge. The picture has fewer rows than
  // the text grid, so a row that would land on the row of the text above it
  // (a status line wrapped onto a second row) goes just below instead.
  const std::vector<int> text = ScreenTextCells(geometry_);
  const int gridColumns = geometry_.Columns(), gridRows = geometry_.Rows();
  const int pictureRows = height / 2;
  int lastTextRow = -1;
  for (int r = 0; r < gridRows; ++r) {
    const int* row = text.data() + static_cast<size_t>(r) * gridColumns;
    if (std::none_of(row, row + gridColumns, [](int code) { return code >= 0; })) continue;
    const int tr = std::max(r * pictureRows / gridRows, lastTextRow + 1);
    if (tr >= rows) break;
    lastTextRow = tr;
    for (int c = 0; c < gridColumns && c < columns; ++c) {
      const int code = text[static_cast<size_t>(r) * gridColumns + c];
      if (code < 0) continue;
      Cell& cell = cells[static_cast<size_t>(tr) * columns + c];
      cell.text = code;
      cell.picture = true;
    }
  }
}

void TerminalDisplay::Show() {
  if (!Saved.active || Saved.suspended) return;
  int columns, rows;
  TerminalSize(columns, rows);
  std::vector<Cell> cells;
  Compose(columns, rows, cells);
  out_.clear();
  const bool resumed = Saved.redraw != 0;
  Saved.redraw = 0;
  const bool full = resumed || columns != shownColumns_ || rows != shownRows_;
  if (full) {
    out_ += "\x1b[0m\x1b[2J";
    shown_.assign(cells.size(), Cell{});
    shownColumns_ = columns;
    shownRows_ = rows;
  }
  uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
  int atRow = -1, atColumn = -1;
  char buffer[64];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const size_t i = static_cast<size_t>(r) * columns + c;
      if (!full && cells[i] == shown_[i]) continue;
      if (full && !cells[i].picture) continue;  // the cleared screen is already blank
      if (r != atRow || c != atColumn) {
        std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", r + 1, c + 1);
        out_ += buffer;
      }
      const Cell& cell = cells[i];
      if (!cell.picture) {
        // Left over from a larger picture: blank it in the terminal's own colours.
        out_ += "\x1b[0m ";
        fg = bg = 0xFFFFFFFF;
        atRow = r;
        atColumn = c + 1;
        continue;
      }
      const uint32_t wantFg = cell.text >= 0 ? 0xFFFFFF : cell.top;
      const uint32_t wantBg = cell.text >= 0 ? 0x000000 : cell.bottom;
      if (wantFg != fg) {
        std::snprintf(buffer, sizeof buffer, "\x1b[38;2;%u;%u;%um", wantFg >> 16, (wantFg >> 8) & 0xFF, wantFg & 0xFF);
        out_ += buffer;
        fg = wantFg;
      }
      if (wantBg != bg) {
        std::snprintf(buffer, sizeof buffer, "\x1b[48;2;%u;%u;%um", wantBg >> 16, (wantBg >> 8) & 0xFF, wantBg & 0xFF);
        out_ += buffer;
        bg = wantBg;
      }
      if (cell.text >= 0) {
        const char* t = Cp437ToUtf8(static_cast<uint8_t>(cell.text));
        out_ += t[0] == '\0' ? " " : t;
      } else {
        out_ += "\xe2\x96\x80";  // upper half block
      }
      atRow = r;
      atColumn = c + 1;
    }
  }
  shown_ = std::move(cells);
  if (!out_.empty()) WriteAll(Saved.tty, out_.data(), out_.size());
}

int TerminalDisplay::ReadKey() {
  while (keys_.empty()) {
    if (!Saved.active) return 27;
    pollfd p{Saved.tty, POLLIN, 0};
    const int ready = poll(&p, 1, 200);
    if (ready < 0 && errno != EINTR) return 27;
    if (Saved.redraw) {
      Show();
      continue;
    }
    if (ready <= 0) {
      // Follow a change of the terminal's size while waiting.
      int columns, rows;
      TerminalSize(columns, rows);
      if (columns != shownColumns_ || rows != shownRows_) Show();
      continue;
    }
    uint8_t bytes[64];
    const ssize_t n = read(Saved.tty, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return 27;  // the terminal is gone
    keys_.insert(keys_.end(), bytes, bytes + n);
  }
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace

bool TerminalAvailable() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = isatty(fd) != 0;
  close(fd);
  return ok;
}

std::unique_ptr<Display> OpenTerminalDisplay(const Geometry& g, std::string& why) {
  if (Saved.active) {
    why = "the terminal is already in use";
    return nullptr;
  }
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    why = std::string("no terminal: ") + std::strerror(errno);
    return nullptr;
  }
  termios settings{};
  if (tcgetattr(tty, &settings) != 0) {
    why = std::string("no terminal: ") + std::strerror(errno);
    close(tty);
    return nullptr;
  }
  Saved.tty = tty;
  Saved.settings = settings;
  if (!ExitHookInstalled) {
    std::atexit(OnExit);
    ExitHookInstalled = true;
  }
  struct sigaction handler {};
  handler.sa_handler = OnSignal;
  sigemptyset(&handler.sa_mask);
  for (const int signal : EndingSignals) sigaddset(&handler.sa_mask, signal);
  sigaction(SIGINT, &handler, &Saved.oldInt);
  sigaction(SIGQUIT, &handler, &Saved.oldQuit);
  sigaction(SIGTERM, &handler, &Saved.oldTerm);
  sigaction(SIGHUP, &handler, &Saved.oldHup);
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  for (const int signal : EndingSignals) sigaddset(&stop.sa_mask, signal);
  sigaddset(&stop.sa_mask, SIGCONT);
  sigaction(SIGTSTP, &stop, &Saved.oldStop);
  struct sigaction resume {};
  resume.sa_handler = OnContinue;
  sigemptyset(&resume.sa_mask);
  for (const int signal : EndingSignals) sigaddset(&resume.sa_mask, signal);
  sigaction(SIGCONT, &resume, &Saved.oldCont);

  // Raw keys: no echo, no line buffering, Enter as 13, no flow control.
  // Ctrl-C and Ctrl-\ still end the program, and the terminal is put right
  // on the way out.
  termios raw = settings;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty, TCSADRAIN, &raw);
  Saved.raw = raw;
  Saved.suspended = 0;
  Saved.redraw = 0;
  Saved.active = 1;
  CaptureStandardStreams();
  WriteAll(tty, EnterSequence, sizeof EnterSequence - 1);
  return std::make_unique<TerminalDisplay>(g);
}

}  // namespace platform
