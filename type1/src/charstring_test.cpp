/*
 * Tests charstring numbers at each boundary between their forms and as round trips, and checks the
 * command table's order and both lookups.
 */
#include "type1/charstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct NumberCase {
  int32_t value;
  std::vector<int> bytes;
};

// The values sit on each side of every range edge, ±107/108 and ±1131/1132, plus the int32 limits.
// 1132 is 0x0000046C, giving 0, 0, 4, 108, and -1132 is 0xFFFFFB94, giving 255, 255, 251, 148.
const NumberCase kNumberCases[] = {
    {0, {139}},
    {107, {246}},
    {108, {247, 0}},
    {1131, {250, 255}},
    {1132, {255, 0, 0, 4, 108}},
    {-107, {32}},
    {-108, {251, 0}},
    {-1131, {254, 255}},
    {-1132, {255, 255, 255, 251, 148}},
    {INT32_MAX, {255, 0x7F, 0xFF, 0xFF, 0xFF}},
    {INT32_MIN, {255, 0x80, 0, 0, 0}},
};

TEST(Type1CharstringNumber, EncodesShortestFormAtEachBoundary) {
  for (const NumberCase& c : kNumberCases) {
    // Only the first size bytes are compared, so the zero fill never affects a result.
    uint8_t bytes[5] = {};
    const int size = type1::EncodeCharstringNumber(c.value, bytes);
    EXPECT_EQ(std::vector<int>(bytes, bytes + size), c.bytes) << c.value;
  }
}

TEST(Type1CharstringNumber, DecodesWhatItEncodes) {
  for (const NumberCase& c : kNumberCases) {
    std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    // The size must come from the first byte alone, because a reader has nothing else to go on.
    EXPECT_EQ(type1::CharstringNumberSize(bytes[0]), static_cast<int>(bytes.size())) << c.value;
    EXPECT_EQ(type1::DecodeCharstringNumber(bytes.data()), c.value);
  }
  // This range covers the one-byte and both two-byte forms and reaches the five-byte form on both
  // sides.
  for (int32_t value = -2000; value <= 2000; ++value) {
    uint8_t bytes[5] = {};
    const int size = type1::EncodeCharstringNumber(value, bytes);
    ASSERT_EQ(type1::CharstringNumberSize(bytes[0]), size);
    ASSERT_EQ(type1::DecodeCharstringNumber(bytes), value);
  }
}

TEST(Type1CharstringCommand, TableIsSortedAndEveryNameIsFound) {
  // Strict order also rules out duplicate names, which the binary search could not tell apart.
  for (int i = 1; i < type1::kCharstringCommandCount; ++i)
    EXPECT_LT(std::strcmp(type1::kCharstringCommands[i - 1].name, type1::kCharstringCommands[i].name), 0);
  for (const type1::CharstringCommand& command : type1::kCharstringCommands) {
    EXPECT_EQ(type1::FindCharstringCommand(command.name), &command);
    // Every command must survive both lookups: name to bytes and bytes back to name.
    EXPECT_STREQ(type1::CharstringCommandName(command.first, command.second), command.name);
  }
}

TEST(Type1CharstringCommand, LooksUpTheFormatsBytes) {
  struct Case {
    const char* name;
    int first;
    int second;
  };
  const Case cases[] = {{"hstem", 1, -1},      {"hsbw", 13, -1},       {"endchar", 14, -1},
                        {"hvcurveto", 31, -1}, {"dotsection", 12, 0},  {"seac", 12, 6},
                        {"div", 12, 12},       {"callothersubr", 12, 16}, {"setcurrentpoint", 12, 33}};
  for (const Case& c : cases) {
    const type1::CharstringCommand* command = type1::FindCharstringCommand(c.name);
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_EQ(command->first, c.first) << c.name;
    EXPECT_EQ(command->second, c.second) << c.name;
  }
}

TEST(Type1CharstringCommand, UnknownNamesAndBytes) {
  // Wrong case, a trailing blank, empty, after the last name, before the first, a prefix and an
  // extension all miss.
  for (const char* name : {"HSBW", "hsbw ", "", "zzz", "a", "rmovet", "vstem33"})
    EXPECT_EQ(type1::FindCharstringCommand(name), nullptr) << name;
  // Escape pairs whose second byte is not in the table have no name.
  EXPECT_EQ(type1::CharstringCommandName(12, 3), nullptr);
  EXPECT_EQ(type1::CharstringCommandName(12, 255), nullptr);
  // These one-byte values are not in the table, so they have no name either.
  for (int v : {0, 2, 15, 16, 20, 23, 29}) EXPECT_EQ(type1::CharstringCommandName(static_cast<uint8_t>(v), -1), nullptr) << v;
  // Outside the escape the second byte does not matter.
  EXPECT_STREQ(type1::CharstringCommandName(13, 7), "hsbw");
}

}  // namespace
