// Builds plain charstring bytes for test fixtures: numbers, commands by
// name, and raw bytes where a test needs code that no name gives.
#pragma once

#include <cstdint>
#include <string>

#include "type1/charstring.h"

namespace type1_testing {

struct CharstringCode {
  std::string bytes;

  CharstringCode& N(int32_t value) {
    uint8_t encoded[5];
    const int size = type1::EncodeCharstringNumber(value, encoded);
    bytes.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(size));
    return *this;
  }
  CharstringCode& Op(const char* name) {
    const type1::CharstringCommand* command = type1::FindCharstringCommand(name);
    bytes.push_back(static_cast<char>(command->first));
    if (command->second != type1::kNoSecondByte) bytes.push_back(static_cast<char>(command->second));
    return *this;
  }
  CharstringCode& Raw(int byte) {
    bytes.push_back(static_cast<char>(byte));
    return *this;
  }
};

}  // namespace type1_testing
