// Mapping the file avoids copying a large model out of the page cache and touching a
// fresh buffer page by page; an empty file, or one the kernel won't map, is read instead.
// Only regular files are read: a FIFO would hang the reader and a device could feed it
// without end, so either fails just as a missing file does.
#include "model/text_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace zelbar_model {

TextFile::~TextFile() {
  if (mapped_) munmap(const_cast<char*>(data_), size_);
  std::free(buffer_);
}

bool TextFile::open(const char* path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer before the type can be seen.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // Checked on the descriptor, so the file can't be swapped between check and read. A
  // file larger than the address space (32-bit targets) can't be held either way.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uintmax_t>(info.st_size) > SIZE_MAX ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return false;
  }
  if (info.st_size > 0) {
    void* map = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      close(fd);
      data_ = static_cast<const char*>(map);
      size_ = static_cast<size_t>(info.st_size);
      mapped_ = true;
      madvise(map, size_, MADV_SEQUENTIAL);
      return true;
    }
  }
  size_t capacity = 65536, used = 0;
  buffer_ = static_cast<char*>(std::malloc(capacity));
  for (;;) {
    if (!buffer_) break;
    if (used == capacity) {
      if (capacity > SIZE_MAX / 2) break;
      char* grown = static_cast<char*>(std::realloc(buffer_, capacity * 2));
      if (!grown) break;
      buffer_ = grown;
      capacity *= 2;
    }
    ssize_t got = read(fd, buffer_ + used, capacity - used);
    if (got < 0) break;
    if (got == 0) {
      close(fd);
      data_ = buffer_;
      size_ = used;
      return true;
    }
    used += static_cast<size_t>(got);
  }
  close(fd);
  return false;
}

}  // namespace zelbar_model
