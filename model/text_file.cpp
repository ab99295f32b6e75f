// Mapping the file avoids copying a large model out of the page cache and touching a
// fresh buffer page by page; pipes and other unmappable files are read instead.
#include "model/text_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zelbar_model {

TextFile::~TextFile() {
  if (mapped_) munmap(const_cast<char*>(data_), size_);
  std::free(buffer_);
}

bool TextFile::open(const char* path) {
  int fd = ::open(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return false;
  }
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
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
