// glyphsheet as a library: the program's settings and the operations its
// main routine runs, so that the benchmark can open a font and draw whole
// sheets the way the program does.
#pragma once

#include <cstdint>

#include "frame/frame.h"
#include "glyphcore/glyphcore.h"

// Which glyphs come from the font's embedded bitmaps.
enum : int32_t {
  SbitOff = 0,        // outlines only
  SbitOnly = 1,       // embedded bitmaps only; glyphs without one are left out
  SbitIfAvailable = 2 // the embedded bitmap where there is one, else the outline
};

// The program's settings and state, alive from start-up to exit.
extern int32_t GrayRendering;
extern int32_t Resolution;
extern int32_t PointSize;
extern int32_t Hinting;
extern int32_t SbitMode;
extern int32_t SbitAvailable;
extern int32_t FirstGlyph;
extern int32_t FailCount;
extern uint16_t GlyphCount;
extern char StatusText[StatusTextSize];

// The whole program: options, fonts, the key loop and the final lines.
int GlyphsheetMain(int argc, char** argv);

// Starts the engine and its embedded-bitmap extension; ends through Fatal
// when either refuses.
void StartEngine();
// Opens the font named `name` at `size` points: face, glyph, bitmap slot and
// instance; enters the graphics mode the first time. Ends through Fatal on
// any error.
void OpenSheetFont(const char* name, int32_t size);
// Applies a point size to the instance; 0 (failures end the program).
int ResetSize(int32_t size);
// Loads one glyph for the sheet: the engine's code.
TT_Error LoadSheetGlyph(int32_t index, int32_t hint);
// Lays the glyphs from `first` on out in lines over the Surface.
int DrawGlyphSheet(int32_t first, int32_t size);
// One picture: clear, draw the sheet, present it and write the status line.
void DrawSheetPicture();
