// Writing beside the destination and renaming keeps the old file whole until the new
// one is complete: the rename is the single step that changes what the name holds.
// Where the file system can swap two names (renameat2's RENAME_EXCHANGE), the old file
// is kept under the temporary name until every output of the run is in place, so that
// a library written next to a model can be taken back when the model's own rename
// fails.
#include "tools/objtool/replacing_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace objtool {

namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// /dev/stdout, /dev/fd/N and /proc/PID/fd/N stand for open descriptors: the name's
// folder, links followed, lies under /proc, where nothing can be created.
bool namesDescriptor(const std::string& path) {
  char* real = realpath(folderOf(path).c_str(), nullptr);
  if (!real) return false;
  std::string folder = real;
  std::free(real);
  return folder == "/proc" || folder.compare(0, 6, "/proc/") == 0;
}

// The target of a symbolic link, relative to the link's own folder when it is relative.
bool followLink(std::string* path) {
  std::string target(PATH_MAX, '\0');
  ssize_t length = readlink(path->c_str(), &target[0], target.size());
  if (length < 0) return false;
  if (static_cast<size_t>(length) == target.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.resize(static_cast<size_t>(length));
  *path = target[0] == '/' ? target : folderOf(*path) + "/" + target;
  return true;
}

// A descriptor of 0 to 2 (one of them was closed) moved above them: the file must not
// receive what anything writes to a standard stream. -1 when it can't be moved.
int aboveStandardStreams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  int why = errno;
  close(fd);
  errno = why;
  return moved;
}

// fopen(path, "w") on a descriptor above the standard streams.
std::FILE* openForWriting(const std::string& path) {
  int fd = aboveStandardStreams(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, "w");
  if (!stream) {
    int why = errno;
    close(fd);
    errno = why;
  }
  return stream;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  if (stream_) std::fclose(stream_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool ReplacingFile::open(const std::string& path) {
  std::string current = path;
  for (int links = 0;; ++links) {
    if (namesDescriptor(current)) {
      direct_ = true;
      break;
    }
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return false;
      break;  // a new file (a dangling link makes its target)
    }
    if (!S_ISLNK(info.st_mode)) {
      existed_ = true;
      direct_ = !S_ISREG(info.st_mode);
      break;
    }
    if (links == 40) {
      errno = ELOOP;
      return false;
    }
    if (!followLink(&current)) return false;
  }
  if (direct_) {
    stream_ = openForWriting(path);
    return stream_ != nullptr;
  }
  // A file its owner made read-only stays protected, as it was from opening it.
  if (existed_ && faccessat(AT_FDCWD, current.c_str(), W_OK, AT_EACCESS) != 0) return false;
  destination_ = current;
  // 0666 through open, as for any new file: the umask and a default ACL apply.
  unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr)) ^
                  static_cast<unsigned>(clock());
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 1103515245u + 12345u;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", seed);
    std::string name = folderOf(current) + "/.objtool-" + suffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    temporary_ = name;
    fd = aboveStandardStreams(fd);
    if (fd < 0) return false;
    stream_ = fdopen(fd, "w");
    if (!stream_) {
      int why = errno;
      close(fd);
      errno = why;
      return false;
    }
    return true;
  }
  errno = EEXIST;
  return false;
}

bool ReplacingFile::finish() {
  // The writer hands the stream large blocks that bypass its buffer, so a write that
  // failed did so before this call; its errno is still the last one set.
  const int earlier = errno;
  int why = 0;
  if (std::fflush(stream_) != 0) {
    why = errno;
  } else if (std::ferror(stream_)) {
    why = earlier != 0 ? earlier : EIO;
  } else if (fsync(fileno(stream_)) != 0 && !(direct_ && (errno == EINVAL || errno == EROFS))) {
    why = errno;  // a device or a pipe can't be synced, and needs not be
  }
  if (std::fclose(stream_) != 0 && why == 0) why = errno;
  stream_ = nullptr;
  errno = why;
  return why == 0;
}

bool ReplacingFile::commit() {
  if (direct_) return committed_ = true;
  if (existed_) {
    if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, destination_.c_str(), RENAME_EXCHANGE) == 0) {
      exchanged_ = true;
      return committed_ = true;
    }
    // File systems without the swap, or a destination removed meanwhile: a plain rename.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOENT) return false;
  }
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) return false;
  temporary_.clear();
  return committed_ = true;
}

void ReplacingFile::undo() {
  if (!committed_ || direct_) return;
  if (exchanged_) {
    renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, destination_.c_str(), RENAME_EXCHANGE);
  } else if (!existed_) {
    unlink(destination_.c_str());
  }
  committed_ = false;
}

void ReplacingFile::settle() {
  if (!committed_ || direct_) return;
  if (exchanged_) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
  int folder = ::open(folderOf(destination_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace objtool
