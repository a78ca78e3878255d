// The bounds-checked reader every parser goes through.
#include "reader.h"

#include <gtest/gtest.h>

using glyphcore::Reader;
using glyphcore::Span;

// All values are big-endian. 0xFFFE read as I16 is -2, 0x00018000 is 1 + 0x8000 / 65536 = 1.5 in
// 16.16, and the tag puts its first byte highest.
TEST(Reader, BigEndianValues) {
  const uint8_t bytes[] = {0x12, 0x34, 0xFF, 0xFE, 0x00, 0x01, 0x80, 0x00, 0x40, 0x00, 'g', 'l', 'y', 'f'};
  Reader r(Span{bytes, sizeof bytes});
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.Fixed(), 0x00018000);  // 1.5
  EXPECT_EQ(r.F2Dot14(), 0x4000);    // 1.0
  EXPECT_EQ(r.Tag(), 0x676C7966u);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

// Once a read fails, the reader stays failed and every later read returns 0.
TEST(Reader, FailureSticksAndNothingIsReadPastTheEnd) {
  const uint8_t bytes[] = {1, 2, 3};
  Reader r(Span{bytes, sizeof bytes});
  EXPECT_EQ(r.U16(), 0x0102);
  EXPECT_EQ(r.U16(), 0);  // one byte left: refused whole
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.U8(), 0);   // even a read that would fit now fails
  EXPECT_FALSE(r.ok());

  Reader at(Span{bytes, sizeof bytes});
  // Reads at an offset take bytes 1 and 2 here; at offset 2 only one byte remains, so that read
  // fails.
  EXPECT_EQ(at.U16At(1), 0x0203);
  EXPECT_TRUE(at.ok());
  EXPECT_EQ(at.U16At(2), 0);
  EXPECT_EQ(at.U32At(SIZE_MAX - 1), 0u);  // no wrap-around of offset + length
  EXPECT_FALSE(at.ok());

  Reader skip(Span{bytes, sizeof bytes});
  // Skip fails past the end too, and the failed state then makes Bytes return an empty span.
  EXPECT_FALSE(skip.Skip(4));
  EXPECT_TRUE(skip.Bytes(1).empty());
}

TEST(Span, SubSpansStayInside) {
  const uint8_t bytes[8] = {};
  Span s{bytes, sizeof bytes};
  // Sub takes an offset and a length: 2 + 6 = 8 fits in 8 bytes, while 2 + 7 = 9 gives an empty
  // span.
  EXPECT_EQ(s.Sub(2, 6).size, 6u);
  EXPECT_TRUE(s.Sub(2, 7).empty());
  EXPECT_TRUE(s.Sub(SIZE_MAX, 2).empty());
  EXPECT_TRUE(s.From(9).empty());
  EXPECT_EQ(s.From(8).size, 0u);
}
