// Decoding instruction streams: boundaries, push data, and the ends of IF
// blocks and definitions that execution jumps to.
#include <gtest/gtest.h>

#include <vector>

#include "hinting/program.h"

using namespace glyphcore;

namespace {

struct Decoded {
  TT_Error error;
  hint::Program program;
};

Decoded DecodeBytes(const std::vector<uint8_t>& code) {
  Decoded d;
  d.error = hint::Decode({code.data(), code.size()}, TT_Hint_Program_Glyph, &d.program);
  return d;
}

}  // namespace

TEST(HintDecode, BoundariesAndPushData) {
  // PUSHB[1] 7 8, NPUSHW 1 0xFFFE, DUP
  const std::vector<uint8_t> code = {0xB1, 7, 8, 0x41, 1, 0xFF, 0xFE, 0x20};
  Decoded d = DecodeBytes(code);
  ASSERT_EQ(d.error, TT_Err_Ok);
  ASSERT_EQ(d.program.insns.size(), 3u);
  EXPECT_EQ(d.program.insns[0].count, 2);
  EXPECT_EQ(d.program.insns[0].aux, 1u);
  EXPECT_EQ(d.program.insns[1].pos, 3u);
  EXPECT_EQ(d.program.insns[1].count, 1);
  EXPECT_EQ(d.program.insns[1].aux, 5u);
  EXPECT_EQ(d.program.insns[2].pos, 7u);
  // Jump targets: instruction starts and the end only.
  EXPECT_EQ(d.program.IndexAt(3), 1u);
  EXPECT_EQ(d.program.IndexAt(8), 3u);
  for (int64_t inside : {1, 2, 4, 6, 9, -1}) EXPECT_EQ(d.program.IndexAt(inside), hint::kNoMatch) << inside;
}

TEST(HintDecode, TruncatedPushes) {
  const std::vector<std::vector<uint8_t>> cases = {
      {0xB2, 1, 2},        // PUSHB[2] with two of three bytes
      {0xB8, 1},           // PUSHW[0] with half a word
      {0x40},              // NPUSHB without its count
      {0x41, 2, 0, 1, 0},  // NPUSHW 2 with a word and a half
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBytes(c).error, TT_Err_Hint_Truncated_Program);
}

TEST(HintDecode, BlockEnds) {
  // 0 IF, 1 IF, 2 ELSE, 3 EIF, 4 ELSE, 5 EIF, 6 FDEF, 7 IF, 8 EIF, 9 ENDF, 10 IF
  const std::vector<uint8_t> code = {0x58, 0x58, 0x1B, 0x59, 0x1B, 0x59, 0x2C, 0x58, 0x59, 0x2D, 0x58};
  Decoded d = DecodeBytes(code);
  ASSERT_EQ(d.error, TT_Err_Ok);
  const auto& in = d.program.insns;
  EXPECT_EQ(in[0].aux, 4u);  // outer IF: its ELSE
  EXPECT_EQ(in[1].aux, 2u);  // inner IF: its ELSE
  EXPECT_EQ(in[2].aux, 3u);  // inner ELSE: its EIF
  EXPECT_EQ(in[4].aux, 5u);  // outer ELSE: its EIF
  EXPECT_EQ(in[6].aux, 9u);  // FDEF: its ENDF
  EXPECT_EQ(in[7].aux, 8u);
  EXPECT_EQ(in[10].aux, hint::kNoMatch);  // open at the end: an error only if skipped
}
