// zelbar-sim: plays one stroke on the real table from a JSON scene and writes the
// shot's events and the final table as JSON; or writes the table's geometry.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "model/model.h"
#include "physics/physics.h"
#include "tools/zelbar_sim/scene_json.h"

namespace {

const char kUsage[] =
    "usage: zelbar-sim [--max-events N] [FILE]\n"
    "                              play the scene in FILE (or standard input, or -)\n"
    "       zelbar-sim --table     print the table's geometry\n"
    "       zelbar-sim --help | --version";

const char kHelp[] =
    "Plays one stroke on Zelbar's real table and writes the shot as JSON.\n"
    "\n"
    "Input: {\"balls\": [{\"number\": 0, \"x\": 22.08, \"y\": 22.0}, ...],\n"
    "        \"shot\": {\"aim\": [0, 1], \"speed\": 100, \"tip\": [0, 0]}, \"trace\": false}\n"
    "  balls  numbers 0 to 15, each at most once, the cue ball (0) among them; table units\n"
    "         (inches) on the felt from (0, 0) to (44.16, 88.32); absent: the standard rack\n"
    "  aim    the stroke's direction on the table, any length but zero\n"
    "  speed  the cue ball's speed after the strike, table units per second (300: a hard break)\n"
    "  tip    [side, height] of the tip's contact from the ball's centre in ball radii,\n"
    "         each within +-0.5 (side > 0: right english; height > 0: follow)\n"
    "  trace  true: every event also lists every ball's state after it\n"
    "\n"
    "Output: {\"events\": [{\"time\", \"kind\", \"balls\"}...], \"final\": [{\"number\", \"x\", \"y\",\n"
    "         \"onTable\"}...], \"duration\": seconds}; kinds: strike, ball, cushion, pocket,\n"
    "         rolling, spinning, stop; a cushion event has \"cushion\" (and \"cushionEnd\", a or b,\n"
    "         at a jaw's point), a pocket event \"pocket\": indexes into --table's lists.\n"
    "--max-events N: a shot of more than N events (200000 by default) is cut short.\n"
    "Bad input, or a shot cut short: one line on standard error, exit status 1.";

int usageError(const std::string& why) {
  std::fprintf(stderr, "zelbar-sim: %s\n%s\n", why.c_str(), kUsage);
  return 2;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "zelbar-sim: %s\n", why.c_str());
  return 1;
}

// objtool's forms: a file's name quoted as the model library quotes names (nothing in
// it can reach the terminal as a control), then the system's reason; exit status 1.
std::string quoted(const std::string& path) { return "\"" + glmMessageName(path) + "\""; }

int failure(const std::string& what, int error) { return fail(what + ": " + std::strerror(error)); }

// The result is all the program gives: losing any of it (a full disk, a closed
// standard output) is a failure with the reason. errno is cleared before the writing,
// so a write that failed before this flush still names its own reason.
int standardOutputStatus() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  return failure("can't write standard output", errno != 0 ? errno : EIO);
}

std::string cutShortMessage(const physics::Shot& shot) {
  return "the shot was cut short at the limit of " + std::to_string(shot.events().size()) +
         " events, with balls still moving";
}

// A scene is a few hundred bytes, a traced one in a pretty layout a few kilobytes; past
// this, input is no scene (/dev/zero, a wrong file) and reading on would only grow.
constexpr std::size_t kMaxInput = 1 << 20;
constexpr const char* kTooLarge = "larger than 1 MiB, the most a scene may be";

enum class Read { kAll, kFailed, kTooLarge };

// All of fd, up to kMaxInput bytes, into *text; kFailed with errno set when a read
// fails (a folder: EISDIR).
Read readAll(int fd, std::string* text) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return Read::kAll;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Read::kFailed;
    }
    if (text->size() + static_cast<std::size_t>(got) > kMaxInput) return Read::kTooLarge;
    text->append(buffer, static_cast<std::size_t>(got));
  }
}

// The scene's text from path ("" or "-": standard input); false after the message.
bool readInput(const std::string& path, std::string* text) {
  const bool standardInput = path.empty() || path == "-";
  const std::string what = standardInput ? "can't read standard input" : "can't read " + quoted(path);
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const Read read = fd >= 0 ? readAll(fd, text) : Read::kFailed;
  const int why = errno;
  if (fd >= 0 && !standardInput) close(fd);
  if (read == Read::kFailed) failure(what, why);
  if (read == Read::kTooLarge) fail(what + ": " + kTooLarge);
  return read == Read::kAll;
}

// A whole number of at least 1 from text; false when it is none.
bool eventLimit(const std::string& text, std::size_t* out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::stoull(text);
  return *out >= 1;
}

int run(int argc, char** argv) {
  std::string path;
  bool table = false;
  std::size_t limit = physics::Simulator::kDefaultEventLimit;
  // Help wins wherever it is asked for: a usage error would only point to it.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      errno = 0;
      std::printf("%s\n\n%s\n", kUsage, kHelp);
      return standardOutputStatus();
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version") {
      errno = 0;
      std::printf("zelbar-sim %s\n%s\n", ZELBAR_VERSION, ZELBAR_LICENCE);
      return standardOutputStatus();
    }
    if (arg == "--table") {
      table = true;
    } else if (arg == "--max-events") {
      if (i + 1 == argc || !eventLimit(argv[i + 1], &limit)) {
        return usageError("--max-events takes a whole number from 1 to 999999999999999999");
      }
      ++i;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + arg);
    } else if (!path.empty()) {
      return usageError("more than one input file");
    } else {
      path = arg;
    }
  }
  physics::Simulator simulator;
  simulator.setEventLimit(limit);
  if (table) {
    if (!path.empty()) return usageError("--table takes no input file");
    const std::string out = zelbar_sim::tableJson(simulator.table()).dump();
    errno = 0;
    std::printf("%s\n", out.c_str());
    return standardOutputStatus();
  }
  std::string text;
  if (!readInput(path, &text)) return 1;
  zelbar_sim::Scene scene;
  std::string error;
  if (!zelbar_sim::readScene(text, &scene, &error)) return fail(error);
  error = simulator.check(scene.balls, scene.stroke);
  if (!error.empty()) return fail(error);
  const physics::Shot shot = simulator.play(scene.balls, scene.stroke);
  // Half a shot written as if whole would be taken for a table at rest.
  if (shot.cutShort()) return fail(cutShortMessage(shot));
  const std::string out = zelbar_sim::shotJson(shot, scene.trace).dump();
  errno = 0;
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  return standardOutputStatus();
}

}  // namespace

int main(int argc, char** argv) {
  // The input is bounded, but memory may be too (ulimit, a container): one line, not an
  // abort with a core.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}
