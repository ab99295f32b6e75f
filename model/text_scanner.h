// A cursor over a whole text held in memory, split into whitespace-separated tokens
// and lines the way the OBJ and MTL readers read them. The hot operations are inline:
// the readers call them for every token of a large file.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "model/machine.h"

namespace zelbar_model {

// The characters isspace accepts in the C locale.
struct BlankTable {
  bool blank[256];
  constexpr BlankTable() : blank() {
    blank[static_cast<unsigned char>(' ')] = blank[static_cast<unsigned char>('\t')] = true;
    blank[static_cast<unsigned char>('\n')] = blank[static_cast<unsigned char>('\r')] = true;
    blank[static_cast<unsigned char>('\v')] = blank[static_cast<unsigned char>('\f')] = true;
  }
};
inline constexpr BlankTable kBlanks{};

inline bool isBlank(char c) { return kBlanks.blank[static_cast<unsigned char>(c)]; }

// The face word rule: a vertex word of a face ends at a blank (isBlank: the space and
// '\t' to '\r', the line feed among them) or at the end of the text, and nowhere else.
// "3#c", "3/" and "1/2\x85" are single words, which a face form must match whole or
// the face fails. Every place that finds where a face's words end must agree:
// - PlainLineCounter (plain_line_counter.cpp): its blank masks, built by vector compares;
// - countStretch's face case (stretch_count.cpp), which counts the words;
// - quickCorner (quick_face.h): the byte after a quick word;
// - fillFace (quick_face.h): the blanks at the end of a face before its comment or line end;
// - fillFaceCarefully (careful_face.cpp): the byte after each word, and the word a
//   message shows (TextScanner::tokenEndFrom);
// - faceFormAt (stretch.h): the second slash looked for within the first word.
// The table of tests/model/face_word_test.cpp runs every one of them.
inline bool endsVertexWord(char c) { return isBlank(c); }

// True when [p, end) begins like an integer: a digit, or a sign and a digit.
inline bool integerStart(const char* p, const char* end) {
  if (p >= end) return false;
  char c = *p;
  if (c == '+' || c == '-') {
    if (p + 1 >= end) return false;
    c = p[1];
  }
  return static_cast<unsigned char>(c - '0') < 10;
}

// The first line feed in [p, end), or end. Lines are short, so this scans sixteen
// bytes at a time inline where SSE2 is there rather than calling memchr per line.
inline const char* lineEndFrom(const char* p, const char* end) {
#if defined(ZELBAR_SSE2)
  while (end - p >= 16) {
    unsigned feeds = lineFeedBits16(p);
    if (feeds) return p + lowestBit(feeds);
    p += 16;
  }
#endif
  const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
  return nl ? static_cast<const char*>(nl) : end;
}

// The line feeds in [p, end).
unsigned lineFeedsIn(const char* p, const char* end);

class TextScanner {
 public:
  // Scans [begin, end); nothing at end is read.
  TextScanner(const char* begin, const char* end) : begin_(begin), end_(end), cursor_(begin) {}

  // Moves to the start of the text again.
  void rewind() { cursor_ = begin_; }

  // Skips whitespace and line ends; false when the text ends first.
  bool skipBlanks() {
    while (cursor_ < end_ && isBlank(*cursor_)) ++cursor_;
    return cursor_ < end_;
  }

  // Skips whitespace (line ends included) and returns the next token in [*token,
  // *tokenEnd); false at the end of the text.
  bool nextToken(const char** token, const char** tokenEnd) {
    if (!skipBlanks()) return false;
    const char* p = cursor_;
    *token = p;
    while (p < end_ && !isBlank(*p)) ++p;
    *tokenEnd = p;
    cursor_ = p;
    return true;
  }

  // Skips whitespace up to the end of the current line and returns the next token on
  // that line; false when the line or the text ends first (the cursor is then at the
  // line feed or the end).
  bool nextTokenOnLine(const char** token, const char** tokenEnd) {
    while (cursor_ < end_ && *cursor_ != '\n' && isBlank(*cursor_)) ++cursor_;
    if (cursor_ >= end_ || *cursor_ == '\n') return false;
    return nextToken(token, tokenEnd);
  }

  // nextToken for keywords, which are mostly one or two characters long: the same
  // token, found with a check per character instead of a loop.
  bool nextKeyword(const char** token, const char** tokenEnd) {
    if (!skipBlanks()) return false;
    const char* p = cursor_;
    *token = p;
    if (p + 1 < end_ && isBlank(p[1])) {
      p += 1;
    } else if (p + 2 < end_ && isBlank(p[2])) {
      p += isBlank(p[1]) ? 1 : 2;
    } else {
      p = tokenEndFrom(p);
    }
    *tokenEnd = p;
    cursor_ = p;
    return true;
  }

  // True when, after whitespace and line ends, the next token begins like an integer;
  // the cursor is left at that token.
  bool integerNext() {
    skipBlanks();
    return integerStart(cursor_, end_);
  }

  // Moves past the end of the current line. After a line's numbers the cursor is
  // mostly at its line end already.
  void skipLine() {
    if (cursor_ < end_ && *cursor_ == '\n') {
      ++cursor_;
      return;
    }
    cursor_ = lineEndFrom(cursor_, end_);
    if (cursor_ < end_) ++cursor_;
  }

  // Returns the rest of the current line without its line end (a carriage return
  // before the line feed belongs to the line end) and moves past the line.
  void restOfLine(const char** begin, const char** end);

  // The end of the token that starts at p.
  const char* tokenEndFrom(const char* p) const {
    while (p < end_ && !isBlank(*p)) ++p;
    return p;
  }

  const char* begin() const { return begin_; }
  const char* position() const { return cursor_; }
  void setPosition(const char* p) { cursor_ = p; }
  const char* end() const { return end_; }

  // 1-based line number of a position in the text.
  unsigned lineOf(const char* at) const;

 private:
  const char* begin_;
  const char* end_;
  const char* cursor_;
};

// Splits a line remainder into at most two words and returns the last of them (the
// rule for material library, material use and new-material names); empty when there
// is no word. A carriage return inside the remainder is part of a word: only one
// right before the line feed belongs to the line end, and restOfLine drops that.
std::string lastOfTwoWords(const char* begin, const char* end);

}  // namespace zelbar_model
