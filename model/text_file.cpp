// The file is read, not mapped: a mapped file that another program cuts short while it
// is read ends the process with SIGBUS at the first page past its new end, where a
// read simply comes back short. The kernel's copy out of the page cache costs no
// instructions of ours. A file whose size is known is read at exactly that size and
// fails when it turns out shorter or longer, so a file rewritten under the reader gives
// the usual read error instead of a model of half of each. Only regular files are read:
// a FIFO would hang the reader and a device could feed it without end, so either fails
// just as a missing file does.
#include "model/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "model/machine.h"

namespace zelbar_model {

namespace {

// Reads into [into, into + room) until it is full or the file ends; the bytes read, or
// -1 on an error.
ssize_t readFully(int fd, char* into, size_t room) {
  size_t used = 0;
  while (used < room) {
    ssize_t got = read(fd, into + used, room - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(used);
}

}  // namespace

TextFile::~TextFile() { std::free(buffer_); }

int TextFile::openRegular(const char* path, size_t* size) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer before the type can be seen.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  // Checked on the descriptor, so the file can't be swapped between check and read. A
  // file larger than the address space (32-bit targets) can't be held either way.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uintmax_t>(info.st_size) >= SIZE_MAX ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  *size = static_cast<size_t>(info.st_size);
  return fd;
}

bool TextFile::open(const char* path) {
  size_t expected = 0;
  int fd = openRegular(path, &expected);
  if (fd < 0) return false;
  bool whole = false;
  if (expected > 0) {
#if defined(POSIX_FADV_SEQUENTIAL)
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    // One byte more than the size, to see that the file ends there.
    buffer_ = static_cast<char*>(std::malloc(expected + 1));
    if (buffer_) {
      if (expected >= (size_t(4) << 20)) adviseHugePages(buffer_, expected + 1);
      ssize_t got = readFully(fd, buffer_, expected + 1);
      whole = got == static_cast<ssize_t>(expected);
      size_ = expected;
    }
  } else {
    // No size to go by (an empty file, or one that the system makes up as it is read):
    // read until it ends.
    size_t capacity = 65536;
    buffer_ = static_cast<char*>(std::malloc(capacity));
    while (buffer_) {
      ssize_t got = readFully(fd, buffer_ + size_, capacity - size_);
      if (got < 0) break;
      size_ += static_cast<size_t>(got);
      if (size_ < capacity) {
        whole = true;
        break;
      }
      if (capacity > SIZE_MAX / 2) break;
      char* grown = static_cast<char*>(std::realloc(buffer_, capacity * 2));
      if (!grown) break;
      buffer_ = grown;
      capacity *= 2;
    }
  }
  close(fd);
  if (!whole) {
    std::free(buffer_);
    buffer_ = nullptr;
    size_ = 0;
    return false;
  }
  data_ = buffer_;
  return true;
}

}  // namespace zelbar_model
