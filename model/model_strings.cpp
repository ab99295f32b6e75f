// Owned strings are plain malloc'd C strings so that the records stay plain C-style
// data that glmFreeModel releases with free.
#include "model/model_strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model.h"

namespace zelbar_model {

char* copyString(const char* begin, const char* end) {
  size_t length = static_cast<size_t>(end - begin);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, begin, length);
  copy[length] = '\0';
  return copy;
}

char* copyString(const char* text) { return copyString(text, text + std::strlen(text)); }

namespace {

// Bytes in the UTF-8 character that starts at s[i], or 0 when none starts there: a
// stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF,
// a cut-off sequence, or a C1 control (U+0080 to U+009F), which some terminals obey
// as they obey ESC.
size_t utf8Character(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    if (c == 0xC2) low = 0xA0;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() - i < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(s[i + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// The escaped form of a stretch of a name, and where each character or escape
// begins in it.
struct Escaped {
  std::string text;
  std::vector<size_t> starts;  // ascending, text.size() last
};

Escaped escape(std::string_view name) {
  static const char kHex[] = "0123456789abcdef";
  Escaped e;
  for (size_t i = 0; i < name.size();) {
    e.starts.push_back(e.text.size());
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '\\') {
      e.text += "\\\\";
      ++i;
    } else if (c >= 0x20 && c < 0x7F) {
      e.text += static_cast<char>(c);
      ++i;
    } else if (size_t length = c >= 0x80 ? utf8Character(name, i) : 0) {
      e.text.append(name.data() + i, length);
      i += length;
    } else {
      e.text += "\\x";
      e.text += kHex[c >> 4];
      e.text += kHex[c & 15];
      ++i;
    }
  }
  e.starts.push_back(e.text.size());
  return e;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// A name comes from a file or the environment and may hold anything. Every byte that
// could move the cursor, recolour or retitle a terminal, or end a C string early is
// shown as \xHH, and a backslash as "\\", so the escapes can't be faked. A long name
// keeps its start and its last path component (the file a reader looks for) and loses
// its middle; the cut falls between whole characters and whole escapes. Only the two
// ends are escaped, so a name of megabytes costs no more than a short one; each end
// starts or stops before a byte that begins a character, so it escapes exactly as
// that part of the whole name would.
std::string messageName(std::string_view name, size_t limit) {
  if (name.size() <= limit) {
    Escaped whole = escape(name);
    if (whole.text.size() <= limit) return whole.text;
  }
  size_t headEnd = std::min(name.size(), limit);
  while (headEnd > 0 && headEnd < name.size() && isContinuation(name[headEnd])) --headEnd;
  size_t slash = name.rfind('/');
  bool keepFileName = slash != std::string_view::npos && slash > 0 && name.size() - slash <= limit;
  size_t tailBegin = keepFileName ? slash : name.size() - std::min(name.size(), limit);
  while (tailBegin < name.size() && isContinuation(name[tailBegin])) ++tailBegin;
  Escaped head = escape(name.substr(0, headEnd));
  Escaped tail = escape(name.substr(tailBegin));
  size_t tailStart = 0;
  if (!(keepFileName && tail.text.size() <= limit / 4 * 3) && tail.text.size() > limit / 2) {
    tailStart = *std::lower_bound(tail.starts.begin(), tail.starts.end(), tail.text.size() - limit / 2);
  }
  size_t headBudget = limit - (tail.text.size() - tailStart);
  size_t headStop = *(std::upper_bound(head.starts.begin(), head.starts.end(), headBudget) - 1);
  return head.text.substr(0, headStop) + "\xE2\x80\xA6" + tail.text.substr(tailStart);
}

void printLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void printErrorLine(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void printOutOfMemory(const char* function) {
  printErrorLine(std::string(function) + "() failed: out of memory.");
}

}  // namespace zelbar_model

std::string glmMessageName(std::string_view name) { return zelbar_model::messageName(name); }
