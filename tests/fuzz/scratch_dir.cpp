// A function-local static owns the folder, so its destructor runs at exit() and the
// folder goes with the process instead of piling up in /tmp run after run.
#include "tests/fuzz/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zelbar_fuzz {

ScratchDir::ScratchDir(const char* prefix) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / (std::string("zelbar-") + prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "fuzz: cannot make a scratch folder like %s\n", pattern.c_str());
    std::abort();
  }
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

const std::string& ScratchDir::path(const char* prefix) {
  static ScratchDir dir(prefix);
  return dir.path_;
}

}  // namespace zelbar_fuzz
