/*
 * Tests fontdump by building small fonts in memory, running RunFontdump over their bytes and
 * comparing the collected output, error text and exit status. A font is cleartext, an
 * eexec-encrypted private part with one subroutine and one glyph, and a trailer, packed either as
 * PFB segments or as PFA hex lines. The expected text is the private part with each counted
 * charstring replaced by a brace block of tokens. Further cases cover lenIV, line ends, token
 * layout, early ends, empty segments and bad segment types.
 */
#include "fontdump.h"

#include <gtest/gtest.h>

#include <string>

#include "charstring_code.h"
#include "type1_testing.h"

namespace {

using type1_testing::CharstringCode;
using type1_testing::PfbEnd;
using type1_testing::PfbSegment;

// Its last line is the one after which the tool decrypts; the dump copies these lines unchanged.
const std::string kCleartext =
    "%!PS-AdobeFont-1.0: Tiny-Regular 001.000\n"
    "/FontName /Tiny-Regular def\n"
    "currentfile eexec\n";
// Never shows in the expected output, since the dump stops at the private part's closing line.
const std::string kTrailer =
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "cleartomark\n";

// "head count RD <encrypted code>tail", as a font's private part holds a charstring.
std::string Entry(const std::string& head, const CharstringCode& code, const std::string& tail, int lenIV = 4) {
  const std::string encrypted = type1_testing::CharstringEncrypt(code.bytes, lenIV);
  // The count includes the lenIV leading bytes; DecodeCharstring reads it to know how many bytes
  // to take, and " RD " itself is dropped from the output.
  return head + " " + std::to_string(encrypted.size()) + " RD " + encrypted + tail;
}

// Dumps as "\t20 556 hsbw\n\t250 0 rmoveto\n\tendchar\n": numbers share a line with the command
// that follows them.
CharstringCode Glyph() { return CharstringCode{}.N(20).N(556).Op("hsbw").N(250).N(0).Op("rmoveto").Op("endchar"); }

// A private part with one subroutine and one glyph.
std::string PrivatePart(const std::string& lenIV_line = "", int lenIV = 4) {
  // The lenIV line comes before any charstring, so PickUpLenIV has read it by the time the first
  // block is decoded.
  return "dup /Private 8 dict dup begin\n" + lenIV_line +
         "/RD{string currentfile exch readstring pop}executeonly def\n"
         "/Subrs 1 array\n" +
         Entry("dup 0", CharstringCode{}.Op("return"), " NP\n", lenIV) +
         "ND\n2 index /CharStrings 1 dict dup begin\n" + Entry("/A", Glyph(), " ND\n", lenIV) +
         "end\nend\nmark currentfile closefile\n";
}

std::string ExpectedPrivateText(const std::string& lenIV_line = "") {
  // Each "count RD bytes" becomes " {\n", one token line per command and "\t}", followed by the
  // entry's own tail.
  return "dup /Private 8 dict dup begin\n" + lenIV_line +
         "/RD{string currentfile exch readstring pop}executeonly def\n"
         "/Subrs 1 array\n"
         "dup 0 {\n\treturn\n\t} NP\n"
         "ND\n2 index /CharStrings 1 dict dup begin\n"
         "/A {\n\t20 556 hsbw\n\t250 0 rmoveto\n\tendchar\n\t} ND\n"
         "end\nend\nmark currentfile closefile\n";
}

std::string Pfb(const std::string& cleartext, const std::string& private_part) {
  // The text segment holds the cleartext, the binary segment the encrypted private part, and a
  // second text segment the trailer.
  return PfbSegment(1, cleartext) + PfbSegment(2, type1_testing::EexecEncrypt(private_part)) +
         PfbSegment(1, kTrailer) + PfbEnd();
}

// Hex lines of 64 digits, as a PFA carries the encrypted part.
std::string HexLines(const std::string& bytes) {
  const std::string hex = type1_testing::HexOf(bytes);
  std::string lines;
  // Each line ends in a line feed, including the last, shorter one.
  for (size_t at = 0; at < hex.size(); at += 64) lines += hex.substr(at, 64) + "\n";
  return lines;
}

// Runs the tool over the font's bytes and collects status, output and error text.
type1_testing::ToolResult Dump(const std::string& font) { return type1_testing::RunOnBytes(fontdump::RunFontdump, font); }

TEST(Fontdump, PfbBecomesCleartextThenPrivateTextWithCharstringBlocks) {
  const auto result = Dump(Pfb(kCleartext, PrivatePart()));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCleartext + ExpectedPrivateText());
  EXPECT_EQ(result.err, "");
}

TEST(Fontdump, PfaReadsLikeThePfb) {
  const std::string encrypted = type1_testing::EexecEncrypt(PrivatePart());
  // Lower-case digits must decode as upper-case ones do.
  std::string lower = HexLines(encrypted);
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  std::string spaced;  // blanks and tabs between pairs, never inside one
  const std::string hex = type1_testing::HexOf(encrypted);
  // The step is one pair, so at % 6 == 0 holds at 0, 6, 12 and so on: a blank and a tab follow the
  // 1st, 4th, 7th and every third pair after.
  for (size_t at = 0; at < hex.size(); at += 2) spaced += hex.substr(at, 2) + (at % 6 == 0 ? " \t" : "");
  for (const std::string& part : {HexLines(encrypted), lower, spaced}) {
    // The trailer comes after one extra line feed, following the last hex line.
    const auto result = Dump(kCleartext + part + "\n" + kTrailer);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kCleartext + ExpectedPrivateText());
  }
}

TEST(Fontdump, PfaWithCarriageReturnsIsNotDecrypted) {
  const std::string hex = HexLines("\x01\x02");
  const auto result = Dump("%!PS\r\ncurrentfile eexec\r\n" + hex);
  EXPECT_EQ(result.status, 0);
  // The CR reaches the mark matcher unchanged in a PFA, and the hex comes out undecoded. Each CR
  // LF gives two line feeds, because ReadLine ends a line at the CR and writes it as a line feed,
  // then the LF forms a line of its own.
  EXPECT_EQ(result.out, "%!PS\n\ncurrentfile eexec\n\n" + hex);
}

TEST(Fontdump, PfbTextWithLoneCarriageReturnsDecryptsNormally) {
  const std::string cleartext = "%!PS-AdobeFont-1.0: Tiny\r/FontName /Tiny def\rcurrentfile eexec\r";
  const auto result = Dump(Pfb(cleartext, PrivatePart()));
  EXPECT_EQ(result.status, 0);
  // In a text segment RawByte turns each lone CR into a line feed, so each line ends in one line
  // feed and decryption starts as usual.
  EXPECT_EQ(result.out, "%!PS-AdobeFont-1.0: Tiny\n/FontName /Tiny def\ncurrentfile eexec\n" + ExpectedPrivateText());
}

// The mark is complete at the CR (read as a line feed); the LF left in the
// text segment must not be taken as one of the encrypted leading bytes.
TEST(Fontdump, PfbTextWithCarriageReturnLineFeedDecryptsFromTheBinarySegment) {
  const std::string cleartext = "%!PS-AdobeFont-1.0: Tiny\r\ncurrentfile eexec\r\n";
  const auto result = Dump(Pfb(cleartext, PrivatePart()));
  EXPECT_EQ(result.status, 0);
  // The first CR LF gives two line feeds, but the last gives one: its LF is skipped before
  // decryption starts.
  EXPECT_EQ(result.out, "%!PS-AdobeFont-1.0: Tiny\n\ncurrentfile eexec\n" + ExpectedPrivateText());
}

TEST(Fontdump, LenIVChangesTheLeadingBytesOfLaterCharstrings) {
  struct Case {
    std::string line;
    int encrypted_with;
  };
  // encrypted_with is the lenIV the charstrings were encrypted with, and so the lenIV the dump
  // must use.
  const Case cases[] = {
      {"/lenIV 0 def\n", 0},
      {"/lenIV 2 def\n", 2},
      {"/lenIV -1 def\n", 4},  // a negative value is not taken
      {"/lenIV def\n", 4},
  };
  for (const Case& c : cases) {
    const auto result = Dump(Pfb(kCleartext, PrivatePart(c.line, c.encrypted_with)));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kCleartext + ExpectedPrivateText(c.line)) << c.line;
  }
}

TEST(Fontdump, CharstringTokenLayout) {
  struct Case {
    const char* what;
    CharstringCode code;
    std::string block;
  };
  // Each command, named or not, ends its line; a block that ends in a number has no line feed
  // before "\t}".
  const Case cases[] = {
      {"unnamed commands", CharstringCode{}.N(1).Raw(12).Raw(3).Raw(0).Raw(12).Raw(255).Raw(16),
       "\t1 UNKNOWN_12_3\n\tUNKNOWN_0\n\tUNKNOWN_12_255\n\tUNKNOWN_16\n\t}"},
      {"numbers only", CharstringCode{}.N(1).N(-2000).N(300), "\t1 -2000 300\t}"},
      {"number forms", CharstringCode{}.N(107).N(108).N(1131).N(1132).N(-1131).N(-1132).Op("div"),
       "\t107 108 1131 1132 -1131 -1132 div\n\t}"},
      {"escape commands", CharstringCode{}.N(0).N(1).N(2).N(3).Op("callothersubr").Op("pop").Op("dotsection"),
       "\t0 1 2 3 callothersubr\n\tpop\n\tdotsection\n\t}"},
      {"empty", CharstringCode{}, "\t}"},
  };
  for (const Case& c : cases) {
    // No RD definition is needed: the dump spots the " RD " text itself.
    const std::string private_part = "/Subrs 1 array\n" + Entry("dup 0", c.code, " NP\n") + "mark currentfile closefile\n";
    const auto result = Dump(Pfb(kCleartext, private_part));
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.out, kCleartext + "/Subrs 1 array\ndup 0 {\n" + c.block + " NP\nmark currentfile closefile\n")
        << c.what;
  }
}

TEST(Fontdump, SeveralEntriesOnOneSourceLine) {
  // The first entry has no line feed, so after its block ReadLine goes on through " NP dup 1" on
  // the same source line.
  const std::string private_part = "/Subrs 2 array\n" + Entry("dup 0", CharstringCode{}.Op("return"), " NP") +
                                   Entry(" dup 1", CharstringCode{}.N(5).Op("return"), " NP\n") +
                                   "mark currentfile closefile\n";
  const auto result = Dump(Pfb(kCleartext, private_part));
  EXPECT_EQ(result.out, kCleartext +
                            "/Subrs 2 array\ndup 0 {\n\treturn\n\t} NP dup 1 {\n\t5 return\n\t} NP\n"
                            "mark currentfile closefile\n");
}

TEST(Fontdump, StartCommandMinusBar) {
  const std::string encrypted = type1_testing::CharstringEncrypt(CharstringCode{}.Op("return").bytes);
  // " -| " starts a charstring just as " RD " does.
  const std::string private_part = "/Subrs 1 array\ndup 0 " + std::to_string(encrypted.size()) + " -| " + encrypted +
                                   " |\nmark currentfile closefile\n";
  EXPECT_EQ(Dump(Pfb(kCleartext, private_part)).out,
            kCleartext + "/Subrs 1 array\ndup 0 {\n\treturn\n\t} |\nmark currentfile closefile\n");
}

TEST(Fontdump, LongLinesComeOutUnchanged) {
  // At 600 bytes the line is longer than the 255-byte line buffer; ReadLine writes the pieces in
  // order, so the output is unchanged.
  const std::string long_line = "/Notice (" + std::string(600, 'x') + ") def\n";
  const auto result = Dump(Pfb(long_line + kCleartext, long_line + PrivatePart()));
  EXPECT_EQ(result.out, long_line + kCleartext + long_line + ExpectedPrivateText());
}

TEST(Fontdump, StopsAfterTheClosingLine) {
  // Nothing after the closing line is read or written.
  const std::string private_part = "/X 1 def\nmark currentfile closefile\nthis is not read\n";
  EXPECT_EQ(Dump(Pfb(kCleartext, private_part)).out, kCleartext + "/X 1 def\nmark currentfile closefile\n");
}

TEST(Fontdump, EarlyEndsAreNotErrors) {
  const std::string whole = Pfb(kCleartext, PrivatePart());
  const std::string glyph_start = "/A {\n";
  struct Case {
    const char* what;
    std::string input;
    std::string out;
  };
  // Cut inside the glyph's charstring: its block is closed and the output ends.
  const std::string private_part = PrivatePart();
  const size_t glyph_at = private_part.find("/A ");
  // Position just after the glyph's " RD ", where its encrypted code begins.
  const size_t code_at = private_part.find(" RD ", glyph_at) + 4;
  const std::string encrypted = type1_testing::EexecEncrypt(private_part);
  const std::string cut_in_glyph =
      PfbSegment(1, kCleartext) + PfbSegment(2, encrypted.substr(0, 4 + code_at + 4 + 3));  // lenIV bytes, 20 556
  // The expected output up to where the glyph's block opens.
  const std::string expected_before_glyph = ExpectedPrivateText().substr(0, ExpectedPrivateText().find(glyph_start));
  // In the segment header case, the three bytes are the marker, the type and one length byte, so
  // the length read fails. Input not starting with the PFB marker is read as a PFA with no mark
  // and copied as it is. A line of only " RD " is empty once cut, which ends the dump.
  const Case cases[] = {
      {"empty input", "", ""},
      {"cleartext only", PfbSegment(1, kCleartext), kCleartext},
      {"cut inside the glyph", cut_in_glyph, kCleartext + expected_before_glyph + glyph_start + "\t20 556\t}"},
      {"cut inside a segment header", whole.substr(0, 3), ""},
      {"end segment first", PfbEnd() + whole, ""},
      {"plain text", "hello\nworld", "hello\nworld"},
      {"a line of only the start command", Pfb(kCleartext, "/A 5\n RD \x01\x02\x03\x04\x05 ND\n"),
       kCleartext + "/A 5\n"},
  };
  for (const Case& c : cases) {
    const auto result = Dump(c.input);
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
  }
}

TEST(Fontdump, EmptySegmentsAreSkipped) {
  // The next byte after each empty segment is taken as the following header's marker.
  const std::string input = PfbSegment(1, "") + PfbSegment(1, kCleartext) + PfbSegment(2, "") +
                            PfbSegment(2, type1_testing::EexecEncrypt(PrivatePart())) + PfbEnd();
  const auto result = Dump(input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCleartext + ExpectedPrivateText());
}

TEST(Fontdump, BadSegmentTypeIsAnError) {
  // The last input is a lone marker: reading its type hits the end and matches none of the known
  // types.
  for (const std::string& input : {PfbSegment(1, "abc\n") + PfbSegment(5, "x"), std::string("\x80\x00", 2),
                                   std::string("\x80", 1)}) {
    const auto result = Dump(input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "error: is this really a PFB file?\n");
  }
  // Lines read before the bad header are already written.
  EXPECT_EQ(Dump(PfbSegment(1, "abc\n") + PfbSegment(5, "x")).out, "abc\n");
}

}  // namespace
