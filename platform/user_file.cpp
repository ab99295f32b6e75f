// Reading and replacing the player's own small files.
#include "platform/user_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::string reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Creates every missing folder of path's parent. False (errno set) when one can't be made.
bool makeParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

UserFile::UserFile(std::string path) : where(std::move(path)) {}

std::string UserFile::baseFolder(Kind kind, const char* xdgValue, const char* home) {
  if (xdgValue && xdgValue[0] == '/') return xdgValue;
  std::string homeFolder = home && home[0] == '/' ? home : "";
  if (homeFolder.empty()) {
    // A session without $HOME (a service, `env -i`): the account's own home folder.
    if (const passwd* entry = getpwuid(getuid())) {
      if (entry->pw_dir && entry->pw_dir[0] == '/') homeFolder = entry->pw_dir;
    }
  }
  if (homeFolder.empty()) return "";
  return homeFolder + (kind == DATA ? "/.local/share" : "/.config");
}

UserFile UserFile::locate(Kind kind, const std::string& name) {
  const char* variable = kind == DATA ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME";
  std::string base = baseFolder(kind, std::getenv(variable), std::getenv("HOME"));
  return UserFile(base.empty() ? "" : base + "/zelbar/" + name);
}

int UserFile::read(std::string* text, std::string* error) const {
  text->clear();
  if (where.empty()) return 0;
  int fd = ::open(where.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return 0;
    *error = reason("can't open", where);
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    *error = reason("can't read", where);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = where + ": not a regular file";
    ::close(fd);
    return -1;
  }
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = reason("can't read", where);
      ::close(fd);
      text->clear();
      return -1;
    }
    // These files hold a few lines; a huge one is not ours, and reading it whole would
    // only stall the game.
    if (text->size() + static_cast<std::size_t>(n) > (1u << 16)) {
      *error = where + ": too large for a settings or score file";
      ::close(fd);
      text->clear();
      return -1;
    }
    text->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 1;
}

bool UserFile::write(const std::string& text, std::string* error) const {
  if (where.empty()) {
    *error = "no home folder to keep the file in (set HOME or the XDG folders)";
    return false;
  }
  if (!makeParents(where)) {
    *error = reason("can't create the folder for", where);
    return false;
  }
  std::string temporary = where + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *error = reason("can't write", where);
    return false;
  }
  // The new file takes the place of the old one only once it is whole on the disk.
  bool written = writeAll(fd, text) && fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (written && std::rename(temporary.c_str(), where.c_str()) == 0) return true;
  if (written) saved = errno;
  ::unlink(temporary.c_str());
  errno = saved;
  *error = reason("can't write", where);
  return false;
}

std::string UserFile::load(const char* what, const char* fallback,
                           const std::function<bool(const std::string&)>& parse) const {
  std::string content, error;
  const int found = read(&content, &error);
  if (found < 0) return std::string(what) + ": " + error + " (" + fallback + ")";
  if (found == 0 || parse(content)) return "";
  return std::string(what) + ": " + where + " is broken (" + fallback + "; it will be replaced)";
}

std::string UserFile::save(const char* what, const std::string& text) const {
  std::string error;
  return write(text, &error) ? "" : std::string(what) + ": " + error;
}
