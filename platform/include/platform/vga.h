// The VGA's default colours and the PC character set, as the display
// devices show them.
#pragma once

#include <array>
#include <cstdint>

// The default 256-colour palette of the 320 x 200 mode, 8 bits a channel:
// 0-15 the sixteen text colours (0 black, 15 white), 16-31 a gray ramp from
// black to white, 32-247 hues, 248-255 black.
extern const std::array<std::array<uint8_t, 3>, 256> VgaDefaultPalette;

// The UTF-8 text of a code-page 437 character (code 0 gives a blank).
const char* Cp437ToUtf8(uint8_t code);

// The code-page 437 byte of a Unicode character, or -1 when it has none.
int UnicodeToCp437(uint32_t codepoint);
