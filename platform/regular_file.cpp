// Opening data files for reading: the file type is checked on the opened descriptor,
// so nothing can swap the file between the check and the read.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int openRegularFile(const char* path) {
  if (!path) return -1;
  // Without O_NONBLOCK, opening a FIFO waits for a writer before the type can be seen.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool readRegularFile(const char* path, std::vector<unsigned char>& bytes, std::size_t maxBytes) {
  bytes.clear();
  int fd = openRegularFile(path);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) <= maxBytes;
  if (ok) bytes.reserve(static_cast<std::size_t>(info.st_size));
  unsigned char block[65536];
  while (ok) {
    ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || static_cast<std::size_t>(got) > maxBytes - bytes.size()) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}
