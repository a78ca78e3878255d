// Watches a byte stream for the eexec mark "currentfile eexec" plus its line feed.
#pragma once

#include <cstdint>

namespace type1 {

inline constexpr char kEexecMark[] = "currentfile eexec\n";
inline constexpr int32_t kEexecMarkLength = 18;

struct MarkMatcher {
  int32_t position = 0;
};

// Feeds one byte; returns whether the whole mark has been seen (it stays seen).
bool FeedMark(MarkMatcher& matcher, uint8_t byte);
bool MarkComplete(const MarkMatcher& matcher);

}  // namespace type1
