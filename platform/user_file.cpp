// Reading and replacing the player's own small files.
#include "platform/user_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// A save writes its new text to ".NAME.new-XXXXXX" beside NAME (mkstemp's six letters
// and digits): a name no player gives a copy of their own, so the temporaries of
// saves that were killed can be known and removed.
constexpr const char* kTemporaryMark = ".new-";
constexpr std::size_t kTemporaryLetters = 6;

std::string temporaryPrefix(const std::string& name) { return "." + name + kTemporaryMark; }

bool isTemporaryOf(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kTemporaryLetters || entry.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A save holds a lock on its temporary file until it is renamed or removed; a game
// that dies drops it with its descriptors. Older than this, an unlocked temporary is
// no save's any more: the age covers the moment between creating the file and locking
// it, and file times a little off the clock.
constexpr time_t kStaleSeconds = 60;

// Removes the stale temporaries of `name`'s saves from `folder`. One that another
// game's save may still be writing stays: a live save holds its lock however long it
// takes (even stopped), and a fresh file may not be locked yet. Nothing here can fail
// a save.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  const std::string prefix = temporaryPrefix(name);
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    if (!isTemporaryOf(entry->d_name, prefix)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat named;
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != getuid() ||
        named.st_mtime > now - kStaleSeconds) {
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened;
    // Still the same file, and no save holds it.
    if (fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  closedir(listing);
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
  const std::size_t slash = where.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : where.substr(0, slash);
  const std::string name = slash == std::string::npos ? where : where.substr(slash + 1);
  removeStaleTemporaries(folder, name);
  std::string temporary = folder + "/" + temporaryPrefix(name) + std::string(kTemporaryLetters, 'X');
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *error = reason("can't write", where);
    return false;
  }
  // Held until the file is renamed or removed: the mark of a save still at work.
  flock(fd, LOCK_EX | LOCK_NB);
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
