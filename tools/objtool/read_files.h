// ReadFiles: the files objtool has read, known by device and inode, so that no name
// it is asked to write (a symbolic link, a hard link, the same path spelt otherwise)
// can be one of them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace objtool {

class ReadFiles {
 public:
  // Adds the regular file open on descriptor fd (the input as it was read, standard
  // input included). A pipe or a terminal is no file that writing could destroy, and
  // is not added: the same terminal may well be both input and output.
  void addDescriptor(int fd);
  // Adds the regular file at path, links followed; nothing when there is none.
  void addPath(const std::string& path);
  // True when path, links followed, is one of the files added.
  bool contains(const std::string& path) const;
  // True when the file open on descriptor fd is one of the files added.
  bool containsDescriptor(int fd) const;

 private:
  struct Identity {
    dev_t device;
    ino_t inode;
  };
  void add(int found, const struct stat& info);
  bool contains(int found, const struct stat& info) const;
  std::vector<Identity> files_;
};

}  // namespace objtool
