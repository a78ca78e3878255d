/*
 * Switches the VIO screen between text and the two graphics modes, keeping the saved text mode,
 * the screen sizes and the mapped window in globals that the Surface, the text painters and the
 * presenter all read. EnterGraphicsMode must come first: AllocSurface and AllocScreenBitmap size
 * the Surface from ScreenWidth and ScreenHeight, and PresentSurface does nothing while
 * ScreenPointer is null.
 */
#include "frame/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/text.h"
#include "platform/screen.h"

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t ScreenPitch = 0;
uint8_t GrayPalette[5] = {0, 23, 27, 29, 31};
const uint8_t EngineGrayLevels[5] = {0, 1, 2, 3, 4};
RasterTarget Surface = {0, 0, 0, 1, nullptr, 0};
uint8_t* ScreenPointer = nullptr;

const VIOMODEINFO MonoModeInfo = {34, 3, 4, 80, 35, 640, 480, 0, 0, 0, 0, 0, 0, 0};
const VIOMODEINFO GrayModeInfo = {34, 3, 8, 40, 25, 320, 200, 0, 0, 0, 0, 0, 0, 0};

namespace {
// The text mode found on entry, handed back on leaving.
VIOMODEINFO SavedMode;
}  // namespace

int EnterGraphicsMode(int32_t mode) {
  SetTextCursor(0, 0);
  SavedMode = {};
  SavedMode.cb = sizeof SavedMode;
  VioGetMode(&SavedMode, 0);

  VIOMODEINFO record;
  if (mode == Mono) {
    record = MonoModeInfo;
    ScreenPitch = 80;
    ScreenWidth = 640;
    ScreenHeight = 480;
  } else if (mode == Gray) {
    record = GrayModeInfo;
    ScreenPitch = 320;
    ScreenWidth = 320;
    ScreenHeight = 200;
    // GrayPalette is writable, so each Gray entry restores its default colours.
    const uint8_t grays[5] = {0, 23, 27, 29, 31};
    std::memcpy(GrayPalette, grays, sizeof grays);
  } else {
    return 0;
  }
  if (VioSetMode(&record, 0) != 0) return 0;

  VIOPHYSBUF window = {VgaWindowAddress, VgaWindowSize, nullptr};
  if (VioGetPhysBuf(&window, 0) != 0) return 0;
  ScreenPointer = window.window;
  // The whole window is cleared, so no picture from an earlier mode remains.
  std::memset(ScreenPointer, 0, VgaWindowSize);

  if (mode == Mono) {
    TextColumns = ScreenPitch;
    CharacterPainter = PaintMonoCharacter;
  } else {
    // Gray uses a byte a pixel, so 320 bytes make 40 eight-pixel cells; Mono's 80 bytes make 80
    // cells.
    TextColumns = ScreenPitch / 8;
    CharacterPainter = PaintGrayCharacter;
  }
  TextRows = ScreenHeight / 8;
  return 1;
}

int LeaveGraphicsMode() {
  SetTextCursor(0, 0);
  TextRows = 0;
  VioSetMode(&SavedMode, 0);
  return 1;
}

int PresentSurface(const void* bits, int32_t rows, int32_t pitch) {
  if (ScreenPointer == nullptr || bits == nullptr || rows <= 0 || pitch <= 0 || ScreenPitch <= 0) return 1;
  // A raster wider or taller than the screen is cut at the screen's edges
  // rather than spilling into the next line or past the window.
  const auto* source = static_cast<const uint8_t*>(bits);
  const size_t length = static_cast<size_t>(std::min(pitch, ScreenPitch));
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t line = rows - 1 - i;
    if (line >= ScreenHeight) continue;
    const size_t at = static_cast<size_t>(line) * ScreenPitch;
    if (at + length > VgaWindowSize) continue;
    std::memcpy(ScreenPointer + at, source + static_cast<size_t>(i) * pitch, length);
  }
  ScreenChanged();
  return 1;
}

int AllocSurface(int gray) {
  Surface.rows = ScreenHeight;
  Surface.direction = 1;
  Surface.width = ScreenWidth;
  // Gray pads lines to four bytes and Mono packs eight pixels into a byte, so a width of 320 gives
  // pitch 320 and 640 gives 80.
  Surface.pitch = gray != 0 ? (ScreenWidth + 3) & ~3 : (ScreenWidth + 7) / 8;
  std::free(Surface.bits);
  Surface.bits = nullptr;
  Surface.size = 0;
  // Before any EnterGraphicsMode the sizes are 0, so this returns -1 with bits null.
  if (Surface.rows <= 0 || Surface.pitch <= 0) return -1;
  const int32_t size = Surface.pitch * Surface.rows;
  Surface.bits = std::calloc(static_cast<size_t>(size), 1);
  if (Surface.bits == nullptr) return -1;
  Surface.size = size;
  return 0;
}

int AllocScreenBitmap(int gray) {
  Surface.rows = ScreenHeight;
  Surface.width = ScreenWidth;
  Surface.direction = 1;
  // Gray lines stay unpadded here and Mono lines take 80 bytes, so in each mode the pitch equals
  // the screen pitch.
  Surface.pitch = gray != 0 ? Surface.width : (Surface.width + 7) / 8;
  Surface.size = Surface.rows * Surface.pitch;
  Surface.bits = std::malloc(static_cast<size_t>(Surface.size));
  if (Surface.bits == nullptr) return -1;
  ClearScreenBitmap(gray);
  return 0;
}

void ClearScreenBitmap(int gray) {
  // In gray the engine writes screen colours, so the fill is level 0's colour rather than 0.
  std::memset(Surface.bits, gray != 0 ? GrayPalette[0] : 0, static_cast<size_t>(Surface.size));
}

void ClearSurface() {
  if (Surface.bits != nullptr) std::memset(Surface.bits, 0, static_cast<size_t>(Surface.size));
}

void MapSurfaceGrays() {
  if (Surface.bits == nullptr) return;
  // With the default palette, level 2 becomes 27.
  auto* p = static_cast<uint8_t*>(Surface.bits);
  // Only levels 0 to 4 have a colour; anything else (a frame mapped twice)
  // is left as it is instead of reading past the table.
  for (int32_t i = 0; i < Surface.size; ++i)
    if (p[i] < 5) p[i] = GrayPalette[p[i]];
}
