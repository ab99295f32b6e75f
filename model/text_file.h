// A whole regular text file made readable in memory: mapped from the page cache when
// it can be, read into a buffer otherwise.
#pragma once

#include <cstddef>

namespace zelbar_model {

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Makes the file's bytes available; false when it can't be opened or read, or is not
  // a regular file (a FIFO, a device, a directory).
  bool open(const char* path);

  // The file's bytes, [begin(), end()); nothing may be read at end().
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }

 private:
  const char* data_ = "";
  size_t size_ = 0;
  bool mapped_ = false;
  char* buffer_ = nullptr;
};

}  // namespace zelbar_model
