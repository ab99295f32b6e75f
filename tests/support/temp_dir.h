// A scratch directory for one test, removed with everything in it afterwards; the one
// way the tests make temporary folders.
#pragma once

#include <string>

namespace zelbar_test {

class TempDir {
 public:
  // Makes a new, empty directory under the system's temporary folder; throws
  // std::runtime_error when it can't.
  TempDir();
  // Removes the directory and everything below it. A process that ends in exit()
  // (the child of a death test) removes the directories it made itself on the way out.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's path, without a trailing slash.
  const std::string& path() const { return path_; }
  // Path of a file inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes text to a file inside the directory (creating subdirectories) and returns its
  // path; throws std::runtime_error when it can't.
  std::string write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// The whole content of a file, or "<missing>" when it can't be read.
std::string readFile(const std::string& path);

// The path of a model fixture: tests/fixtures/model/NAME.
std::string fixture(const std::string& name);

}  // namespace zelbar_test
