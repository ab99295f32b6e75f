// A cursor over a whole text file held in memory, split into whitespace-separated
// tokens and lines the way the OBJ and MTL readers read them.
#pragma once

#include <cstddef>
#include <string>

namespace zelbar_model {

// Reads the whole file into a new buffer (release with free) that ends with a NUL
// after its `*size` bytes; returns null when the file can't be opened or read.
char* loadTextFile(const char* path, size_t* size);

class TextScanner {
 public:
  // Scans [begin, end); *end must be readable (the loader puts a NUL there).
  TextScanner(const char* begin, const char* end);

  // Moves to the start of the text again.
  void rewind();

  // Skips whitespace (line ends included) and returns the next token in [*token,
  // *tokenEnd); false at the end of the text.
  bool nextToken(const char** token, const char** tokenEnd);

  // True when, after whitespace and line ends, the next token begins like an integer
  // (a digit, or a sign and a digit); nothing is consumed.
  bool integerNext();

  // Moves past the end of the current line.
  void skipLine();

  // Returns the rest of the current line, without its line end (a carriage return
  // before the line feed is part of the line end) and moves past the line.
  void restOfLine(const char** begin, const char** end);

  // The current position.
  const char* position() const { return cursor_; }

  // 1-based line number of a position in the text.
  unsigned lineOf(const char* at) const;

 private:
  const char* begin_;
  const char* end_;
  const char* cursor_;
};

// True for the characters isspace accepts in the C locale.
inline bool isBlank(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits a line remainder into at most two words and returns the last of them (the
// rule for material library, material use and new-material names); empty when there
// is no word.
std::string lastOfTwoWords(const char* begin, const char* end);

}  // namespace zelbar_model
