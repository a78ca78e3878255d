// A small program on the display frame, for trying the screen devices: it
// draws a block that "k" and "l" move, gray bars in gray mode, and a status
// line with the last event; every event is printed on standard output.
//
//   frame_probe [-g] [-f] [-l]
//     -g  gray mode (320 x 200) instead of mono (640 x 480)
//     -f  end through Fatal after the first picture, still in graphics mode
//     -l  a status line longer than the status text holds
//     -c  the whole character set under the status line
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"

namespace {

bool GrayRendering = false;
bool FatalOnFirstPicture = false;
bool LongStatus = false;
bool ShowCharacters = false;
char StatusText[StatusTextSize];
int Position = 0;
int EventCount = 0;
Event LastEvent = {PlainKey, 0};

// A 32 x 32 block, and a one-line bar of 8 pixels.
uint8_t BlockBits[32 * 4];
RasterTarget Block = {32, 4, 32, 1, BlockBits, sizeof BlockBits};
uint8_t BarBits[1] = {0xFF};
RasterTarget Bar = {1, 1, 8, 1, BarBits, sizeof BarBits};

const char* KindName(EventKind kind) {
  switch (kind) {
    case QuitRequest: return "quit";
    case PlainKey: return "key";
    case GlyphStep: return "glyph";
    case AngleStep: return "angle";
    case SizeStep: return "size";
  }
  return "?";
}

void Draw() {
  ClearSurface();
  const int depth = GrayRendering ? 8 : 1;
  const int x = GrayRendering ? 32 + 16 * Position : 64 + 32 * Position;
  DrawMonoBitmap(&Surface, &Block, depth, x, GrayRendering ? 48 : 96, 4);
  if (GrayRendering) {
    // Five bars of the five gray levels, 40 pixels wide and 16 high.
    for (int level = 0; level < 5; ++level)
      for (int line = 0; line < 16; ++line)
        for (int part = 0; part < 5; ++part)
          DrawMonoBitmap(&Surface, &Bar, 8, 40 * level + 8 * part, 160 + line, level);
    MapSurfaceGrays();
  }
  PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
  if (LongStatus) {
    char longName[201];
    std::memset(longName, 'n', 200);
    longName[200] = '\0';
    FormatStatus(StatusText, "%s:   events: %d", longName, EventCount);
  } else {
    FormatStatus(StatusText, "probe %s  events: %d  last: %s %d", GrayRendering ? "gray" : "mono", EventCount,
                 EventCount > 0 ? KindName(LastEvent.kind) : "none", LastEvent.value);
  }
  PrintAt(0, 0, StatusText);
  if (ShowCharacters) {
    // Sixteen rows of sixteen codes; 0 (which ends a text) and 10 (a line
    // end) as blanks.
    for (int row = 0; row < 16; ++row) {
      char line[17];
      for (int column = 0; column < 16; ++column) {
        const int code = row * 16 + column;
        line[column] = static_cast<char>(code == 0 || code == '\n' ? ' ' : code);
      }
      line[16] = '\0';
      PrintAt(2, 2 + row, line);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int option;
  while ((option = GetOption(argc, argv, "gflc")) != -1) {
    switch (option) {
      case 'g': GrayRendering = true; break;
      case 'f': FatalOnFirstPicture = true; break;
      case 'l': LongStatus = true; break;
      case 'c': ShowCharacters = true; break;
      default:
        std::fprintf(stderr, "Usage: %s [-g] [-f] [-l] [-c]\n", argv[0]);
        return 1;
    }
  }
  std::memset(BlockBits, 0xFF, sizeof BlockBits);
  if (!EnterGraphicsMode(GrayRendering ? Gray : Mono))
    Fatal(GrayRendering ? "Could not set up grayscale graphics mode.\n" : "Could not set up mono graphics mode.\n");
  if (AllocSurface(GrayRendering) != 0) Fatal("Could not allocate the surface.\n");
  for (;;) {
    Draw();
    if (FatalOnFirstPicture) Fatal("frame_probe: fatal on request.\n");
    Event event;
    ReadEvent(&event);
    ++EventCount;
    LastEvent = event;
    std::printf("event %d %d\n", event.kind, event.value);
    std::fflush(stdout);
    if (event.kind == QuitRequest) break;
    if (event.kind == GlyphStep) Position = std::min(8, std::max(0, Position + event.value));
  }
  LeaveGraphicsMode();
  std::printf("Execution completed successfully.\n");
  return 0;
}
