// The text overlay: an 8 x 8 font written straight into the screen on a grid
// of character cells.
#pragma once

#include <array>
#include <cstdint>

// 256 glyphs of 8 bytes, code-page 437 order; one byte a pixel line from the
// top, most significant bit leftmost, 1 = foreground.
extern const std::array<uint8_t, 2048> TextFont;

// The grid: 80 x 60 in Mono, 40 x 25 in Gray; TextRows is 0 out of graphics mode.
extern int TextColumns;
extern int TextRows;

// Moves the cursor to (column, row) and writes the zero-terminated text from
// there: a newline goes to the start of the next row, a full row wraps, and
// the last row wraps to the top.
void PrintAt(int column, int row, const char* text);

// Inside the frame.
void SetTextCursor(int column, int row);
void WriteText(const char* text);
void GetTextCursor(int* column, int* row);
// The two character painters; EnterGraphicsMode picks one.
void PaintMonoCharacter(int column, int row, uint8_t code);
void PaintGrayCharacter(int column, int row, uint8_t code);
extern void (*CharacterPainter)(int column, int row, uint8_t code);
