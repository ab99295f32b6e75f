// Owned strings are plain malloc'd C strings so that the records stay plain C-style
// data that glmFreeModel releases with free.
#include "model/model_strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string messageName(const std::string& name) {
  if (name.size() <= kMessageNameBytes) return name;
  return name.substr(0, kMessageNameBytes) + "\xE2\x80\xA6";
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
