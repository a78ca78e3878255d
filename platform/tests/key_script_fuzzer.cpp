// QUILLMARK_KEYS comes from outside: its decoding must never read past the
// text, and what it gives is never longer than the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string keys = DecodeKeyScript(text);
  if (keys.size() > text.size()) std::abort();
  SetKeyScript(text);
  for (size_t i = 0; i <= keys.size(); ++i) {
    const int key = ReadKeyByte();
    const int expected = i < keys.size() ? static_cast<unsigned char>(keys[i]) : 27;
    if (key != expected) std::abort();
  }
  return 0;
}
