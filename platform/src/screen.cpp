// The console's screen: the mode state, the 64 KiB of screen memory, the
// record of painted text cells, and the choice of the device that shows them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>

#include "display.h"
#include "platform/screen.h"
#include "platform/vga.h"
#include "platform/vio.h"

uint8_t ScreenMemory[65536];

namespace platform {
namespace {

// The console comes up in an 80 x 25 colour text mode.
constexpr VIOMODEINFO TextModeAtStart = {34, VGMT_OTHER, 4, 80, 25, 720, 400, 0, 0, 0, 0, 0, 0, 0};

VIOMODEINFO CurrentMode = TextModeAtStart;
VIOMODEINFO LastTextMode = TextModeAtStart;  // where a failed graphics mode set leaves the console
Geometry CurrentGeometry;  // zero in text mode
std::unique_ptr<Display> Shown;

// Largest text grid of the two graphics modes: 80 x 60 cells.
constexpr int MaxColumns = 80;
constexpr int MaxRows = 60;
struct TextCell {
  int code = -1;        // -1: nothing painted here
  uint8_t pixels[64];   // the cell's screen bytes right after painting
};
TextCell TextCells[MaxRows][MaxColumns];

// A change of the screen that the device has not shown yet, and when the
// first such change came.
bool ChangePending = false;
std::chrono::steady_clock::time_point PendingSince;

// The bytes of a cell, in screen memory order, and how many there are.
int CellBytes(const Geometry& g, int column, int row, uint8_t* out) {
  const int perLine = g.depth == 1 ? 1 : 8;
  const int x = g.depth == 1 ? column : column * 8;
  for (int i = 0; i < 8; ++i) {
    const size_t offset = static_cast<size_t>(row * 8 + i) * g.pitch + x;
    if (offset + perLine > sizeof ScreenMemory) return 0;
    std::memcpy(out + i * perLine, ScreenMemory + offset, perLine);
  }
  return 8 * perLine;
}

void ForgetText() {
  for (auto& row : TextCells)
    for (auto& cell : row) cell.code = -1;
}

std::unique_ptr<Display> OpenChosenDisplay(const Geometry& g, std::string& why) {
  const char* choice = std::getenv("QUILLMARK_SCREEN");
  if (choice != nullptr && *choice != '\0') {
    const std::string c = choice;
    if (c == "window") return OpenWindowDisplay(g, why);
    if (c == "terminal") return OpenTerminalDisplay(g, why);
    if (c.rfind("snapshot:", 0) == 0 && c.size() > 9) return OpenSnapshotDisplay(g, c.substr(9), why);
    why = "QUILLMARK_SCREEN must be window, terminal or snapshot:DIR, not '" + c + "'";
    return nullptr;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string windowWhy;
  if ((x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0')) {
    if (auto d = OpenWindowDisplay(g, windowWhy)) return d;
  }
  if (TerminalAvailable()) return OpenTerminalDisplay(g, why);
  why = windowWhy.empty() ? "no graphical display and no terminal to show the screen on"
                          : windowWhy + "; and no terminal to show the screen on";
  return nullptr;
}

bool GraphicsGeometry(const VIOMODEINFO& m, Geometry& g) {
  if (m.hres == 640 && m.vres == 480 && m.color == 4) {
    g = {640, 480, 80, 1};
    return true;
  }
  if (m.hres == 320 && m.vres == 200 && m.color == 8) {
    g = {320, 200, 320, 8};
    return true;
  }
  return false;
}

void CloseDisplay() {
  ChangePending = false;
  if (Shown) {
    Shown->BeforeLeave();
    Shown.reset();
  }
}

}  // namespace

const char* ProgramName() { return program_invocation_short_name; }

void ScreenToRgb(const Geometry& g, std::vector<uint8_t>& rgb) {
  rgb.resize(static_cast<size_t>(g.width) * g.height * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* line = ScreenMemory + static_cast<size_t>(y) * g.pitch;
    for (int x = 0; x < g.width; ++x) {
      const int index = g.depth == 1 ? ((line[x >> 3] >> (7 - (x & 7))) & 1) * 15 : line[x];
      const auto& c = VgaDefaultPalette[index];
      *out++ = c[0];
      *out++ = c[1];
      *out++ = c[2];
    }
  }
}

std::vector<int> ScreenTextCells(const Geometry& g) {
  const int columns = std::min(g.Columns(), MaxColumns);
  const int rows = std::min(g.Rows(), MaxRows);
  std::vector<int> cells(static_cast<size_t>(columns) * rows, -1);
  uint8_t now[64];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const TextCell& cell = TextCells[r][c];
      if (cell.code < 0) continue;
      const int n = CellBytes(g, c, r, now);
      if (n > 0 && std::memcmp(now, cell.pixels, n) == 0) cells[static_cast<size_t>(r) * columns + c] = cell.code;
    }
  }
  return cells;
}

std::unique_ptr<Display> ReplaceDisplayForTesting(std::unique_ptr<Display> display, const Geometry& geometry) {
  auto old = std::move(Shown);
  Shown = std::move(display);
  CurrentGeometry = geometry;
  ChangePending = false;
  return old;
}

Display* CurrentDisplay() { return Shown.get(); }

Display* ShowBeforeKeyWait() {
  ChangePending = false;
  if (Shown) Shown->BeforeKeyWait();
  return Shown.get();
}

}  // namespace platform

using namespace platform;

APIRET16 VioGetMode(VIOMODEINFO* mode, uint16_t handle) {
  if (handle != 0) return ERROR_VIO_INVALID_HANDLE;
  if (mode == nullptr) return ERROR_VIO_INVALID_PARMS;
  if (mode->cb < 2) return ERROR_VIO_INVALID_LENGTH;
  const uint16_t n = std::min<uint16_t>(mode->cb, sizeof(VIOMODEINFO));
  std::memcpy(mode, &CurrentMode, n);
  mode->cb = n;
  return 0;
}

APIRET16 VioSetMode(VIOMODEINFO* mode, uint16_t handle) {
  if (handle != 0) return ERROR_VIO_INVALID_HANDLE;
  if (mode == nullptr) return ERROR_VIO_INVALID_PARMS;
  // The record must reach at least to the resolution fields.
  if (mode->cb < offsetof(VIOMODEINFO, fmt_ID)) return ERROR_VIO_INVALID_LENGTH;
  VIOMODEINFO wanted = {};
  std::memcpy(&wanted, mode, std::min<size_t>(mode->cb, sizeof wanted));
  wanted.cb = sizeof wanted;

  if ((wanted.fbType & VGMT_GRAPHICS) == 0) {
    if (wanted.col == 0 || wanted.row == 0) return ERROR_VIO_MODE;
    CloseDisplay();
    CurrentMode = LastTextMode = wanted;
    CurrentGeometry = {};
    ForgetText();
    return 0;
  }

  Geometry g;
  if (!GraphicsGeometry(wanted, g)) return ERROR_VIO_MODE;
  CloseDisplay();
  std::string why;
  auto display = OpenChosenDisplay(g, why);
  if (!display) {
    std::fprintf(stderr, "%s: cannot show the screen: %s\n", ProgramName(), why.c_str());
    CurrentMode = LastTextMode;
    CurrentGeometry = {};
    ForgetText();
    return ERROR_VIO_MODE;
  }
  // A mode set clears the video memory, as the adapter's does.
  std::memset(ScreenMemory, 0, sizeof ScreenMemory);
  ForgetText();
  CurrentMode = wanted;
  CurrentGeometry = g;
  Shown = std::move(display);
  ChangePending = false;
  return 0;
}

APIRET16 VioGetPhysBuf(VIOPHYSBUF* buffer, uint16_t reserved) {
  if (reserved != 0) return ERROR_VIO_INVALID_PARMS;
  if (buffer == nullptr || buffer->cb == 0) return ERROR_VIO_INVALID_PARMS;
  if (buffer->pBuf < VgaWindowAddress) return ERROR_VIO_INVALID_PARMS;
  const uint64_t offset = buffer->pBuf - VgaWindowAddress;
  if (offset + buffer->cb > VgaWindowSize) return ERROR_VIO_INVALID_PARMS;
  buffer->window = ScreenMemory + offset;
  return 0;
}

void ScreenChanged() {
  if (!Shown) return;
  // A program that waits for a key after presenting is shown its picture at
  // the wait, status line included; showing it here as well would flash the
  // picture without its text. Only a program that goes on presenting without
  // waiting (rasterbench -v) is shown its pictures from here, at most 60 a
  // second; between those this costs one reading of the clock.
  constexpr auto Interval = std::chrono::microseconds(1000000 / 60);
  const auto now = std::chrono::steady_clock::now();
  if (!ChangePending) {
    ChangePending = true;
    PendingSince = now;
    return;
  }
  if (now - PendingSince < Interval) return;
  ChangePending = false;
  Shown->Pump();
  Shown->Show();
}

void NoteTextCell(int column, int row, uint8_t code) {
  const Geometry& g = CurrentGeometry;
  if (g.depth == 0) return;
  if (column < 0 || row < 0 || column >= std::min(g.Columns(), MaxColumns) || row >= std::min(g.Rows(), MaxRows))
    return;
  TextCell& cell = TextCells[row][column];
  if (CellBytes(g, column, row, cell.pixels) == 0) return;
  cell.code = code;
}

std::string ScreenTextRows() {
  const Geometry& g = CurrentGeometry;
  if (g.depth == 0) return {};
  const std::vector<int> cells = ScreenTextCells(g);
  const int columns = std::min(g.Columns(), MaxColumns);
  const int rows = std::min(g.Rows(), MaxRows);
  std::string text;
  for (int r = 0; r < rows; ++r) {
    const int* row = cells.data() + static_cast<size_t>(r) * columns;
    if (std::none_of(row, row + columns, [](int c) { return c >= 0; })) continue;
    std::string line;
    size_t kept = 0;  // length up to the last non-blank
    for (int c = 0; c < columns; ++c) {
      line += row[c] >= 0 ? Cp437ToUtf8(static_cast<uint8_t>(row[c])) : " ";
      if (row[c] > 0 && row[c] != ' ' && row[c] != 255) kept = line.size();
    }
    line.resize(kept);
    text += line;
    text += '\n';
  }
  return text;
}

bool ScreenInGraphicsMode() { return CurrentGeometry.depth != 0; }
