/*
 * Sets up a temporary folder with a small model and its materials, then makes it the process's
 * working directory. The constructor saves the old directory first, and the destructor returns
 * there before the dir member removes the folder. The working directory is shared by the whole
 * process, so nested objects must end in reverse order.
 */
#include "tests/support/scoped_data_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace zelbar_test {

namespace {

constexpr const char* kBoxModel =
    "mtllib box.mtl\n"
    "v -1 -2 -0.5\nv 1 -2 -0.5\nv 1 2 -0.5\nv -1 2 -0.5\n"
    "v -1 -2 0.5\nv 1 -2 0.5\nv 1 2 0.5\nv -1 2 0.5\n"
    "g felt\nusemtl felt\n"
    "f 5 6 7 8\n"
    "g body\nusemtl wood\n"
    "f 1 4 3 2\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

constexpr const char* kBoxMaterials =
    "newmtl felt\nKd 0.1 0.5 0.2\n"
    "newmtl wood\nKd 0.5 0.3 0.1\nNs 20\n";

}  // namespace

ScopedDataDir::ScopedDataDir() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) throw std::runtime_error("getcwd failed");
  previous = buffer;
  write("data/pooltable.obj", kBoxModel);
  write("data/box.mtl", kBoxMaterials);
  if (chdir(dir.path().c_str()) != 0) throw std::runtime_error("chdir failed");
}

ScopedDataDir::~ScopedDataDir() {
  if (chdir(previous.c_str()) != 0) std::abort();
}

void ScopedDataDir::write(const std::string& relativePath, const std::string& contents) const {
  dir.write(relativePath, contents);
}

}  // namespace zelbar_test
