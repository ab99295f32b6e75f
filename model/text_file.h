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

  // Opens a regular file for reading (not a FIFO, a device or a directory) and gives
  // its size; the descriptor, or -1 when it can't be opened or is of another kind. The
  // caller closes it.
  static int openRegular(const char* path, size_t* size);

  // The file's bytes, [begin(), end()); nothing may be read at end().
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }

 private:
  const char* data_ = "";
  size_t size_ = 0;
  char* buffer_ = nullptr;
};

}  // namespace zelbar_model
