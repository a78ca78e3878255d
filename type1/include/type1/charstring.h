// Charstring code: the number encoding and the named commands.
#pragma once

#include <cstdint>
#include <string_view>

namespace type1 {

inline constexpr uint8_t kEscapeByte = 12;
inline constexpr int kNoSecondByte = -1;

struct CharstringCommand {
  const char* name;
  uint8_t first;
  int16_t second;  // the byte after the escape, or kNoSecondByte
};

inline constexpr int kCharstringCommandCount = 25;
// Sorted by name (as byte strings) so that lookup by name can bisect.
extern const CharstringCommand kCharstringCommands[kCharstringCommandCount];

// Writes the shortest encoding of value into bytes; returns 1, 2 or 5.
int EncodeCharstringNumber(int32_t value, uint8_t bytes[5]);

// How many bytes a number starting with first (32..255) takes: 1, 2 or 5.
int CharstringNumberSize(uint8_t first);

// Decodes a number from its CharstringNumberSize(bytes[0]) bytes.
int32_t DecodeCharstringNumber(const uint8_t* bytes);

// The command with this exact (case-sensitive) name, or nullptr.
const CharstringCommand* FindCharstringCommand(std::string_view name);

// The name of the command with these bytes, or nullptr. second is only
// looked at when first is the escape byte.
const char* CharstringCommandName(uint8_t first, int second);

}  // namespace type1
