#include "frame/text.h"

#include "frame/graphics.h"
#include "platform/screen.h"
#include "platform/vio.h"

int TextColumns = 0;
int TextRows = 0;
void (*CharacterPainter)(int column, int row, uint8_t code) = nullptr;

namespace {
int CursorColumn = 0;
int CursorRow = 0;

// The painters touch only cells of the grid, so no cursor or caller can
// make them write outside the screen window.
bool CellOnScreen(int column, int row) {
  return ScreenPointer != nullptr && column >= 0 && row >= 0 && column < TextColumns && row < TextRows;
}
}  // namespace

void PaintMonoCharacter(int column, int row, uint8_t code) {
  if (!CellOnScreen(column, row)) return;
  for (int i = 0; i < 8; ++i) {
    const long at = static_cast<long>(row * 8 + i) * ScreenPitch + column;
    if (at < 0 || at >= static_cast<long>(VgaWindowSize)) return;
    ScreenPointer[at] = TextFont[code * 8 + i];
  }
  NoteTextCell(column, row, code);
}

void PaintGrayCharacter(int column, int row, uint8_t code) {
  if (!CellOnScreen(column, row)) return;
  for (int i = 0; i < 8; ++i) {
    const long at = static_cast<long>(row * 8 + i) * ScreenPitch + column * 8;
    if (at < 0 || at + 8 > static_cast<long>(VgaWindowSize)) return;
    const uint8_t bits = TextFont[code * 8 + i];
    for (int j = 0; j < 8; ++j) ScreenPointer[at + j] = (bits >> (7 - j)) & 1 ? 15 : 0;
  }
  NoteTextCell(column, row, code);
}

void SetTextCursor(int column, int row) {
  CursorColumn = column;
  CursorRow = row;
}

void GetTextCursor(int* column, int* row) {
  *column = CursorColumn;
  *row = CursorRow;
}

void WriteText(const char* text) {
  if (text == nullptr) return;
  // Text that starts outside the grid (or out of graphics mode, where the
  // grid has no rows) is cut, not wrapped onto the screen.
  if (CursorColumn < 0 || CursorRow < 0 || CursorColumn >= TextColumns || CursorRow >= TextRows) return;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<uint8_t>(*p);
    if (byte == '\n') {
      CursorColumn = 0;
      if (++CursorRow >= TextRows) CursorRow = 0;
      continue;
    }
    if (CharacterPainter != nullptr) CharacterPainter(CursorColumn, CursorRow, byte);
    if (++CursorColumn >= TextColumns) {
      CursorColumn = 0;
      if (++CursorRow >= TextRows) CursorRow = 0;
    }
  }
}

void PrintAt(int column, int row, const char* text) {
  SetTextCursor(column, row);
  WriteText(text);
}
