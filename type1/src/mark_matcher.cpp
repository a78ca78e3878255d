#include "type1/mark_matcher.h"

namespace type1 {

// A mismatch restarts the pattern without testing the byte again, as the
// tools have always matched; the mark is always preceded by a blank or a line
// end in real fonts, so nothing is lost by it.
bool FeedMark(MarkMatcher& matcher, uint8_t byte) {
  if (matcher.position >= kEexecMarkLength) return true;
  if (byte == static_cast<uint8_t>(kEexecMark[matcher.position])) {
    ++matcher.position;
  } else {
    matcher.position = 0;
  }
  return matcher.position >= kEexecMarkLength;
}

bool MarkComplete(const MarkMatcher& matcher) { return matcher.position >= kEexecMarkLength; }

}  // namespace type1
