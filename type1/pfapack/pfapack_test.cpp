/*
 * Tests pfapack's conversion of PFA text to PFB by running RunPfapack on in-memory bytes and
 * comparing its status, output and diagnostics with segments built by PfbSegment and PfbEnd. The
 * cases cover the switch from text to hex at the exact eexec mark line and back at a line of
 * zeros, splitting at the block length, long lines read in 255-byte pieces, refused inputs, and a
 * round trip through pfbunpack.
 */
#include "pfapack.h"

#include <gtest/gtest.h>

#include <string>

#include "pfbunpack.h"
#include "type1_testing.h"

namespace {

using type1_testing::PfbEnd;
using type1_testing::PfbSegment;

// RunPfapack reads pfapack::BlockLength instead of taking it as an argument, so each call sets it
// and one test's length cannot carry over into the next.
type1_testing::ToolResult Pack(const std::string& pfa, int32_t block_length = type1::kMaxBlockLength) {
  pfapack::BlockLength = block_length;
  return type1_testing::RunOnBytes(pfapack::RunPfapack, pfa);
}

// Only a line equal to this, line feed included, turns the lines after it into hex.
const std::string kEexec = "currentfile eexec\n";
// The first line of zeros ends the hex part and opens a new text segment that holds it and
// everything after it.
const std::string kTrailer = std::string(64, '0') + "\n" + std::string(64, '0') + "\ncleartomark\n";

TEST(Pfapack, ConvertsParts) {
  struct Case {
    const char* what;
    std::string pfa;
    std::string pfb;
  };
  // For example, in "an empty line ends the hex part" the line "\n" has nothing before its line
  // feed, so LineIsZeros holds and "\nCD\n" is text. In "blanks count as the digit 0",
  // HexDigitValue reads ' ' as 0, so "A " packs to 0xA0. The mark line with "\r\n" is 19 bytes and
  // the mark is 18, so that input stays text.
  const Case cases[] = {
      {"empty input", "", PfbEnd()},
      {"standard font", "%!PS\n" + kEexec + "0102ABCD\nEF\n" + kTrailer,
       PfbSegment(1, "%!PS\n" + kEexec) + PfbSegment(2, "\x01\x02\xAB\xCD\xEF") + PfbSegment(1, kTrailer) + PfbEnd()},
      {"lower-case digits", kEexec + "abcdef\n0\n", PfbSegment(1, kEexec) + PfbSegment(2, "\xAB\xCD\xEF") +
                                                        PfbSegment(1, "0\n") + PfbEnd()},
      {"an empty line ends the hex part", kEexec + "AB\n\nCD\n", PfbSegment(1, kEexec) + PfbSegment(2, "\xAB") +
                                                                    PfbSegment(1, "\nCD\n") + PfbEnd()},
      {"hex part to the end without a line feed", kEexec + "ABCD",
       PfbSegment(1, kEexec) + PfbSegment(2, "\xAB\xCD") + PfbEnd()},
      {"blanks count as the digit 0", kEexec + "A B \n", PfbSegment(1, kEexec) + PfbSegment(2, "\xA0\xB0") + PfbEnd()},
      {"the mark with a carriage return is text", "%!PS\r\ncurrentfile eexec\r\nABCD\r\n",
       PfbSegment(1, "%!PS\r\ncurrentfile eexec\r\nABCD\r\n") + PfbEnd()},
      {"the mark inside a line is text", "x currentfile eexec\nAB\n",
       PfbSegment(1, "x currentfile eexec\nAB\n") + PfbEnd()},
      {"a second eexec part", kEexec + "AB\n0\n" + kEexec + "CD\n",
       PfbSegment(1, kEexec) + PfbSegment(2, "\xAB") + PfbSegment(1, "0\n" + kEexec) + PfbSegment(2, "\xCD") +
           PfbEnd()},
      {"a zero byte in the text is data", std::string("a\0b\n", 4), PfbSegment(1, std::string("a\0b\n", 4)) + PfbEnd()},
  };
  for (const Case& c : cases) {
    const auto result = Pack(c.pfa);
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.out, c.pfb) << c.what;
    // RunPfapack prints no banner, so a successful run leaves err empty.
    EXPECT_EQ(result.err, "") << c.what;
  }
}

TEST(Pfapack, SplitsAtTheBlockLength) {
  // The cleartext exactly fills a segment with the mark line: the flush at
  // the switch adds nothing.
  const std::string cleartext = std::string(231, 'c') + "\n" + kEexec;
  // 231 + 1 + 18 = 250, so the text segment is exactly full when the mark line arrives.
  ASSERT_EQ(cleartext.size(), 250u);
  std::string hex;
  // 600 bytes of 0xA5 are 1200 digits; at 250 bytes a block they split into binary segments of
  // 250, 250 and 100.
  for (int i = 0; i < 600; ++i) hex += "A5";
  std::string hex_lines;
  // This gives 18 lines of 64 digits and a last line of 48, so the blocks end in mid-line while
  // the digit pairs stay whole.
  for (size_t at = 0; at < hex.size(); at += 64) hex_lines += hex.substr(at, 64) + "\n";
  const std::string binary(600, '\xA5');
  const auto result = Pack(cleartext + hex_lines + "0\n", 250);
  EXPECT_EQ(result.out, PfbSegment(1, cleartext) + PfbSegment(2, binary.substr(0, 250)) +
                            PfbSegment(2, binary.substr(250, 250)) + PfbSegment(2, binary.substr(500)) +
                            PfbSegment(1, "0\n") + PfbEnd());
}

TEST(Pfapack, LongLinesArriveInPiecesOf255) {
  // A 300-byte text line goes out whole; a hex line of more than 254 digits
  // has its first piece end inside a pair.
  const std::string text_line = std::string(300, 't') + "\n";
  // The 301-byte line arrives as pieces of 255 and 46 bytes, and both go into the text segment
  // unchanged.
  EXPECT_EQ(Pack(text_line).out, PfbSegment(1, text_line) + PfbEnd());
  // 254 digits and the line feed make 255 bytes, one piece, which packs to 127 bytes of 0xAA.
  std::string hex254(254, 'A');
  EXPECT_EQ(Pack(kEexec + hex254 + "\n").out, PfbSegment(1, kEexec) + PfbSegment(2, std::string(127, '\xAA')) + PfbEnd());
  // With 256 digits the first piece holds 255 digits. Its last digit has no partner before the
  // piece ends, so PutHexLine fails.
  const auto result = Pack(kEexec + hex254 + "AA\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "error: only one hex digit\n");
}

// Each refusal ends the run with status 1 and its message on err.
TEST(Pfapack, Refusals) {
  struct Case {
    const char* what;
    std::string pfa;
    std::string err;
  };
  const Case cases[] = {
      {"already binary", "\x80\x01rest", "error: input may already be binary (starts with 0x80)\n"},
      {"odd digits at the end of the input", kEexec + "ABC", "error: only one hex digit\n"},
      // A byte with an invented low nibble would be corrupted data.
      {"odd digits before the line feed", kEexec + "ABC\n", "error: only one hex digit\n"},
      {"odd digits on a later line", kEexec + "ABCD\nEFA\n", "error: only one hex digit\n"},
  };
  for (const Case& c : cases) {
    const auto result = Pack(c.pfa);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
  // The 0x80 check fails before PfbStart, so a refused input writes nothing at all.
  EXPECT_EQ(Pack("\x80").out, "");
}

TEST(Pfapack, UndoesPfbunpack) {
  std::string binary;
  // Because 7 is odd, i * 7 takes every byte value once in each run of 256 steps, so the binary
  // part includes 0x0A and 0x80.
  for (int i = 0; i < 1000; ++i) binary.push_back(static_cast<char>(i * 7));
  const std::string pfb = PfbSegment(1, "%!PS\n" + kEexec) + PfbSegment(2, binary) + PfbSegment(1, kTrailer) + PfbEnd();
  const auto pfa = type1_testing::RunOnBytes(pfbunpack::RunPfbunpack, pfb);
  ASSERT_EQ(pfa.status, 0);
  // At the default block length the 1000 bytes stay in one binary segment, so the repacked output
  // can equal the original PFB byte for byte.
  EXPECT_EQ(Pack(pfa.out).out, pfb);
}

}  // namespace
