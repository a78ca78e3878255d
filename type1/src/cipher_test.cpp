/*
 * Tests the cipher against fixed encrypted bytes for both keys, and checks that decryption undoes
 * encryption for every byte value and several keys.
 */
#include "type1/cipher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One register runs through the whole input, so equal plain bytes encrypt differently, as the four
// zeros show.
std::vector<int> Encrypt(uint16_t key, const std::vector<int>& plain) {
  type1::Type1Cipher cipher;
  type1::SetKey(cipher, key);
  std::vector<int> out;
  for (int p : plain) out.push_back(type1::EncryptByte(cipher, static_cast<uint8_t>(p)));
  return out;
}

// Reference bytes worked out separately from the format's register arithmetic.
TEST(Type1Cipher, EncryptsKnownBytes) {
  // The first byte is 0 XOR the register's high byte: 55665 is 0xD971, so the result is 0xD9 =
  // 217.
  EXPECT_EQ(Encrypt(type1::kEexecKey, {0, 0, 0, 0}), (std::vector<int>{217, 214, 111, 99}));
  EXPECT_EQ(Encrypt(type1::kEexecKey, {'h', 'e', 'l', 'l', 'o'}), (std::vector<int>{177, 240, 42, 158, 204}));
  // 4330 is 0x10EA, whose high byte 0x10 = 16 is the first cipher byte.
  EXPECT_EQ(Encrypt(type1::kCharstringKey, {0, 0, 0, 0}), (std::vector<int>{16, 191, 49, 112}));
  EXPECT_EQ(Encrypt(type1::kCharstringKey, {139, 13, 14}), (std::vector<int>{155, 217, 14}));
}

TEST(Type1Cipher, DecryptUndoesEncryptForEveryByteAndKey) {
  for (uint16_t key : {type1::kEexecKey, type1::kCharstringKey, uint16_t{0}, uint16_t{65535}}) {
    type1::Type1Cipher encrypt;
    type1::Type1Cipher decrypt;
    type1::SetKey(encrypt, key);
    type1::SetKey(decrypt, key);
    // Three rounds of all 256 values take both registers through 768 steps, well past the starting
    // key.
    for (int round = 0; round < 3; ++round) {
      for (int b = 0; b < 256; ++b) {
        const uint8_t c = type1::EncryptByte(encrypt, static_cast<uint8_t>(b));
        ASSERT_EQ(type1::DecryptByte(decrypt, c), b) << "key " << key;
      }
    }
    // Both sides advance on the cipher byte, so their registers must end equal.
    EXPECT_EQ(encrypt.r, decrypt.r);
  }
}

}  // namespace
