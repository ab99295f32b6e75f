// Names are compared by what they lead to, never by their spelling: "a.obj",
// "./a.obj", a symbolic link and a hard link all reach the same inode.
#include "tools/objtool/read_files.h"

#include <sys/stat.h>

namespace objtool {

void ReadFiles::add(int found, const struct stat& info) {
  if (found == 0 && S_ISREG(info.st_mode)) files_.push_back({info.st_dev, info.st_ino});
}

bool ReadFiles::contains(int found, const struct stat& info) const {
  if (found != 0) return false;
  for (const Identity& file : files_) {
    if (file.device == info.st_dev && file.inode == info.st_ino) return true;
  }
  return false;
}

void ReadFiles::addDescriptor(int fd) {
  struct stat info;
  add(fstat(fd, &info), info);
}

void ReadFiles::addPath(const std::string& path) {
  struct stat info;
  add(stat(path.c_str(), &info), info);
}

bool ReadFiles::contains(const std::string& path) const {
  struct stat info;
  return contains(stat(path.c_str(), &info), info);
}

bool ReadFiles::containsDescriptor(int fd) const {
  struct stat info;
  return contains(fstat(fd, &info), info);
}

}  // namespace objtool
