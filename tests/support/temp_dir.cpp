// Scratch directories and small file helpers for the tests.
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zelbar_test {

namespace {

struct Made {
  std::string path;
  pid_t owner;
};

// Directories alive now. A death test's child ends inside exit(), where no destructor
// runs: the exit handler removes what that process made. A forked child shares the
// list but owns none of it, so it leaves its parent's directories alone.
std::vector<Made>& alive() {
  static std::vector<Made> made;
  return made;
}

void removeOwnAtExit() {
  std::error_code ignored;
  for (const Made& m : alive())
    if (m.owner == getpid()) std::filesystem::remove_all(m.path, ignored);
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelbar-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a directory like " + pattern);
  path_ = pattern;
  // The list first: exit handlers run in reverse order, so it outlives the handler.
  std::vector<Made>& made = alive();
  static const bool registered = std::atexit(removeOwnAtExit) == 0;
  (void)registered;
  made.push_back({path_, getpid()});
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  auto& made = alive();
  made.erase(std::remove_if(made.begin(), made.end(), [&](const Made& m) { return m.path == path_; }),
             made.end());
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
  std::string target = file(name);
  std::filesystem::create_directories(std::filesystem::path(target).parent_path());
  std::ofstream out(target, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + target);
  return target;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string fixture(const std::string& name) { return std::string(ZELBAR_MODEL_FIXTURES) + "/" + name; }

}  // namespace zelbar_test
