// The parts of the scanner off the hot path: line remainders, line numbers for
// messages, and the word rule of names.
#include "model/text_scanner.h"

namespace zelbar_model {

void TextScanner::restOfLine(const char** begin, const char** end) {
  const char* start = cursor_;
  const void* nl = std::memchr(cursor_, '\n', static_cast<size_t>(end_ - cursor_));
  const char* stop = nl ? static_cast<const char*>(nl) : end_;
  // Without a line feed the cursor stops at end_, because stop + 1 would lie beyond the text.
  cursor_ = nl ? stop + 1 : end_;
  // The stop > start test keeps an empty remainder from reading the byte before it. One '\r' goes
  // at most, also when the text ends without a line feed.
  if (stop > start && stop[-1] == '\r') --stop;
  *begin = start;
  *end = stop;
}

unsigned lineFeedsIn(const char* p, const char* end) {
  unsigned feeds = 0;
  while (p < end) {
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!nl) break;
    ++feeds;
    p = static_cast<const char*>(nl) + 1;
  }
  return feeds;
}

// The byte at `at` is not counted, so a line feed's own position belongs to the line it ends.
unsigned TextScanner::lineOf(const char* at) const { return 1 + lineFeedsIn(begin_, at); }

namespace {

inline bool separatesWords(char c) { return c != '\r' && isBlank(c); }

}  // namespace

std::string lastOfTwoWords(const char* begin, const char* end) {
  std::string words[2];
  int found = 0;
  const char* p = begin;
  // Stops after two words: "a b c" gives "b", and "c" is never looked at.
  while (found < 2) {
    while (p < end && separatesWords(*p)) ++p;
    if (p >= end) break;
    const char* start = p;
    while (p < end && !separatesWords(*p)) ++p;
    words[found++].assign(start, p);
  }
  return found == 0 ? std::string() : words[found - 1];
}

}  // namespace zelbar_model
