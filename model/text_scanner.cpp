// The readers work on the whole file in memory: one read, then both passes walk the
// buffer, which is far cheaper than two rounds of stdio token reads.
#include "model/text_scanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zelbar_model {

char* loadTextFile(const char* path, size_t* size) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  size_t capacity = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 4096;
  char* buffer = static_cast<char*>(std::malloc(capacity + 1));
  if (!buffer) {
    close(fd);
    return nullptr;
  }
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      // A file that grew, or one whose size stat doesn't know (a pipe).
      size_t bigger = capacity * 2;
      char* grown = static_cast<char*>(std::realloc(buffer, bigger + 1));
      if (!grown) {
        std::free(buffer);
        close(fd);
        return nullptr;
      }
      buffer = grown;
      capacity = bigger;
    }
    ssize_t got = read(fd, buffer + used, capacity - used);
    if (got < 0) {
      std::free(buffer);
      close(fd);
      return nullptr;
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  close(fd);
  buffer[used] = '\0';
  *size = used;
  return buffer;
}

TextScanner::TextScanner(const char* begin, const char* end)
    : begin_(begin), end_(end), cursor_(begin) {}

void TextScanner::rewind() { cursor_ = begin_; }

bool TextScanner::nextToken(const char** token, const char** tokenEnd) {
  const char* p = cursor_;
  while (p < end_ && isBlank(*p)) ++p;
  if (p >= end_) {
    cursor_ = p;
    return false;
  }
  const char* start = p;
  while (p < end_ && !isBlank(*p)) ++p;
  *token = start;
  *tokenEnd = p;
  cursor_ = p;
  return true;
}

bool TextScanner::integerNext() {
  const char* p = cursor_;
  while (p < end_ && isBlank(*p)) ++p;
  cursor_ = p;
  if (p >= end_) return false;
  char c = *p;
  if (c == '+' || c == '-') {
    if (p + 1 >= end_) return false;
    c = p[1];
  }
  return static_cast<unsigned char>(c - '0') < 10;
}

void TextScanner::skipLine() {
  const void* nl = std::memchr(cursor_, '\n', static_cast<size_t>(end_ - cursor_));
  cursor_ = nl ? static_cast<const char*>(nl) + 1 : end_;
}

void TextScanner::restOfLine(const char** begin, const char** end) {
  const char* start = cursor_;
  const void* nl = std::memchr(cursor_, '\n', static_cast<size_t>(end_ - cursor_));
  const char* stop = nl ? static_cast<const char*>(nl) : end_;
  cursor_ = nl ? stop + 1 : end_;
  if (stop > start && stop[-1] == '\r') --stop;
  *begin = start;
  *end = stop;
}

unsigned TextScanner::lineOf(const char* at) const {
  unsigned line = 1;
  const char* p = begin_;
  while (p < at) {
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(at - p));
    if (!nl) break;
    ++line;
    p = static_cast<const char*>(nl) + 1;
  }
  return line;
}

std::string lastOfTwoWords(const char* begin, const char* end) {
  std::string words[2];
  int found = 0;
  const char* p = begin;
  while (found < 2) {
    while (p < end && isBlank(*p)) ++p;
    if (p >= end) break;
    const char* start = p;
    while (p < end && !isBlank(*p)) ++p;
    words[found++].assign(start, p);
  }
  return found == 0 ? std::string() : words[found - 1];
}

}  // namespace zelbar_model
