/*
 * Tests the shared tool helpers: the word read out of a revision text, the clamping of the
 * block-length option, and the messages and status 1 thrown when a file cannot be opened. Warnings
 * and errors are captured from an in-memory error stream and compared as exact text.
 */
#include "type1/tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Type1RevisionWord, ReadsTheWordBehindTheKeyword) {
  struct Case {
    const char* text;
    const char* word;
  };
  const Case cases[] = {
      {"$Revision: 1.2 $", "1.2"},
      {"$Revision: 1.1 $", "1.1"},
      {"$Revision: 12345678901234567890123 $", "1234567890123456789"},  // at most 19 characters
      {"$Revision:$", "$"},  // the pattern's blank matches no blank at all
      {"Revision: 1.2", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    char word[type1::kRevisionWordSize];
    type1::ReadRevisionWord(c.text, word);
    EXPECT_STREQ(word, c.word) << c.text;
  }
}

TEST(Type1BlockLengthOption, ClampsWithAWarning) {
  struct Case {
    const char* text;
    int32_t length;
    const char* warning;
  };
  const char* kMin = "warning: using minimum block length of 250\n";
  const char* kMax = "warning: using maximum block length of 131066\n";
  // Each case gives the expected length and the exact warning text, which is empty when the value
  // already lies within 250 to 131066.
  const Case cases[] = {
      {"100", 250, kMin},        {"249", 250, kMin},          {"250", 250, ""},
      {"600", 600, ""},          {"131066", 131066, ""},      {"131067", 131066, kMax},
      {"abc", 250, kMin},        {"", 250, kMin},             {"-5", 250, kMin},
      {"99999999999999999999", 131066, kMax},                 {"-99999999999999999999", 250, kMin},
      {"300x", 300, ""},
  };
  for (const Case& c : cases) {
    char* data = nullptr;
    size_t size = 0;
    FILE* err = open_memstream(&data, &size);
    EXPECT_EQ(type1::BlockLengthOption(c.text, err), c.length) << c.text;
    std::fclose(err);
    EXPECT_EQ(std::string(data, size), c.warning) << c.text;
    std::free(data);
  }
}

TEST(Type1ToolStreams, OpenFailuresNameTheFileAndEndWithStatusOne) {
  char* data = nullptr;
  size_t size = 0;
  FILE* err = open_memstream(&data, &size);
  // Each open must throw Type1Exit; reaching the next line means the open succeeded and the test
  // fails.
  try {
    type1::OpenInput("/nonexistent/in.pfb", "rb", err);
    ADD_FAILURE() << "opened a missing file";
  } catch (const type1::Type1Exit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  try {
    type1::OpenOutput("/nonexistent/out.pfb", err);
    ADD_FAILURE() << "opened an output in a missing directory";
  } catch (const type1::Type1Exit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  std::fclose(err);
  // Both messages reach the same stream in call order, and each names the file that could not be
  // opened.
  EXPECT_EQ(std::string(data, size),
            "error: cannot open /nonexistent/in.pfb for reading\n"
            "error: cannot open /nonexistent/out.pfb for writing\n");
  std::free(data);
}

}  // namespace
