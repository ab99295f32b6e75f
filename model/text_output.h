// The writer's output stream: text gathered in one large buffer and handed to a stdio
// stream in large blocks, with numbers formatted by number_writer rather than printf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zelbar_model {

class TextOutput {
 public:
  // Bytes gathered before they go to the stream; reserve() takes at most this many.
  static constexpr size_t kCapacity = size_t(1) << 18;

  // Writes into `file`, which stays the caller's: flush() before closing it. Allocates
  // the buffer (kCapacity bytes); std::bad_alloc when that fails.
  explicit TextOutput(FILE* file);
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Returns room for `size` (at most kCapacity) more bytes at the end of the buffer,
  // handing the buffer to the stream first when it lacks them. The caller writes there
  // and passes the end of what it wrote to commit().
  char* reserve(size_t size) {
    if (static_cast<size_t>(end_ - cursor_) < size) drain();
    return cursor_;
  }
  void commit(char* end) { cursor_ = end; }

  // Appends `size` bytes of `text`, of any length.
  void write(const char* text, size_t size);
  // Appends a NUL-terminated string.
  void write(const char* text) { write(text, std::strlen(text)); }
  // Appends `value` as "%u" writes it.
  void writeUnsigned(uint32_t value);

  // Hands every gathered byte to the stream with fwrite; a failed write shows in
  // ferror(file), as one from fprintf would.
  void flush() { drain(); }

 private:
  void drain();

  FILE* file_;
  std::unique_ptr<char[]> buffer_;
  char* cursor_;
  char* end_;
};

}  // namespace zelbar_model
