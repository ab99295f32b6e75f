// The game's --help and --version, answered before GLUT starts.
#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/data_folder.h"

namespace {

constexpr const char* kControls =
    "Usage: zelbar [GLUT options]\n"
    "       zelbar --help | --version\n"
    "\n"
    "Zelbar: a free-play 3D billiards table.\n"
    "\n"
    "Controls:\n"
    "  left drag      tumble the camera; in Hit mode, sideways turns the cue\n"
    "                 and upward pushes it into the cue ball\n"
    "  SPACE          Stick mode on or off\n"
    "  1              Hit mode on or off\n"
    "  a              re-rack the balls\n"
    "  h              help screen on or off\n"
    "  i              intro picture on or off\n"
    "  w              wireframe on or off\n"
    "  t              ball pictures on or off\n"
    "  q, ESC         quit (exit status 1)\n"
    "  right button   menu\n"
    "\n"
    "GLUT's own options (-display NAME, -geometry WxH+X+Y, -iconic, ...) work as usual.\n"
    "\n";

std::string workingDirectory() {
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

}  // namespace

CommandLine::CommandLine(int argc, char** argv) : help(0), wantVersion(0) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) help = 1;
    if (std::strcmp(argv[i], "--version") == 0) wantVersion = 1;
  }
}

int CommandLine::answer(std::FILE* out) const {
  if (!help && !wantVersion) return 0;
  errno = 0;
  std::string text = help ? usage() : version();
  std::fputs(text.c_str(), out);
  // A full disk or a closed pipe must not pass for an answer given.
  if (std::fflush(out) == 0 && !std::ferror(out)) return 1;
  int why = std::ferror(out) && errno == 0 ? EIO : errno;
  std::fprintf(stderr, "zelbar: can't write standard output: %s\n", std::strerror(why));
  return -1;
}

std::string CommandLine::usage() {
  const char* fromEnvironment = std::getenv("ZELBAR_DATA");
  std::string installed = DataFolder::installedFolder();
  std::string here = workingDirectory() + "/data";
  std::error_code ignored;
  bool installedThere = std::filesystem::is_directory(installed, ignored);

  std::string text = kControls;
  text += "The art (table model, pictures, sounds) is read from the first of:\n";
  text += "  ZELBAR_DATA                      ";
  text += fromEnvironment && *fromEnvironment ? fromEnvironment : "(not set)";
  text += "\n  data/ in the working directory   " + here;
  text += DataFolder::workingDirectoryHoldsArt() ? "" : " (holds none of the art)";
  text += "\n  the installed art folder         " + installed;
  text += installedThere ? "" : " (missing)";
  DataFolder now = DataFolder::find();
  text += "\nReading the art from: ";
  text += now.source() == DataFolder::WORKING_DIRECTORY ? here : now.path();
  text += "\n";
  return text;
}

std::string CommandLine::version() { return std::string("zelbar ") + ZELBAR_VERSION + "\n"; }
