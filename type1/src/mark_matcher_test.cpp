#include "type1/mark_matcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds text and reports the offset after which the mark was complete, or -1.
int CompleteAfter(const std::string& text) {
  type1::MarkMatcher matcher;
  for (size_t i = 0; i < text.size(); ++i)
    if (type1::FeedMark(matcher, static_cast<uint8_t>(text[i]))) return static_cast<int>(i + 1);
  return -1;
}

TEST(Type1MarkMatcher, FindsTheMarkAndItsLineFeed) {
  struct Case {
    std::string text;
    int complete_after;
  };
  const Case cases[] = {
      {"currentfile eexec\n", 18},
      {"end\ncurrentfile eexec\nABCD", 22},
      {"def currentfile eexec\n", 22},       // need not start a line
      {"currentfile eexec\r\n", -1},         // a carriage return before the line feed
      {"currentfile eexec \n", -1},          // anything else behind eexec
      {"currentfile eexec", -1},             // no line feed yet
      {"currentfile  eexec\n", -1},
      {"xcurrentfile eexec\n", 19},
      {"currentfile currentfile eexec\n", -1},  // a mismatch does not test the byte again
      {"currentfile\ncurrentfile eexec\n", 30},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteAfter(c.text), c.complete_after) << c.text;
}

TEST(Type1MarkMatcher, StaysCompleteOnceSeen) {
  type1::MarkMatcher matcher;
  for (char c : std::string("currentfile eexec\n")) type1::FeedMark(matcher, static_cast<uint8_t>(c));
  ASSERT_TRUE(type1::MarkComplete(matcher));
  for (int b = 0; b < 256; ++b) EXPECT_TRUE(type1::FeedMark(matcher, static_cast<uint8_t>(b)));
  EXPECT_TRUE(type1::MarkComplete(matcher));
}

}  // namespace
