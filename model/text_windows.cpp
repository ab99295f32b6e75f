// A window ends where a statement begins: at a line that begins with a letter or '#'.
// No statement reads past such a line's first token (numbers and face words that run
// on over line ends never begin with a letter), so a window is read exactly as the
// whole text would be, provided it holds that line too; the next window begins there.
#include "model/text_windows.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/text_scanner.h"

namespace zelbar_model {

namespace {

bool beginsStatement(char c) {
  unsigned char u = static_cast<unsigned char>(c) | 0x20;
  return (u >= 'a' && u <= 'z') || c == '#';
}

// Reads [at, at + bytes) of the file into `into`; false on an error or a short read.
bool readAt(int fd, char* into, size_t bytes, size_t at) {
  while (bytes > 0) {
    ssize_t got = pread(fd, into, bytes, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    bytes -= static_cast<size_t>(got);
    at += static_cast<size_t>(got);
  }
  return true;
}

// The file's size and its modification and change times, which any write moves.
bool stampOf(int fd, long long stamp[5]) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  stamp[0] = static_cast<long long>(info.st_size);
  stamp[1] = static_cast<long long>(info.st_mtim.tv_sec);
  stamp[2] = static_cast<long long>(info.st_mtim.tv_nsec);
  stamp[3] = static_cast<long long>(info.st_ctim.tv_sec);
  stamp[4] = static_cast<long long>(info.st_ctim.tv_nsec);
  return true;
}

}  // namespace

TextWindows::TextWindows(const char* text, size_t size, size_t from, size_t to)
    : text_(text), size_(size), from_(from), to_(to), begin_(text + from), stop_(text + from), end_(text + from),
      windowAt_(from) {}

TextWindows::TextWindows(int fd, size_t size, size_t from, size_t to, size_t windowBytes)
    : fd_(fd), size_(size), from_(from), to_(to), windowBytes_(std::max<size_t>(windowBytes, 16)), begin_(""),
      stop_(""), end_(""), windowAt_(from) {
  failed_ = !stampOf(fd, stamp_) || static_cast<size_t>(stamp_[0]) != size;
}

void TextWindows::rewind() { started_ = false; }

bool TextWindows::checkUnchanged() {
  long long now[5];
  if (!stampOf(fd_, now) || !std::equal(now, now + 5, stamp_)) failed_ = true;
  return !failed_;
}

bool TextWindows::fillBuffer() {
  if (buffer_.size() < windowBytes_) buffer_.resize(windowBytes_);
  size_t want = std::min(buffer_.size(), size_ - heldAt_);
  if (held_ >= want) return true;
  if (!readAt(fd_, buffer_.data() + held_, want - held_, heldAt_ + held_)) return false;
  held_ = want;
  return true;
}

bool TextWindows::next() {
  if (failed_) return false;
  const size_t at = started_ ? windowAt_ + static_cast<size_t>(stop_ - begin_) : from_;
  if (at >= to_) {
    // The last window stays, for messages about the end of the stretch.
    started_ = true;
    return text_ ? false : (checkUnchanged(), false);
  }
  // The lines before the window follow along once a message has counted them.
  if (started_ && linesKnown_) {
    linesBefore_ += lineFeedsIn(begin_, stop_);
  } else {
    linesKnown_ = false;
  }
  started_ = true;
  if (text_) {
    begin_ = text_ + at;
    stop_ = text_ + to_;
    end_ = text_ + size_;
    windowAt_ = at;
    return true;
  }
  // Keep what is held from `at` on: the line at the last window's stop, or the whole
  // stretch again when it fitted in one window.
  if (at >= heldAt_ && at < heldAt_ + held_) {
    size_t keep = heldAt_ + held_ - at;
    std::memmove(buffer_.data(), buffer_.data() + (at - heldAt_), keep);
    held_ = keep;
  } else {
    held_ = 0;
  }
  heldAt_ = at;
  for (;;) {
    if (!fillBuffer()) {
      failed_ = true;
      return false;
    }
    const char* base = buffer_.data();
    const size_t heldEnd = heldAt_ + held_;
    size_t stopAt = at;
    if (to_ <= heldEnd &&
        (heldEnd == size_ || std::memchr(base + (to_ - heldAt_), '\n', heldEnd - to_) != nullptr)) {
      stopAt = to_;
    } else {
      // The last line start after `at` that begins a statement and whose line ends in
      // the buffer: search back from the last line feed.
      const char* first = base + (at - heldAt_);
      const char* p = base + held_;
      while (p > first && p[-1] != '\n') --p;
      // p is past the last line feed; the lines before it are whole.
      while (p > first + 1) {
        const char* lineEnd = p - 1;
        const char* q = lineEnd;
        while (q > first && q[-1] != '\n') --q;
        if (q > first && beginsStatement(*q)) {
          stopAt = heldAt_ + static_cast<size_t>(q - base);
          break;
        }
        p = q;
      }
    }
    if (stopAt > at) {
      begin_ = base;
      stop_ = base + (stopAt - heldAt_);
      end_ = base + held_;
      windowAt_ = at;
      return true;
    }
    // No statement begins in the buffer after `at`: the window must be larger.
    if (buffer_.size() > size_) {
      failed_ = true;  // cannot happen with a file of `size` bytes
      return false;
    }
    buffer_.resize(buffer_.size() * 2);
  }
}

unsigned TextWindows::lineOf(const char* at) {
  if (text_) return 1 + lineFeedsIn(text_, at);
  if (!linesKnown_) {
    linesBefore_ = 0;
    std::vector<char> chunk(size_t(64) << 10);
    for (size_t done = 0; done < windowAt_;) {
      size_t n = std::min(chunk.size(), windowAt_ - done);
      if (!readAt(fd_, chunk.data(), n, done)) break;
      linesBefore_ += lineFeedsIn(chunk.data(), chunk.data() + n);
      done += n;
    }
    linesKnown_ = true;
  }
  return 1 + linesBefore_ + lineFeedsIn(begin_, at);
}

size_t TextWindows::statementStartAfter(const char* text, size_t size, size_t from) {
  for (size_t p = from; p + 1 < size; ++p) {
    const void* nl = std::memchr(text + p, '\n', size - p - 1);
    if (!nl) break;
    p = static_cast<size_t>(static_cast<const char*>(nl) - text);
    if (beginsStatement(text[p + 1])) return p + 1;
  }
  return size;
}

size_t TextWindows::statementStartAfter(int fd, size_t size, size_t from) {
  std::vector<char> chunk(size_t(64) << 10);
  for (size_t at = from; at + 1 < size;) {
    // One byte of overlap, so that a line feed at a chunk's end meets the next byte.
    size_t n = std::min(chunk.size(), size - at);
    if (!readAt(fd, chunk.data(), n, at)) break;
    size_t found = statementStartAfter(chunk.data(), n, 0);
    if (found < n) return at + found;
    at += n - 1;
  }
  return size;
}

}  // namespace zelbar_model
