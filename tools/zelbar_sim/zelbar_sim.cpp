// zelbar-sim: plays one stroke on the real table from a JSON scene and writes the
// shot's events and the final table as JSON; or writes the table's geometry.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "model/model.h"
#include "physics/physics.h"
#include "tools/zelbar_sim/scene_json.h"

namespace {

const char kUsage[] =
    "usage: zelbar-sim [--max-events N] [FILE]\n"
    "                              play the scene in FILE (or standard input, or -)\n"
    "       zelbar-sim --batch [--jobs N] [--max-events N] [FILE]\n"
    "                              play a scene a line, one result a line, in order\n"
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
    "Bad input, or a shot cut short: one line on standard error, exit status 1.\n"
    "\n"
    "--batch: JSON Lines, a scene a line in, a result a line out in the same order; a bad\n"
    "line (over 1 MiB, bad JSON, a bad scene, a shot cut short) gives {\"error\": reason,\n"
    "\"line\": n} on its line and the run goes on, ending with status 1. --jobs N plays\n"
    "on N threads (1 by default).";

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

// More threads than any machine this runs on has cores would only share them.
constexpr std::size_t kMaxJobs = 1024;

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

bool isStandardInput(const std::string& path) { return path.empty() || path == "-"; }

// The start of a message about reading path.
std::string cantRead(const std::string& path) {
  return isStandardInput(path) ? "can't read standard input" : "can't read " + quoted(path);
}

// path opened for reading, or -1 with errno set.
int openInput(const std::string& path) {
  return isStandardInput(path) ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// The scene's text from path ("" or "-": standard input); false after the message.
bool readInput(const std::string& path, std::string* text) {
  const bool standardInput = isStandardInput(path);
  const std::string what = cantRead(path);
  const int fd = openInput(path);
  const Read read = fd >= 0 ? readAll(fd, text) : Read::kFailed;
  const int why = errno;
  if (fd >= 0 && !standardInput) close(fd);
  if (read == Read::kFailed) failure(what, why);
  if (read == Read::kTooLarge) fail(what + ": " + kTooLarge);
  return read == Read::kAll;
}

// A whole number from 1 to `most` from text; false when it is none.
bool wholeNumber(const std::string& text, std::size_t most, std::size_t* out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::stoull(text);
  return *out >= 1 && *out <= most;
}

// One scene's text played: the shot's JSON in *out, or false and the one-line reason.
bool playScene(const std::string& text, const physics::Simulator& simulator, std::string* out,
               std::string* error) {
  zelbar_sim::Scene scene;
  if (!zelbar_sim::readScene(text, &scene, error)) return false;
  *error = simulator.check(scene.balls, scene.stroke);
  if (!error->empty()) return false;
  const physics::Shot shot = simulator.play(scene.balls, scene.stroke);
  // Half a shot written as if whole would be taken for a table at rest.
  if (shot.cutShort()) {
    *error = cutShortMessage(shot);
    return false;
  }
  *out = zelbar_sim::shotJson(shot, scene.trace);
  return true;
}

// ---------------------------------------------------------------------------------
// Batch mode

// The lines of a file descriptor, each at most kMaxInput bytes kept: a longer one is
// read past to its end without keeping it, so one bad line costs no more memory than a
// good one.
class LineReader {
 public:
  enum Result { kLine, kTooLong, kEnd, kFailed };

  explicit LineReader(int fd) : fd_(fd) {}

  // The next line without its newline; kFailed with errno set when a read fails. A last
  // line without a newline is a line; an empty input has none.
  Result next(std::string* line) {
    line->clear();
    bool tooLong = false, any = false;
    for (;;) {
      if (pos_ == len_) {
        if (end_) return any ? (tooLong ? kTooLong : kLine) : kEnd;
        const ssize_t got = read(fd_, buffer_, sizeof buffer_);
        if (got < 0) {
          if (errno == EINTR) continue;
          return kFailed;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(got);
        end_ = got == 0;
        continue;
      }
      any = true;
      const char* start = buffer_ + pos_;
      const void* newline = std::memchr(start, '\n', len_ - pos_);
      const std::size_t take = newline ? static_cast<const char*>(newline) - start : len_ - pos_;
      if (!tooLong && line->size() + take > kMaxInput) {
        tooLong = true;
        line->clear();
        line->shrink_to_fit();
      }
      if (!tooLong) line->append(start, take);
      pos_ += take;
      if (newline) {
        ++pos_;
        return tooLong ? kTooLong : kLine;
      }
    }
  }

 private:
  int fd_;
  char buffer_[65536];
  std::size_t pos_ = 0, len_ = 0;
  bool end_ = false;
};

// A line's result: the shot, or the error object naming the line (counted from 1).
struct Outcome {
  std::string text;
  bool ok = false;
};

std::string errorLine(const std::string& why, std::size_t lineNumber) {
  return nlohmann::ordered_json{{"error", why}, {"line", lineNumber}}.dump();
}

void playLine(const std::string& text, std::size_t lineNumber, const physics::Simulator& simulator,
              Outcome* outcome) {
  std::string error;
  try {
    outcome->ok = playScene(text, simulator, &outcome->text, &error);
  } catch (const std::bad_alloc&) {
    outcome->ok = false;
    error = "out of memory";
  }
  if (!outcome->ok) outcome->text = errorLine(error, lineNumber);
}

// Lines in flight at most: read ahead of the one to be written next, up to this many
// and this many bytes of their text. A thread the machine's load holds up on one line
// then holds up the writing only, not the other threads, until they are this far
// ahead; and memory stays within a few mebibytes however long the lines.
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kWindowBytes = 8 * kMaxInput;
// Lines written a run at a time when the window is full.
constexpr std::size_t kWakeRun = 256;

// Plays every line of fd on `jobs` threads and writes each result on its own line in
// input order; this thread reads and writes. No thread ever waits for another to finish
// a share of the work, only for lines to play or for the next line to write. Status 0
// when every line was a shot, 1 when any was not (after all were written), or when
// reading or writing failed (with the message).
int runBatch(int fd, const std::string& what, const physics::Simulator& simulator, std::size_t jobs) {
  struct Slot {
    std::string line;
    bool tooLong = false;
    bool done = false;
    Outcome outcome;
  };
  std::vector<Slot> slots(kWindow);
  std::mutex mutex;
  std::condition_variable work, result;
  std::size_t read = 0, taken = 0, written = 0;  // lines read, taken to play, written
  // While this thread waits: the last line of the run it waits for. Woken per run of
  // lines instead of per line, it leaves the cores to the players.
  std::size_t wakeAt = 0;
  bool ended = false;
  auto writable = [&] { return slots[written % kWindow].done && slots[wakeAt % kWindow].done; };
  auto worker = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work.wait(lock, [&] { return ended || taken < read; });
      if (taken == read) return;
      const std::size_t n = taken++;
      Slot& slot = slots[n % kWindow];
      lock.unlock();
      if (slot.tooLong) {
        slot.outcome.ok = false;
        slot.outcome.text = errorLine(std::string("the line is ") + kTooLarge, n + 1);
      } else {
        playLine(slot.line, n + 1, simulator, &slot.outcome);
      }
      lock.lock();
      slot.done = true;
      if ((n == written || n == wakeAt) && writable()) result.notify_one();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < jobs; ++t) threads.emplace_back(worker);
  LineReader reader(fd);
  bool allShots = true;
  int readError = 0;
  std::size_t pendingBytes = 0;  // text of the lines read and not written yet
  errno = 0;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    // Every finished line next in order is written, the lock let go meanwhile.
    while (written < read && slots[written % kWindow].done) {
      Slot& slot = slots[written % kWindow];
      lock.unlock();
      allShots = allShots && slot.outcome.ok;
      pendingBytes -= slot.line.size();
      std::fwrite(slot.outcome.text.data(), 1, slot.outcome.text.size(), stdout);
      std::fputc('\n', stdout);
      slot.outcome = Outcome();
      lock.lock();
      ++written;
    }
    // A full disk or a closed pipe ends the run at once, not after the whole input.
    if (!ended && std::ferror(stdout)) {
      ended = true;
      work.notify_all();
    }
    if (ended && written == read) break;
    if (!ended && read - written < kWindow && pendingBytes < kWindowBytes) {
      Slot& slot = slots[read % kWindow];
      slot.done = false;
      lock.unlock();
      const LineReader::Result r = reader.next(&slot.line);
      const int why = errno;
      lock.lock();
      if (r == LineReader::kLine || r == LineReader::kTooLong) {
        slot.tooLong = r == LineReader::kTooLong;
        pendingBytes += slot.line.size();
        ++read;
        work.notify_one();
      } else {
        if (r == LineReader::kFailed) readError = why;
        ended = true;
        work.notify_all();
      }
      continue;
    }
    wakeAt = written + std::min<std::size_t>(kWakeRun, read - written) - 1;
    result.wait(lock, writable);
  }
  lock.unlock();
  for (std::thread& t : threads) t.join();
  if (readError != 0) {
    std::fflush(stdout);
    return failure(what, readError);
  }
  const int status = standardOutputStatus();
  return status != 0 ? status : allShots ? 0 : 1;
}

int run(int argc, char** argv) {
  std::string path;
  bool table = false;
  std::size_t limit = physics::Simulator::kDefaultEventLimit;
  bool batch = false, jobsGiven = false;
  std::size_t jobs = 1;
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
      if (i + 1 == argc || !wholeNumber(argv[i + 1], 999999999999999999ULL, &limit)) {
        return usageError("--max-events takes a whole number from 1 to 999999999999999999");
      }
      ++i;
    } else if (arg == "--batch") {
      batch = true;
    } else if (arg == "--jobs") {
      if (i + 1 == argc || !wholeNumber(argv[i + 1], kMaxJobs, &jobs)) {
        return usageError("--jobs takes a whole number from 1 to " + std::to_string(kMaxJobs));
      }
      jobsGiven = true;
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
  if (jobsGiven && !batch) return usageError("--jobs goes with --batch");
  if (table && batch) return usageError("--table and --batch do not go together");
  if (batch) {
    const int fd = openInput(path);
    if (fd < 0) return failure(cantRead(path), errno);
    const int status = runBatch(fd, cantRead(path), simulator, jobs);
    if (!isStandardInput(path)) close(fd);
    return status;
  }
  if (table) {
    if (!path.empty()) return usageError("--table takes no input file");
    const std::string out = zelbar_sim::tableJson(simulator.table()).dump();
    errno = 0;
    std::printf("%s\n", out.c_str());
    return standardOutputStatus();
  }
  std::string text;
  if (!readInput(path, &text)) return 1;
  std::string out, error;
  if (!playScene(text, simulator, &out, &error)) return fail(error);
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
