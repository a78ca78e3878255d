/*
 * Runs RunFontbuild on in-memory text and compares its whole output with bytes built independently
 * by the type1_testing helpers and CharstringCode. The helpers encrypt private text with eexec,
 * encrypt charstrings and wrap PFB segments. The tests cover PFA and PFB assembly, block
 * splitting, charstring tokens, lenIV, start commands, text left after braces and error exits.
 * Build sets the global Settings before every run, so cases do not leak their output kind or block
 * length into each other.
 */
#include "fontbuild.h"

#include <gtest/gtest.h>

#include <string>

#include "charstring_code.h"
#include "type1_testing.h"

namespace {

using type1_testing::CharstringCode;
using type1_testing::PfbEnd;
using type1_testing::PfbSegment;

const std::string kCleartext = "%!PS-AdobeFont-1.0: Tiny-Regular 001.000\n/FontName /Tiny-Regular def\n";
const std::string kEexecLine = "currentfile eexec\n";
// Defines RD as the start command, and the /Subrs line turns on charstring braces for the lines
// after it.
const std::string kPrivateStart =
    "dup /Private 8 dict dup begin\n"
    "/RD{string currentfile exch readstring pop}executeonly def\n"
    "/Subrs 1 array\n";
const std::string kZeros = "0000000000000000000000000000000000000000000000000000000000000000\n";
// Mirrors EndEexec: eight lines of 64 zeros followed by cleartomark.
std::string Trailer() {
  std::string trailer;
  for (int i = 0; i < 8; ++i) trailer += kZeros;
  return trailer + "cleartomark\n";
}

// What the assembler writes for a charstring: "head count RD <encrypted>".
std::string Entry(const std::string& head, const CharstringCode& code, int lenIV = 4) {
  const std::string encrypted = type1_testing::CharstringEncrypt(code.bytes, lenIV);
  return head + std::to_string(encrypted.size()) + " RD " + encrypted;
}

// Hex lines of 64 digits with no line feed after the last.
std::string HexLines(const std::string& bytes) {
  const std::string hex = type1_testing::HexOf(bytes);
  std::string lines;
  for (size_t at = 0; at < hex.size(); at += 64) {
    if (at > 0) lines += '\n';
    lines += hex.substr(at, 64);
  }
  return lines;
}

// Both fields are set on every call because Settings persists between tests. Build{true} gives PFB
// output and Build{true, 250} gives 250-byte blocks.
struct Build {
  bool pfb = false;
  int32_t block_length = type1::kMaxBlockLength;
  type1_testing::ToolResult operator()(const std::string& text) const {
    fontbuild::Settings.pfb_output = pfb;
    fontbuild::Settings.block_length = block_length;
    return type1_testing::RunOnBytes(fontbuild::RunFontbuild, text);
  }
};

const std::string kReadable = kCleartext + kEexecLine + kPrivateStart +
                              "dup 0 {\n\treturn\n\t} NP\n"
                              "ND\n2 index /CharStrings 1 dict dup begin\n"
                              "/A {\n\t20 556 hsbw\n\t250 0 rmoveto\n\tendchar\n\t} ND\n"
                              "end\nend\nmark currentfile closefile\n";
// What the eexec section must decrypt to: each braced block becomes "count RD bytes", and the text
// after it, such as " NP", is kept.
const std::string kPrivatePlain =
    kPrivateStart + Entry("dup 0 ", CharstringCode{}.Op("return")) + " NP\n" +
    "ND\n2 index /CharStrings 1 dict dup begin\n" +
    Entry("/A ", CharstringCode{}.N(20).N(556).Op("hsbw").N(250).N(0).Op("rmoveto").Op("endchar")) + " ND\n" +
    "end\nend\nmark currentfile closefile\n";

TEST(Fontbuild, AssemblesAPfa) {
  const auto result = Build{}(kReadable);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            kCleartext + kEexecLine + HexLines(type1_testing::EexecEncrypt(kPrivatePlain)) + "\n" + Trailer());
}

TEST(Fontbuild, AssemblesAPfb) {
  const auto result = Build{true}(kReadable);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, PfbSegment(1, kCleartext + kEexecLine) +
                            PfbSegment(2, type1_testing::EexecEncrypt(kPrivatePlain)) + PfbSegment(1, Trailer()) +
                            PfbEnd());
}

TEST(Fontbuild, SplitsThePrivatePartAtTheBlockLength) {
  // The trailer is 8 × 65 + 12 = 532 bytes, which splits into text segments of 250, 250 and 32.
  const std::string private_text = std::string(595, 'p') + "\n";  // 600 bytes with the leading four
  const auto result = Build{true, 250}(kCleartext + kEexecLine + private_text);
  const std::string encrypted = type1_testing::EexecEncrypt(private_text);
  const std::string trailer = Trailer();
  EXPECT_EQ(result.out, PfbSegment(1, kCleartext + kEexecLine) + PfbSegment(2, encrypted.substr(0, 250)) +
                            PfbSegment(2, encrypted.substr(250, 250)) + PfbSegment(2, encrypted.substr(500)) +
                            PfbSegment(1, trailer.substr(0, 250)) + PfbSegment(1, trailer.substr(250, 250)) +
                            PfbSegment(1, trailer.substr(500)) + PfbEnd());
}

// The content of the charstring /A gets from a readable block.
struct CharstringCase {
  const char* what;
  std::string block;  // the text between the braces
  CharstringCode code;
};

// Each block sits between "/A {" and " } ND\n". 107/108 and 1131/1132 are the borders between the
// one-, two- and five-byte number encodings of Type 1 charstrings.
TEST(Fontbuild, CharstringTokens) {
  const CharstringCase cases[] = {
      {"lone signs are zero", "- + 5", CharstringCode{}.N(0).N(0).N(5)},
      {"signed numbers", "+107 -107 108 -108 1131 -1131 1132 -1132",
       CharstringCode{}.N(107).N(-107).N(108).N(-108).N(1131).N(-1131).N(1132).N(-1132)},
      {"32-bit limits", "2147483647 -2147483648", CharstringCode{}.N(2147483647).N(-2147483648)},
      {"any white space", "\n\t1\r\n2\v\f3 hsbw\n", CharstringCode{}.N(1).N(2).N(3).Op("hsbw")},
      {"escape commands", "seac sbw setcurrentpoint", CharstringCode{}.Op("seac").Op("sbw").Op("setcurrentpoint")},
      {"comments", "1 % a comment { with } braces\n2 %\n3", CharstringCode{}.N(1).N(2).N(3)},
      {"empty", "", CharstringCode{}},
  };
  for (const CharstringCase& c : cases) {
    const std::string readable = kEexecLine + kPrivateStart + "/A {" + c.block + " } ND\n";
    const auto result = Build{true}(readable);
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(type1_testing::PfbRuns(result.out),
              type1_testing::PfbRuns(PfbSegment(1, kEexecLine) +
                                     PfbSegment(2, type1_testing::EexecEncrypt(kPrivateStart + Entry("/A ", c.code) +
                                                                               " ND\n")) +
                                     PfbSegment(1, Trailer()) + PfbEnd()))
        << c.what;
  }
}

TEST(Fontbuild, WhatFollowsTheClosingBraceIsKept) {
  // The brace and the text behind it, with or without a blank between them.
  for (const std::string& tail : {std::string(" ND\n"), std::string("ND\n"), std::string(" NP dup 1 ")}) {
    const auto result = Build{true}(kEexecLine + kPrivateStart + "/A {\n\treturn\n\t}" + tail);
    const std::string expected =
        PfbSegment(1, kEexecLine) +
        PfbSegment(2, type1_testing::EexecEncrypt(kPrivateStart + Entry("/A ", CharstringCode{}.Op("return")) + tail)) +
        PfbSegment(1, Trailer()) + PfbEnd();
    EXPECT_EQ(result.out, expected) << tail;
  }
}

TEST(Fontbuild, LenIVSetsTheLeadingBytes) {
  // -1 yields zero leading bytes, the same as 0.
  for (int lenIV : {-1, 0, 1, 4, 7}) {
    const std::string lenIV_line = "/lenIV " + std::to_string(lenIV) + " def\n";
    const auto result = Build{true}(kEexecLine + lenIV_line + kPrivateStart + "/A {return } ND\n");
    const std::string plain =
        lenIV_line + kPrivateStart + Entry("/A ", CharstringCode{}.Op("return"), lenIV < 0 ? 0 : lenIV) + " ND\n";
    EXPECT_EQ(result.out, PfbSegment(1, kEexecLine) + PfbSegment(2, type1_testing::EexecEncrypt(plain)) +
                              PfbSegment(1, Trailer()) + PfbEnd())
        << lenIV;
  }
}

TEST(Fontbuild, ANameThatOnlyBeginsWithSubrsLeavesTheLineToLenIV) {
  // NamesSubrs refuses "/SubrsUsed" because 'U' follows, so the /lenIV later in the line is still
  // read.
  const std::string lenIV_line = "/SubrsUsed true def /lenIV 0 def\n";
  const auto result = Build{true}(kEexecLine + lenIV_line + kPrivateStart + "/A {return } ND\n");
  const std::string plain = lenIV_line + kPrivateStart + Entry("/A ", CharstringCode{}.Op("return"), 0) + " ND\n";
  EXPECT_EQ(result.out, PfbSegment(1, kEexecLine) + PfbSegment(2, type1_testing::EexecEncrypt(plain)) +
                            PfbSegment(1, Trailer()) + PfbEnd());
}

TEST(Fontbuild, BracesStartCharstringsOnlyAfterSubrsAndOutsideComments) {
  // "/OtherSubrs" holds no "/Subrs", so its braces stay plain text. The brace in the comment line
  // is ignored too.
  const std::string readable = "/OtherSubrs [{} {}] def\n" + kEexecLine +
                               "/RD{string currentfile exch readstring pop}executeonly def\n"
                               "/Subrs 1 array\n% not a charstring {\n"
                               "dup 5{return } NP\n";
  const auto result = Build{true}(readable);
  EXPECT_EQ(result.status, 0);
  // The length lands right behind the 5 when no blank stands before the brace.
  const std::string plain =
      "/RD{string currentfile exch readstring pop}executeonly def\n/Subrs 1 array\n% not a charstring {\n" +
      Entry("dup 5", CharstringCode{}.Op("return")) + " NP\n";
  EXPECT_EQ(result.out, PfbSegment(1, "/OtherSubrs [{} {}] def\n" + kEexecLine) +
                            PfbSegment(2, type1_testing::EexecEncrypt(plain)) + PfbSegment(1, Trailer()) + PfbEnd());
}

TEST(Fontbuild, StartCommandComesFromTheFontsOwnDefinition) {
  // The start command is "-|", taken from its definition, and the " |" after the brace is kept.
  const std::string readable = kEexecLine +
                               "/-|{string currentfile exch readstring pop}executeonly def\n"
                               "/Subrs 1 array\ndup 0 {return } |\n";
  const auto result = Build{true}(readable);
  const std::string encrypted = type1_testing::CharstringEncrypt(CharstringCode{}.Op("return").bytes);
  const std::string plain = "/-|{string currentfile exch readstring pop}executeonly def\n/Subrs 1 array\ndup 0 " +
                            std::to_string(encrypted.size()) + " -| " + encrypted + " |\n";
  EXPECT_EQ(result.out, PfbSegment(1, kEexecLine) + PfbSegment(2, type1_testing::EexecEncrypt(plain)) +
                            PfbSegment(1, Trailer()) + PfbEnd());
}

TEST(Fontbuild, WithoutTheEexecLineEverythingStaysClear) {
  struct Case {
    const char* what;
    std::string readable;
  };
  // A line ending in "\r\n" is not the exact eexec line, so nothing is encrypted. Empty input
  // writes no text segment before the trailer.
  const Case cases[] = {
      {"no eexec line", "%!PS\n/A 1 def\n"},
      {"carriage return before the line feed", "%!PS\r\ncurrentfile eexec\r\n/A 1 def\r\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Build{}(c.readable).out, c.readable + "\n" + Trailer()) << c.what;
    const std::string pfb = Build{true}(c.readable).out;
    EXPECT_EQ(pfb, (c.readable.empty() ? "" : PfbSegment(1, c.readable)) + PfbSegment(1, Trailer()) + PfbEnd())
        << c.what;
  }
}

TEST(Fontbuild, OwnTrailerInTheInputIsEncryptedAsText) {
  const std::string private_text = "/A 1 def\n" + Trailer();
  const auto result = Build{true}(kEexecLine + private_text);
  EXPECT_EQ(result.out, PfbSegment(1, kEexecLine) + PfbSegment(2, type1_testing::EexecEncrypt(private_text)) +
                            PfbSegment(1, Trailer()) + PfbEnd());
}

TEST(Fontbuild, InputEndingInsideACharstringAssemblesWhatWasRead) {
  const auto result = Build{true}(kEexecLine + kPrivateStart + "/A {1 2");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            PfbSegment(1, kEexecLine) +
                PfbSegment(2, type1_testing::EexecEncrypt(kPrivateStart + Entry("/A ", CharstringCode{}.N(1).N(2)))) +
                PfbSegment(1, Trailer()) + PfbEnd());
}

TEST(Fontbuild, ErrorsEndTheRunWithStatusOne) {
  const std::string start = kEexecLine + kPrivateStart;
  // Each "0" encodes to one byte, so 4 + 65532 is 65536, one more than the buffer holds.
  std::string full;  // 65532 numbers after the four leading bytes: one too many
  for (int i = 0; i < 65532; ++i) full += "0 ";
  const std::string long_name(40, 'R');
  struct Case {
    const char* what;
    std::string readable;
    std::string err;
  };
  const Case cases[] = {
      {"unknown token", start + "/A {12a } ND\n", "error: cannot use `12a' in charstring\n"},
      {"wrong case", start + "/A {HSBW } ND\n", "error: cannot use `HSBW' in charstring\n"},
      {"zero byte in a number", start + "/A {12" + std::string(1, '\0') + "34 } ND\n",
       "error: cannot use `12' in charstring\n"},
      {"no start command", kEexecLine + "/Subrs 1 array\ndup 0 {return } NP\n",
       "error: couldn't find charstring start command\n"},
      {"buffer full", start + "/A {" + full + " } ND\n", "error: charstring_buf full (65535 bytes)\n"},
      {"number too large", start + "/A {2147483648 } ND\n",
       "error: number `2147483648' out of range in charstring\n"},
      {"number too small", start + "/A {-2147483649 } ND\n",
       "error: number `-2147483649' out of range in charstring\n"},
      {"very long number", start + "/A {" + std::string(200, '9') + " } ND\n",
       "error: number `" + std::string(200, '9') + "' out of range in charstring\n"},
      {"token too long", start + "/A {" + std::string(300, 'x') + " } ND\n",
       "error: token `" + std::string(64, 'x') + "...' too long for charstring\n"},
      {"start command too long", "/" + long_name + "{string currentfile exch readstring pop}executeonly def\n",
       "error: charstring start command `" + long_name + "' too long\n"},
      {"huge lenIV", kEexecLine + "/lenIV 99999999999 def\n" + kPrivateStart + "/A { } ND\n",
       "error: charstring_buf full (65535 bytes)\n"},
  };
  for (const Case& c : cases) {
    const auto result = Build{}(c.readable);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
  // Exactly full is fine.
  full.resize(full.size() - 2);
  EXPECT_EQ(Build{}(start + "/A {" + full + " } ND\n").status, 0);
}

TEST(Fontbuild, OutputWrittenBeforeAnErrorStays) {
  // With PFA output, the cleartext and the eexec line are written raw before the charstring error
  // ends the run.
  const auto result = Build{}(kCleartext + kEexecLine + kPrivateStart + "/A {bad } ND\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.substr(0, kCleartext.size() + kEexecLine.size()), kCleartext + kEexecLine);
}

}  // namespace
