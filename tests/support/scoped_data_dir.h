// A temporary working directory holding a data/ folder with a small table model, made
// current for the life of the object, so that code reading fixed "data/..." paths can
// run in tests without the game's art.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace zelbar_test {

class ScopedDataDir {
 public:
  // Creates the folder with "data/pooltable.obj": a box 2 by 4 by 1 units round the
  // origin (so fitted and scaled by 55.1 it spans y -55.1..55.1 and z -13.775..13.775).
  ScopedDataDir();
  // Returns to the previous working directory and removes the folder.
  ~ScopedDataDir();

  ScopedDataDir(const ScopedDataDir&) = delete;
  ScopedDataDir& operator=(const ScopedDataDir&) = delete;

  // Writes a file below the folder (path relative to it).
  void write(const std::string& relativePath, const std::string& contents) const;
  const std::string& path() const { return dir.path(); }

 private:
  TempDir dir;
  std::string previous;
};

}  // namespace zelbar_test
