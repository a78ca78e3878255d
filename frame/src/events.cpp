/*
 * Turns key bytes into events by a search of the shared key table in order; ReadEvent waits for
 * one key byte and hands it to TranslateKey.
 */
#include "frame/events.h"

#include "platform/keyboard.h"

const KeyTableEntry KeyTable[20] = {
    {27, QuitRequest, 0},    {'q', QuitRequest, 0},   {'x', AngleStep, -1},   {'c', AngleStep, 1},
    {'v', AngleStep, -16},   {'b', AngleStep, 16},    {'{', GlyphStep, -10000}, {'}', GlyphStep, 10000},
    {'(', GlyphStep, -1000}, {')', GlyphStep, 1000},  {'9', GlyphStep, -100}, {'0', GlyphStep, 100},
    {'i', GlyphStep, -10},   {'o', GlyphStep, 10},    {'k', GlyphStep, -1},   {'l', GlyphStep, 1},
    {'+', SizeStep, 10},     {'-', SizeStep, -10},    {'u', SizeStep, 1},     {'j', SizeStep, -1},
};

Event TranslateKey(int key) {
  for (const KeyTableEntry& entry : KeyTable)
    if (entry.key == key) return {entry.kind, entry.value};
  // A byte in no entry comes back as itself, sign-extended: 0xE0 gives -32.
  return {PlainKey, static_cast<int8_t>(key & 0xFF)};
}

void ReadEvent(Event* event) { *event = TranslateKey(ReadKeyByte()); }
