// Hexadecimal digits as PFA files carry the encrypted part.
#pragma once

#include <cstdint>
#include <cstdio>

namespace type1 {

inline constexpr int32_t kHexDigitsPerLine = 64;

// One column count for the whole run: only the writer's own break resets it,
// so a line feed written by other means does not start a fresh count.
struct HexLineWriter {
  FILE* out = nullptr;
  int32_t column = 0;
};

void HexPutByte(HexLineWriter& writer, uint8_t byte);

// '0'-'9', 'A'-'F', 'a'-'f' give 0-15; anything else reads as 0, not an error.
int HexDigitValue(int c);

}  // namespace type1
