// Finding the art: the environment, the working directory, then the installed folder.
#include "platform/data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// The game's names for its files start with this.
constexpr std::string_view kPrefix = "data/";

// Every file the game reads. One of them in data/ is enough to take that folder as the
// art's: a folder with one missing file must report that file, not fall back elsewhere
// (the missing-file tests rely on it).
constexpr const char* kArtFiles[] = {
    "pooltable.obj", "pooltable.mtl", "intro.png", "1.png",       "2.png",        "3.png",
    "4.png",         "5.png",         "6.png",     "7.png",       "8.png",        "9.png",
    "10.png",        "11.png",        "12.png",    "13.png",      "14.png",       "15.png",
    "bumper.wav",    "sunk_ball.wav", "ball_hit.wav", "hit_cue.wav",
};

}  // namespace

DataFolder::DataFolder(Source source, std::string path) : from(source), folder(std::move(path)) {}

DataFolder DataFolder::find() { return choose(std::getenv("ZELBAR_DATA"), installedFolder()); }

DataFolder DataFolder::choose(const char* fromEnvironment, const std::string& installed) {
  if (fromEnvironment && *fromEnvironment) return DataFolder(FROM_ENVIRONMENT, fromEnvironment);
  if (workingDirectoryHoldsArt()) return DataFolder(WORKING_DIRECTORY, "data");
  std::error_code ignored;
  if (!installed.empty() && std::filesystem::is_directory(installed, ignored)) {
    return DataFolder(INSTALLED, installed);
  }
  return DataFolder(WORKING_DIRECTORY, "data");
}

std::string DataFolder::installedFolder() {
  std::string exe(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
  // A full buffer may hold a cut-off path.
  if (n <= 0 || static_cast<size_t>(n) >= exe.size()) return ZELBAR_INSTALLED_DATA_ABSOLUTE;
  exe.resize(static_cast<size_t>(n));
  std::filesystem::path bin = std::filesystem::path(exe).parent_path();
  return (bin / ZELBAR_INSTALLED_DATA_FROM_BIN).lexically_normal().string();
}

int DataFolder::workingDirectoryHoldsArt() {
  for (const char* name : kArtFiles) {
    if (access((std::string(kPrefix) + name).c_str(), F_OK) == 0) return 1;
  }
  return 0;
}

std::string DataFolder::locate(const std::string& gamePath) const {
  if (from == WORKING_DIRECTORY || gamePath.compare(0, kPrefix.size(), kPrefix) != 0) return gamePath;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  return path + gamePath.substr(kPrefix.size());
}
