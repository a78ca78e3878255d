// The console keyboard: one key byte at a time, without echo and without
// waiting for a line end.
#pragma once

#include <string>
#include <string_view>

// Waits for a key and returns its byte (0..255). The shown picture is brought
// up to date first (a snapshot is written here). When a key script is set
// (QUILLMARK_KEYS, or SetKeyScript) its bytes are the keys, in any device;
// once they are used up every read gives Esc (27), so a scripted run ends.
// In snapshot mode without a script, and when the window has been closed,
// the read gives Esc at once.
int ReadKeyByte();

// Replaces the key script (C escapes as in QUILLMARK_KEYS) and starts it
// from its first byte.
void SetKeyScript(std::string_view escaped);

// The bytes of a key script: \e Esc, \n, \r, \t, \\ and \xHH (one or two hex
// digits) are understood; any other backslash stays as it is.
std::string DecodeKeyScript(std::string_view escaped);
