// The console streams: closed descriptors 0-2 come back on /dev/null, and a line whose
// reader has gone is dropped without ending the process. Each case runs in a child
// process, since it closes the child's own standard streams or changes its signals.
#include <gtest/gtest.h>

#include <stdio_ext.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"

namespace {

std::string target(int fd) {
  char path[64], link[PATH_MAX] = {};
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(path, link, sizeof link - 1);
  return n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string("<closed>");
}

TEST(Console, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  EXPECT_EXIT(
      {
        std::string before = target(2);
        close(0);
        close(1);
        openStandardStreams();
        // A descriptor opened now must not be one of the three.
        int next = dup(2);
        bool ok = target(0) == "/dev/null" && target(1) == "/dev/null" && target(2) == before && next > 2;
        std::_Exit(ok ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Console, OpenDescriptorsAreLeftAlone) {
  EXPECT_EXIT(
      {
        int fds[2];
        if (pipe(fds) != 0 || dup2(fds[1], 1) != 1) std::_Exit(4);
        std::string before = target(1);
        openStandardStreams();
        std::_Exit(target(1) == before && before != "/dev/null" ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Console, LineIntoAPipeWithoutReaderIsDroppedAndTheProcessLives) {
  EXPECT_EXIT(
      {
        ignoreBrokenPipes();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(4);
        close(fds[0]);  // the reader is gone
        std::FILE* out = fdopen(fds[1], "w");
        int first = writeConsoleLine(out, "F: 1 T: 0.5 fps: 2\n");
        int second = writeConsoleLine(out, "F: 2 T: 1 fps: 2\n");
        // Dropped, not kept for later: nothing is left in the buffer and no error stays.
        std::_Exit(first == 0 && second == 0 && __fpending(out) == 0 && !std::ferror(out) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Console, LineIsWrittenWholeAndFlushed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE* out = fdopen(fds[1], "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(writeConsoleLine(out, "F: 12 T: 0.203 fps: 59.1133\n"), 1);
  char got[64] = {};
  ssize_t n = read(fds[0], got, sizeof got - 1);  // flushed: readable before any close
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "F: 12 T: 0.203 fps: 59.1133\n");
  std::fclose(out);
  close(fds[0]);
}

}  // namespace
