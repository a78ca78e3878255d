/*
 * Checks the hex writer's line breaking and the hex digit decoder. HexLines writes bytes into an
 * in-memory stream and returns the text. The first byte is A5 and every later byte is 0F, so the
 * output shows where a break falls. The optional start column makes the writer behave as if that
 * many digits were already on the current line.
 */
#include "type1/hex_line_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

// first_column seeds the writer's column, so a test can start partway along a line.
std::string HexLines(int count, int first_column = 0) {
  char* data = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&data, &size);
  type1::HexLineWriter writer{out, first_column};
  for (int i = 0; i < count; ++i) type1::HexPutByte(writer, static_cast<uint8_t>(i == 0 ? 0xA5 : 0x0F));
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

TEST(Type1HexLineWriter, BreaksBeforeTheThirtyThirdByteNeverAfterTheLast) {
  EXPECT_EQ(HexLines(1), "A5");
  std::string full_line = "A5";
  for (int i = 1; i < 32; ++i) full_line += "0F";
  EXPECT_EQ(HexLines(32), full_line);
  const std::string line33 = HexLines(33);
  // With 33 bytes the output is 64 digits, then the break written before the 33rd byte, then that
  // byte's two digits: 67 characters.
  EXPECT_EQ(line33.size(), 64u + 1u + 2u);
  EXPECT_EQ(line33[64], '\n');
  EXPECT_EQ(line33.substr(65), "0F");
  EXPECT_EQ(HexLines(64).find('\n'), 64u);
  // With 64 bytes the second line is exactly full, and nothing follows it because a break is only
  // ever written ahead of another byte.
  EXPECT_EQ(HexLines(64).back(), 'F');
}

TEST(Type1HexLineWriter, ColumnCarriesOverWhateverElseWasWritten) {
  // A count already at 64 breaks before the very first byte.
  EXPECT_EQ(HexLines(1, 64), "\nA5");
  // Starting at column 62, the first byte fills the line to 64 digits, so the break comes before
  // the second byte.
  EXPECT_EQ(HexLines(2, 62), "A5\n0F");
}

TEST(Type1HexDigitValue, DigitsOfBothCasesAndEverythingElseIsZero) {
  const std::string digits = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(type1::HexDigitValue(digits[i]), i);
    EXPECT_EQ(type1::HexDigitValue(std::tolower(digits[i])), i);
  }
  // 0xFF and -1 lie outside every digit range, so they reach the final fallback and give zero like
  // any other non-digit.
  for (int c : std::initializer_list<int>{'g', 'G', ' ', '\n', '\r', '\0', '/', ':', '@', '`', 0xFF, -1}) EXPECT_EQ(type1::HexDigitValue(c), 0) << c;
}

}  // namespace
