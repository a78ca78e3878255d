// The graphics modes, the screen and the frame's drawing raster.
#pragma once

#include <cstdint>

#include "glyphcore/glyphcore.h"  // RasterTarget
#include "platform/vio.h"

enum GraphicsMode : int32_t {
  Mono = 1,  // 640 x 480, 1 bit a pixel
  Gray = 2,  // 320 x 200, a byte a pixel
};

// Set by EnterGraphicsMode; rasterbench sets width and height itself when it
// draws without a screen.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t ScreenPitch;  // bytes per screen line

// Screen colour for gray level 0 to 4 in the default VGA palette: black to white.
extern uint8_t GrayPalette[5];
// The engine's gray palette when glyphs are merged in the Surface: pixmaps
// then hold levels 0 to 4.
extern const uint8_t EngineGrayLevels[5];

// The screen-sized drawing raster, bottom-up (direction 1). Its bytes are
// null when the last AllocSurface could not get them; every frame call then
// leaves it alone.
extern RasterTarget Surface;

// The mapped graphics window; null until the first successful EnterGraphicsMode.
extern uint8_t* ScreenPointer;

// The mode records handed to VioSetMode.
extern const VIOMODEINFO MonoModeInfo;
extern const VIOMODEINFO GrayModeInfo;

// 1 on success, 0 for a mode other than Mono or Gray or when the screen
// cannot be set up.
int EnterGraphicsMode(int32_t mode);
// Gives back the text mode found on entry. Always 1.
int LeaveGraphicsMode();
// Copies a bottom-up raster to the screen, its line 0 on screen line rows - 1.
// Always 1.
int PresentSurface(const void* bits, int32_t rows, int32_t pitch);
// 0, or -1 when memory is short (Surface.bits is then null).
int AllocSurface(int gray);
void ClearSurface();
// For programs the engine renders straight into: the Surface at exactly the
// screen's size, a gray line as long as the width, unpadded, cleared. Made
// once and held until exit. 0, or -1 when memory is short.
int AllocScreenBitmap(int gray);
// Fills it with gray level 0's screen colour, or with 0 bits in mono.
void ClearScreenBitmap(int gray);
// Turns the gray levels 0 to 4 of the Surface into screen colours.
void MapSurfaceGrays();
