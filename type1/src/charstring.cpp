/*
 * Converts Type 1 charstring numbers and command names to and from their bytes. A number takes
 * one, two or five bytes chosen by its range, and its first byte alone gives the size, so a reader
 * can step over it. Commands come from one table sorted by name. A name is looked up by binary
 * search and a byte pair by a linear scan. Commands behind the escape byte are told apart by their
 * second byte; the others carry kNoSecondByte.
 */
#include "type1/charstring.h"

namespace type1 {

// Keep this sorted in strcmp order, because FindCharstringCommand bisects it; "hstem" comes before
// "hstem3" because a prefix sorts first.
const CharstringCommand kCharstringCommands[kCharstringCommandCount] = {
    {"callothersubr", 12, 16},
    {"callsubr", 10, kNoSecondByte},
    {"closepath", 9, kNoSecondByte},
    {"div", 12, 12},
    {"dotsection", 12, 0},
    {"endchar", 14, kNoSecondByte},
    {"hlineto", 6, kNoSecondByte},
    {"hmoveto", 22, kNoSecondByte},
    {"hsbw", 13, kNoSecondByte},
    {"hstem", 1, kNoSecondByte},
    {"hstem3", 12, 2},
    {"hvcurveto", 31, kNoSecondByte},
    {"pop", 12, 17},
    {"return", 11, kNoSecondByte},
    {"rlineto", 5, kNoSecondByte},
    {"rmoveto", 21, kNoSecondByte},
    {"rrcurveto", 8, kNoSecondByte},
    {"sbw", 12, 7},
    {"seac", 12, 6},
    {"setcurrentpoint", 12, 33},
    {"vhcurveto", 30, kNoSecondByte},
    {"vlineto", 7, kNoSecondByte},
    {"vmoveto", 4, kNoSecondByte},
    {"vstem", 3, kNoSecondByte},
    {"vstem3", 12, 1},
};

int EncodeCharstringNumber(int32_t value, uint8_t bytes[5]) {
  if (value >= -107 && value <= 107) {
    bytes[0] = static_cast<uint8_t>(value + 139);
    return 1;
  }
  // For example, 108 gives m = 0, giving 247, 0, and 1131 gives m = 1023, giving 250, 255.
  if (value >= 108 && value <= 1131) {
    const int32_t m = value - 108;
    bytes[0] = static_cast<uint8_t>(247 + m / 256);
    bytes[1] = static_cast<uint8_t>(m % 256);
    return 2;
  }
  if (value >= -1131 && value <= -108) {
    // -108 gives 251, 0 and -1131 gives 254, 255, the mirror image of the positive range.
    const int32_t m = -value - 108;
    bytes[0] = static_cast<uint8_t>(251 + m / 256);
    bytes[1] = static_cast<uint8_t>(m % 256);
    return 2;
  }
  // Beyond ±1131 the value goes as 255 followed by its 32 bits, high byte first, in two's
  // complement for negatives; -1132 gives 255, FF, FF, FB, 94.
  const uint32_t u = static_cast<uint32_t>(value);
  bytes[0] = 255;
  bytes[1] = static_cast<uint8_t>(u >> 24);
  bytes[2] = static_cast<uint8_t>(u >> 16);
  bytes[3] = static_cast<uint8_t>(u >> 8);
  bytes[4] = static_cast<uint8_t>(u);
  return 5;
}

// Any byte from 247 to 254 starts a two-byte form; lower bytes stand alone.
int CharstringNumberSize(uint8_t first) {
  if (first == 255) return 5;
  if (first >= 247) return 2;
  return 1;
}

int32_t DecodeCharstringNumber(const uint8_t* bytes) {
  const int32_t v = bytes[0];
  if (v <= 246) return v - 139;
  if (v <= 250) return (v - 247) * 256 + bytes[1] + 108;
  // For example, 254, 255 gives -3 * 256 - 255 - 108 = -1131.
  if (v <= 254) return -(v - 251) * 256 - bytes[1] - 108;
  const uint32_t u = (uint32_t{bytes[1]} << 24) | (uint32_t{bytes[2]} << 16) |
                     (uint32_t{bytes[3]} << 8) | uint32_t{bytes[4]};
  return static_cast<int32_t>(u);
}

const CharstringCommand* FindCharstringCommand(std::string_view name) {
  int low = 0;
  int high = kCharstringCommandCount - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    // The comparison is byte-wise, matching the strcmp order of the table; a miss returns nullptr.
    const int order = name.compare(kCharstringCommands[middle].name);
    if (order == 0) return &kCharstringCommands[middle];
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return nullptr;
}

const char* CharstringCommandName(uint8_t first, int second) {
  // The second byte matters only after the escape. Otherwise any second value matches a one-byte
  // command.
  const int wanted_second = first == kEscapeByte ? second : kNoSecondByte;
  for (const CharstringCommand& command : kCharstringCommands)
    if (command.first == first && command.second == wanted_second) return command.name;
  return nullptr;
}

}  // namespace type1
