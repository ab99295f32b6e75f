// Scratch directories and file helpers for the model tests.
#include "tests/model/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelbar_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelbar-model-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so it needs the string's own writable buffer.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
}

TempDir::~TempDir() {
  // With an error_code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
  std::string target = file(name);
  // For "a/b/m.obj" this makes both a and a/b; an ofstream alone would fail on a missing
  // directory.
  std::filesystem::create_directories(std::filesystem::path(target).parent_path());
  std::ofstream out(target, std::ios::binary);
  out << text;
  return target;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps "\r\n" as it stands, so comparisons see the exact bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string fixture(const std::string& name) { return std::string(ZELBAR_MODEL_FIXTURES) + "/" + name; }

}  // namespace zelbar_test
