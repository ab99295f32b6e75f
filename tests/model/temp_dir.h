// A scratch directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace zelbar_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's path, without a trailing slash.
  const std::string& path() const { return path_; }
  // Path of a file inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes text to a file inside the directory (creating subdirectories) and returns its path.
  std::string write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// The whole content of a file, or "<missing>" when it can't be read.
std::string readFile(const std::string& path);

// The path of a fixture file of the model tests.
std::string fixture(const std::string& name);

}  // namespace zelbar_test
