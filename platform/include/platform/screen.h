// What the display frame tells the screen device besides writing its memory.
#pragma once

#include <cstdint>
#include <string>

// The 64 KiB of screen memory that VioGetPhysBuf maps.
extern uint8_t ScreenMemory[65536];

// Called after the picture has been copied to the screen memory. It is
// cheap: key waits and leaving graphics mode always show the latest picture;
// a program that keeps presenting without waiting for keys is shown its
// pictures from here, at most 60 times a second.
void ScreenChanged();

// The text overlay has painted character `code` into the 8 x 8 cell at
// (column, row). The device remembers it so that it can show or record the
// cell as real text for as long as the cell's pixels stay as painted.
void NoteTextCell(int column, int row, uint8_t code);

// The rows of the text grid that hold painted characters, each cut after its
// last non-blank and ended by "\n", in UTF-8: what a snapshot's .txt holds.
std::string ScreenTextRows();

// True while a graphics mode is set.
bool ScreenInGraphicsMode();
