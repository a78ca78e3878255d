// Key presses turned into events.
#pragma once

#include <cstdint>

enum EventKind : int32_t {
  QuitRequest = 1,  // value 0
  PlainKey = 2,     // value: the key byte as a signed 8-bit number
  GlyphStep = 3,    // value: amount to move the glyph index by
  AngleStep = 4,    // value: rotation change in 1024ths of a turn
  SizeStep = 5,     // value: point-size change
};

struct Event {
  EventKind kind;
  int32_t value;
};

struct KeyTableEntry {
  int32_t key;
  EventKind kind;
  int32_t value;
};

// The twenty keys every display program shares, searched in order.
extern const KeyTableEntry KeyTable[20];

// Waits for a key and fills *event.
void ReadEvent(Event* event);
// The event one key byte gives.
Event TranslateKey(int key);
