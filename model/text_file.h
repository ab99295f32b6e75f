// A whole regular text file read into memory.
#pragma once

#include <cstddef>

namespace zelbar_model {

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Reads the whole file into a buffer this object owns; false when it can't be opened
  // or read, is not a regular file (a FIFO, a device, a directory), or changes size
  // while it is read (it then holds nothing).
  bool open(const char* path);

  // The file's bytes, [begin(), end()); nothing may be read at end().
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }

 private:
  const char* data_ = "";
  size_t size_ = 0;
  char* buffer_ = nullptr;
};

}  // namespace zelbar_model
