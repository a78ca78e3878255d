// Inside the console: the devices that show the screen memory, and the
// screen state they read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The shape of the screen memory in the current graphics mode.
struct Geometry {
  int width = 0;   // pixels per line
  int height = 0;  // lines
  int pitch = 0;   // bytes per line
  int depth = 0;   // bits per pixel: 1 (most significant bit leftmost, 1 = lit) or 8 (a colour index)
  int Columns() const { return width / 8; }  // the 8 x 8 text grid
  int Rows() const { return height / 8; }
};

// A device that shows the screen. Made when a graphics mode is set, deleted
// when the text mode is set again.
class Display {
 public:
  virtual ~Display() = default;
  // Show the screen memory as it is now.
  virtual void Show() = 0;
  // The program is about to wait for a key.
  virtual void BeforeKeyWait() { Show(); }
  // The text mode is about to be set again.
  virtual void BeforeLeave() { Show(); }
  // Keep the device responsive between pictures (window events).
  virtual void Pump() {}
  // Wait for a key and return its byte.
  virtual int ReadKey() = 0;
};

// The devices. Each returns null and says why in `why` when it cannot start.
std::unique_ptr<Display> OpenWindowDisplay(const Geometry& geometry, std::string& why);
std::unique_ptr<Display> OpenTerminalDisplay(const Geometry& geometry, std::string& why);
std::unique_ptr<Display> OpenSnapshotDisplay(const Geometry& geometry, const std::string& directory,
                                             std::string& why);
// True when a terminal can be opened for the terminal device.
bool TerminalAvailable();

// The current picture as 8-bit RGB triples, line after line from the top.
void ScreenToRgb(const Geometry& geometry, std::vector<uint8_t>& rgb);

// The text grid: the character painted in each cell whose pixels are still
// as painted, or -1; row after row.
std::vector<int> ScreenTextCells(const Geometry& geometry);

// Replaces the device that shows the screen (tests use this to watch the
// refresh pacing); returns the previous one.
std::unique_ptr<Display> ReplaceDisplayForTesting(std::unique_ptr<Display> display,
                                                  const Geometry& geometry);

// The device showing the screen now; null in text mode.
Display* CurrentDisplay();

// The program is about to wait for a key: the device shows (or records) the
// latest picture. Returns the device, null in text mode.
Display* ShowBeforeKeyWait();

// The name the program was started under, for window titles and messages.
const char* ProgramName();

}  // namespace platform
