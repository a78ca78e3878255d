/*
 * Tests pfbunpack's conversion of PFB to PFA by running RunPfbunpack on segments built in memory
 * and comparing its status, output and diagnostics. The first group covers well-formed and unusual
 * but accepted input. The second covers bad markers, bad types and input cut short, and checks the
 * output already written when a run fails.
 */
#include "pfbunpack.h"

#include <gtest/gtest.h>

#include <string>

#include "type1_testing.h"

namespace {

using type1_testing::PfbEnd;
using type1_testing::PfbSegment;

// Makes count bytes counting up from first and wrapping at 256; for example, Bytes(3, 254) gives
// FE FF 00.
std::string Bytes(size_t count, int first = 0) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>((first + i) & 0xFF));
  return bytes;
}

TEST(Pfbunpack, ConvertsSegments) {
  struct Case {
    const char* what;
    std::string pfb;
    std::string pfa;
  };
  // 40 bytes make 80 digits, more than one 64-digit line, so the expected text breaks after digit
  // 64.
  const std::string hex40 = type1_testing::HexOf(Bytes(40));
  // An empty binary segment still sets previous_type, so the text after it starts with a line feed
  // ("\nt"). The length FF FF FF FF reads as -1, so its loop copies nothing. The end segment (type
  // 3) does not stop the loop; only EOF where a marker is expected does.
  const Case cases[] = {
      {"empty input", "", ""},
      {"only the end segment", PfbEnd(), ""},
      // Binary segments join into one run of 64-digit lines; the text after
      // them starts on a fresh line.
      {"text, binary, binary, text",
       PfbSegment(1, "clear\n") + PfbSegment(2, Bytes(20)) + PfbSegment(2, Bytes(20, 20)) + PfbSegment(1, "000\n") +
           PfbEnd(),
       "clear\n" + hex40.substr(0, 64) + "\n" + hex40.substr(64) + "\n000\n"},
      {"carriage returns become line feeds", PfbSegment(1, "a\rb\r") + PfbSegment(1, "c\r\nd"), "a\nb\nc\n\nd"},
      {"exactly one full hex line", PfbSegment(2, Bytes(32)) + PfbSegment(1, "x"),
       type1_testing::HexOf(Bytes(32)) + "\nx"},
      {"empty segments copy nothing", PfbSegment(1, "") + PfbSegment(2, "") + PfbSegment(1, "t"), "\nt"},
      {"a negative length copies nothing", std::string("\x80\x01\xFF\xFF\xFF\xFF", 6) + PfbSegment(1, "t"), "t"},
      {"bytes after the end segment are read on", PfbEnd() + PfbSegment(1, "t"), "t"},
  };
  for (const Case& c : cases) {
    const auto result = type1_testing::RunOnBytes(pfbunpack::RunPfbunpack, c.pfb);
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.out, c.pfa) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
  }
}

TEST(Pfbunpack, BadInput) {
  struct Case {
    const char* what;
    std::string pfb;
    int status;
    std::string pfa;
    std::string err;
  };
  // When input ends at the type byte, ReadByte returns -1. That is not a known type, so it is
  // reported as a bad type and the next marker read ends the run with status 0. "cut in the data"
  // keeps the 6 header bytes and "ab", which go out as "6162" before the failing read. "cut in the
  // length" keeps only two of the four length bytes. The huge length 0x7FFFFFFF is positive, so it
  // copies 01 and then fails.
  const Case cases[] = {
      {"no marker", "%!PS", 1, "", "error:  missing marker (128) at beginning of block 1"},
      {"no marker in block 2", PfbSegment(1, "a") + "x", 1, "a",
       "error:  missing marker (128) at beginning of block 2"},
      // The bad type is reported and the run goes on with the next byte.
      {"bad type", PfbSegment(1, "a") + "\x80\x05" + PfbSegment(1, "b"), 0, "ab",
       "error: bad block type 5 in block 2\n"},
      {"end of input at the type", std::string("\x80", 1), 0, "", "error: bad block type -1 in block 1\n"},
      // What was written stays; nothing is invented for the missing bytes.
      {"cut in the data", PfbSegment(2, "abc").substr(0, 8), 1, "6162",
       "error: unexpected end of input in block 1\n"},
      {"cut in the text", PfbSegment(1, "a") + PfbSegment(1, "bcd").substr(0, 7), 1, "ab",
       "error: unexpected end of input in block 2\n"},
      {"cut in the length", PfbSegment(1, "a").substr(0, 4), 1, "", "error: unexpected end of input in block 1\n"},
      {"huge length", std::string("\x80\x02\xFF\xFF\xFF\x7F\x01", 7), 1, "01",
       "error: unexpected end of input in block 1\n"},
  };
  for (const Case& c : cases) {
    const auto result = type1_testing::RunOnBytes(pfbunpack::RunPfbunpack, c.pfb);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.out, c.pfa) << c.what;
    // A failed run keeps what it wrote before failing and adds nothing for the missing bytes.
    EXPECT_EQ(result.err, c.err) << c.what;
  }
}

}  // namespace
