// Small helpers shared by the model library's files: owned C strings and messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelbar_model {

// New NUL-terminated copy (release with free) of [begin, end); null when out of memory.
char* copyString(const char* begin, const char* end);

// New copy (release with free) of a NUL-terminated string.
char* copyString(const char* text);

// Longest name, in bytes, that a message echoes whole.
constexpr size_t kMessageNameBytes = 80;

// The name as a message shows it (glmMessageName in model.h says how): escaped, and
// shortened in the middle to at most `limit` bytes (SIZE_MAX: escaped only).
std::string messageName(std::string_view name, size_t limit = kMessageNameBytes);

// Prints one line on the standard output and flushes it.
void printLine(const std::string& line);

// Prints one line on the error stream and flushes it.
void printErrorLine(const std::string& line);

// Prints "FUNCTION() failed: out of memory." on the error stream: geometry and welding
// say so and leave the model as it was.
void printOutOfMemory(const char* function);

}  // namespace zelbar_model
