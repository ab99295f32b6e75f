// Descriptors 0 to 2 kept open, SIGPIPE ignored, console lines dropped when unwritable.
#include "platform/console.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

void openStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower descriptors are open by now, so this is normally fd itself.
    int null = open("/dev/null", O_RDWR);
    if (null < 0) continue;  // nothing better to put there
    if (null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

int writeConsoleLine(std::FILE* stream, const char* text) {
  std::fputs(text, stream);
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return 1;
  // Left in the buffer, the line would be written again before every later one.
  __fpurge(stream);
  std::clearerr(stream);
  return 0;
}
