// The game's options, read and answered before GLUT starts.
#include "shell/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/model.h"
#include "platform/data_folder.h"

namespace {

// Turns argv into the fields of CommandLine, prints the replies that need no window, and strips
// the game's own options before GLUT reads the rest. The constructor scans the arguments once and
// stops at the first mistake, which it keeps as text; answer() then turns the recorded state into
// output and an exit status, or -1 to play on. removeTableOptions() edits argv in place, so the
// constructor has to run before it or the stripped options are lost. The text builders ask
// DataFolder, the environment and the file system afresh at each call.
constexpr const char* kControls =
    "Usage: zelbar [--table classic|real] [GLUT options]\n"
    "       zelbar --help | --version\n"
    "\n"
    "Zelbar: a free-play 3D billiards table.\n"
    "\n"
    "Controls:\n"
    "  left drag      tumble the camera; in Hit mode, sideways turns the cue\n"
    "                 and upward pushes it into the cue ball\n"
    "  SPACE          Stick mode on or off\n"
    "  1              Hit mode on or off\n"
    "  a              re-rack the balls (on the real table: the game in play)\n"
    "  h              help screen on or off\n"
    "  i              intro picture on or off\n"
    "  w              wireframe on or off\n"
    "  t              ball pictures on or off\n"
    "  x              classic or real table (when the balls are at rest; re-racks)\n"
    "  m              sound off or on\n"
    "  F1             the panel of these added keys\n"
    "  q, ESC         quit (exit status 1)\n"
    "  right button   menu\n"
    "\n"
    "On the real table:\n"
    "  drag           sideways turns the aim (0.1 degree a pixel, with Shift 0.01),\n"
    "                 down and up set the power; no drag strikes\n"
    "  , .  < >       turn the aim by 0.1 (, .) or 0.01 (< >) degree\n"
    "  PgUp PgDn      power up or down (with Shift, finer)\n"
    "  Enter, SPACE   strike at the power set\n"
    "  Backspace      call the stroke off\n"
    "  arrow keys     move the cue tip's contact point (spin)\n"
    "  v              next view: behind the cue, from above, orbit\n"
    "  wheel, + -     zoom\n"
    "  F11            fullscreen on or off\n"
    "  g              aim guide on or off\n"
    "  u              undo the last stroke (back to the rack)\n"
    "  r              replay the last shot\n"
    "  drag a ball    ball in hand: place the cue ball\n"
    "\n"
    "--table real starts on the real table (continuous-time physics with spin, played\n"
    "at real speed); --table classic, on the classic one. Without --table the game\n"
    "starts on the table played last (classic the first time). On the real table the\n"
    "menu's New Game, Practice and 2-Player start their games (see the README).\n"
    "Settings (table, mute, aim guide, the window's size and place) are kept in\n"
    "$XDG_CONFIG_HOME/zelbar/settings (-geometry wins over the kept window),\n"
    "the best one-player score in $XDG_DATA_HOME/zelbar/best-score.\n"
    "--game eight|nine|one|practice|free starts that game on the real table;\n"
    "--opponent person|easy|medium|hard sits a person or the computer at that level in\n"
    "the two-player games (the real table's menu sets both, and the race's length);\n"
    "--seed N makes the racks and the computer's play the same at every run.\n"
    "GLUT's own options (-display NAME, -geometry WxH+X+Y, -iconic, ...) work as usual.\n"
    "\n";

// Every option the command line accepts; a new one is a new row. GLUT reads its own
// from argv again in glutInit.
struct KnownOption {
  const char* name;
  int takesValue;  // 1 when the next argument is the option's value
};
// A row only makes the word acceptable and says whether to skip the next argument. To have an
// effect the option also needs a branch in the constructor, and one of the game's own with a value
// must be added to removeTableOptions too, or GLUT would be handed it. Names are compared whole,
// so "--seed=7" is unknown.
constexpr KnownOption kKnownOptions[] = {
    {"--help", 0},     {"--version", 0},  {"--table", 1},  {"--game", 1},  {"--opponent", 1},
    {"--seed", 1},
    {"-display", 1},   {"-geometry", 1},  {"-iconic", 0},  {"-direct", 0},
    {"-indirect", 0},  {"-gldebug", 0},   {"-sync", 0},
};

// Printed after a usage error; the options named here and in kControls are kept in step with
// kKnownOptions by hand.
constexpr const char* kUsageLine =
    "Usage: zelbar [GLUT options] [--table classic|real] [--game GAME] [--opponent WHO]\n"
    "              [--seed N] | --help | --version\n"
    "Try 'zelbar --help' for the controls and where the art is looked for.\n";

// Folder names come from the environment, the file system and the executable's path,
// and may hold anything: they reach the terminal as the game's other messages quote
// names, so that none can move the cursor or retitle the terminal.
std::string shown(const std::string& name) { return glmMessageName(name); }

std::string workingDirectory() {
  // The error_code overload does not throw, so a working directory that was deleted or can't be
  // read gives "." rather than ending the program.
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

constexpr const char* kTable = "--table";
// Length of kTable without its terminator; the two change together.
constexpr std::size_t kTableLength = 7;

// Whether argv[i] is a --table option, as "--table VALUE" or "--table=VALUE"; *value is
// its value (null when missing) and *words how many arguments it takes up.
bool tableOption(int argc, char** argv, int i, const char** value, int* words) {
  const char* arg = argv[i];
  // A match proves that arg has at least these 7 characters, so arg[7] below is at worst the
  // terminator and may be read.
  if (std::strncmp(arg, kTable, kTableLength) != 0) return false;
  if (arg[kTableLength] == '=') {
    *value = arg + kTableLength + 1;
    *words = 1;
    return true;
  }
  // A longer word such as "--tables" is not this option and is left for the caller to judge. For a
  // bare "--table" at the end of argv the value is null and *words is 1, so that callers never
  // step past argc.
  if (arg[kTableLength] != '\0') return false;
  *value = i + 1 < argc ? argv[i + 1] : nullptr;
  *words = *value ? 2 : 1;
  return true;
}

// A run of digits at *text, moved past; false when there is none. Clamped, as no
// window is that large anyway.
bool readNumber(const char** text, long* value) {
  // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
  if (!std::isdigit(static_cast<unsigned char>(**text))) return false;
  *value = 0;
  // Clamping at each digit, not at the end, keeps the sum from overflowing: the largest
  // intermediate value is 1048576 * 10 + 9, which fits even a 32-bit long.
  for (; std::isdigit(static_cast<unsigned char>(**text)); ++*text) {
    *value = std::min(*value * 10 + (**text - '0'), 1L << 20);
  }
  return true;
}

// The size in an X geometry, "[=][W{xX}H][{+-}X{+-}Y]". GLUT reads the same text in
// glutInit but makes up a size when the text has none, so the game must know whether
// it has one. False for no size, a zero one, or text that is no geometry at all (which
// X ignores as a whole).
bool geometrySize(const char* text, int* width, int* height) {
  long w = 0, h = 0, offset = 0;
  bool sized = false;
  if (*text == '=') ++text;
  // The width may be left out only before an 'x' or an offset. "+10+20" passes with w still 0;
  // "big" fails here.
  if (*text != '+' && *text != '-' && *text != 'x' && *text != 'X' && !readNumber(&text, &w)) return false;
  if (*text == 'x' || *text == 'X') {
    ++text;
    if (!readNumber(&text, &h)) return false;
    // "800x600" is sized; "x600" and "0x600" are not, as w is 0.
    sized = w > 0 && h > 0;
  }
  // The offsets are parsed only to prove that the text is a geometry; their values are dropped.
  // They come in pairs, so "800x600+10" is refused.
  if (*text == '+' || *text == '-') {
    ++text;
    if (!readNumber(&text, &offset) || (*text != '+' && *text != '-')) return false;
    ++text;
    if (!readNumber(&text, &offset)) return false;
  }
  // Trailing text spoils the whole, as in "800x600abc". The outputs are written only on success,
  // so a caller's defaults survive a failure.
  if (*text != '\0' || !sized) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

CommandLine::CommandLine(int argc, char** argv)
    : help(0), wantVersion(0), realTable(0), tableGiven(0), windowWidth(0), windowHeight(0), geometryGiven(0),
      game(-1), opponent(-1), seed(0) {
  // Stopping at the first error keeps its message from being overwritten by a later one. Fields
  // set before it stay set, which is harmless because answer() looks at error first.
  for (int i = 1; i < argc && error.empty(); ++i) {
    const char* value = nullptr;
    int words = 1;
    // Tried before the name lookup, since "--table=real" equals no name in kKnownOptions.
    if (tableOption(argc, argv, i, &value, &words)) {
      tableGiven = 1;
      if (value && std::strcmp(value, "real") == 0) {
        realTable = 1;
      } else if (value && std::strcmp(value, "classic") == 0) {
        realTable = 0;
      } else {
        error = value ? std::string("--table takes real or classic, not \"") + value + "\""
                      : std::string("--table needs a value, real or classic");
      }
      // The loop's own ++i steps over the last word: "--table real" takes 2 words, so 1 is added
      // here.
      i += words - 1;
      continue;
    }
    const KnownOption* known = nullptr;
    for (const KnownOption& option : kKnownOptions) {
      if (std::strcmp(argv[i], option.name) == 0) known = &option;
    }
    if (!known) {
      error = argv[i][0] == '-' ? std::string("unknown option '") + argv[i] + "'"
                                : std::string("unexpected argument '") + argv[i] + "'";
    } else if (known->takesValue && i + 1 >= argc) {
      // Ruling out a missing value here lets the branches below read argv[i + 1] unchecked.
      error = std::string("option '") + known->name + "' needs a value";
    } else if (std::strcmp(known->name, "--help") == 0) {
      help = 1;
    } else if (std::strcmp(known->name, "--version") == 0) {
      wantVersion = 1;
    } else if (std::strcmp(known->name, "--game") == 0) {
      // The index is the value stored in game, so "nine" gives 4; the order must match the numbers
      // listed in the header, and the loop bound the number of names.
      static constexpr const char* kGames[] = {"free", "one", "practice", "eight", "nine"};
      game = -1;
      for (int g = 0; g < 5; ++g) {
        if (std::strcmp(argv[i + 1], kGames[g]) == 0) game = g;
      }
      if (game < 0) error = std::string("--game takes eight, nine, one, practice or free, not \"") + argv[i + 1] + "\"";
    } else if (std::strcmp(known->name, "--opponent") == 0) {
      static constexpr const char* kOpponents[] = {"person", "easy", "medium", "hard"};
      // Cleared first so that a bad value is noticed even when an earlier --opponent set a good
      // one.
      opponent = -1;
      for (int o = 0; o < 4; ++o) {
        if (std::strcmp(argv[i + 1], kOpponents[o]) == 0) opponent = o;
      }
      if (opponent < 0) {
        error = std::string("--opponent takes person, easy, medium or hard, not \"") + argv[i + 1] + "\"";
      }
    } else if (std::strcmp(known->name, "--seed") == 0) {
      const char* text = argv[i + 1];
      char* end = nullptr;
      // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
      // condemn a good number.
      errno = 0;
      const unsigned long long value = std::strtoull(text, &end, 10);
      // The first-digit test refuses what strtoull itself would take: leading blanks, a plus sign,
      // and "-1", which it wraps to a huge number. "12x" leaves end at the 'x'. Zero is refused
      // because seed 0 means not given.
      if (!std::isdigit(static_cast<unsigned char>(text[0])) || *end != '\0' || errno == ERANGE || value == 0) {
        error = std::string("--seed takes a whole number from 1, not \"") + text + "\"";
      } else {
        seed = value;
      }
    } else if (std::strcmp(known->name, "-geometry") == 0) {
      // Forgets the size of an earlier -geometry: "800x600" followed by "+5+5" ends as 0 by 0.
      windowWidth = windowHeight = 0;
      geometryGiven = 1;
      // The result can be ignored, as a failure leaves the zeros set above; geometryGiven stays 1
      // all the same.
      geometrySize(argv[i + 1], &windowWidth, &windowHeight);
    }
    // Steps over the value, which would otherwise be judged as an argument of its own.
    if (known && known->takesValue) ++i;
  }
}

// Slides the kept arguments down over the removed ones; kept never passes i, so nothing unread is
// overwritten. "zelbar --table real -iconic --seed 7" becomes "zelbar -iconic" with argc 2.
int CommandLine::removeTableOptions(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc;) {
    const char* value = nullptr;
    int words = 1;
    if (tableOption(argc, argv, i, &value, &words)) {
      i += words;
      continue;
    }
    // The game's own options with a value are not GLUT's either.
    if (i + 1 < argc && (std::strcmp(argv[i], "--game") == 0 || std::strcmp(argv[i], "--opponent") == 0 ||
                         std::strcmp(argv[i], "--seed") == 0)) {
      i += 2;
      continue;
    }
    argv[kept++] = argv[i++];
  }
  // Clears the leftover slots, so argv[argc] is null after the shrink; with nothing removed, it is
  // already null.
  for (int i = kept; i < argc; ++i) argv[i] = nullptr;
  argc = kept;
  return argc;
}

int CommandLine::answer(std::FILE* out, std::FILE* err) const {
  if (!error.empty()) {
    std::fprintf(err, "zelbar: %s\n%s", error.c_str(), kUsageLine);
    std::fflush(err);
    return 2;
  }
  if (!help && !wantVersion) return -1;
  errno = 0;
  std::string text = help ? usage() : version();
  // The text may only reach the stream's buffer here, so a write error can first show at the
  // flush; ferror also catches one met during fputs.
  std::fputs(text.c_str(), out);
  // A full disk or a closed pipe must not pass for an answer given.
  if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
  // With the stream marked bad but errno still 0, strerror would describe success, so EIO stands
  // in.
  int why = std::ferror(out) && errno == 0 ? EIO : errno;
  std::fprintf(err, "zelbar: can't write standard output: %s\n", std::strerror(why));
  return 1;
}

std::string CommandLine::usage() {
  const char* fromEnvironment = std::getenv("ZELBAR_DATA");
  std::string installed = DataFolder::installedFolder();
  std::string here = workingDirectory() + "/data";
  std::error_code ignored;
  // With an error_code, a folder that can't be examined counts as missing instead of throwing.
  bool installedThere = std::filesystem::is_directory(installed, ignored);

  std::string text = kControls;
  text += "The art (table model, pictures, sounds) is read from the first of:\n";
  text += "  ZELBAR_DATA                      ";
  // A variable set to nothing is listed as not set, the same as an absent one.
  text += fromEnvironment && *fromEnvironment ? shown(fromEnvironment) : "(not set)";
  text += "\n  data/ in the working directory   " + shown(here);
  text += DataFolder::workingDirectoryHoldsArt() ? "" : " (holds none of the art)";
  text += "\n  the installed art folder         " + shown(installed);
  text += installedThere ? "" : " (missing)";
  DataFolder now = DataFolder::find();
  text += "\nReading the art from: ";
  // The working directory's folder is shown as spelled in the list above, so the two lines can be
  // matched by eye.
  text += shown(now.source() == DataFolder::WORKING_DIRECTORY ? here : now.path());
  text += "\n";
  return text;
}

std::string CommandLine::artNotFound() {
  DataFolder now = DataFolder::find();
  // Only a choice of the working directory without art in it is reported; for another source the
  // result is empty, whatever that folder holds.
  if (now.source() != DataFolder::WORKING_DIRECTORY || DataFolder::workingDirectoryHoldsArt()) return "";
  std::string installed = DataFolder::installedFolder();
  std::error_code ignored;
  std::string text = "zelbar: the game's art (pooltable.obj, intro.png, ...) was not found. Looked in:\n";
  // Fixed text, not a lookup: it relies on find() naming another source when ZELBAR_DATA is set.
  text += "  ZELBAR_DATA (not set)\n";
  text += "  " + shown(workingDirectory() + "/data") + " (holds none of the art)\n";
  text += "  " + shown(installed) + (std::filesystem::is_directory(installed, ignored) ? "\n" : " (missing)\n");
  text += "Set ZELBAR_DATA to the folder that holds the art, or see 'zelbar --help'.\n";
  return text;
}

// The licence follows the version on a line of its own.
std::string CommandLine::version() {
  return std::string("zelbar ") + ZELBAR_VERSION + "\n" + ZELBAR_LICENCE + "\n";
}
