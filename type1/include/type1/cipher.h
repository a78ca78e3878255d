// The two encryption layers of a Type 1 font: eexec over the private part and
// charstring encryption over each charstring. Both use the same register
// arithmetic and differ only in the starting key.
#pragma once

#include <cstdint>

namespace type1 {

inline constexpr uint16_t kEexecKey = 55665;
inline constexpr uint16_t kCharstringKey = 4330;
inline constexpr uint32_t kCipherC1 = 52845;
inline constexpr uint32_t kCipherC2 = 22719;

struct Type1Cipher {
  uint16_t r = 0;
};

inline void SetKey(Type1Cipher& cipher, uint16_t key) { cipher.r = key; }

// The register always advances with the cipher byte, in both directions.
inline uint8_t EncryptByte(Type1Cipher& cipher, uint8_t plain) {
  const uint8_t c = static_cast<uint8_t>(plain ^ (cipher.r >> 8));
  cipher.r = static_cast<uint16_t>((c + uint32_t{cipher.r}) * kCipherC1 + kCipherC2);
  return c;
}

inline uint8_t DecryptByte(Type1Cipher& cipher, uint8_t c) {
  const uint8_t plain = static_cast<uint8_t>(c ^ (cipher.r >> 8));
  cipher.r = static_cast<uint16_t>((c + uint32_t{cipher.r}) * kCipherC1 + kCipherC2);
  return plain;
}

}  // namespace type1
