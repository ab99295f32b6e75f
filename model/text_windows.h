// One stretch of an OBJ text, handed to the reader's passes a window at a time, so that
// a large file is never held whole: only a window per thread and the model's arrays
// are in memory while it is read.
#pragma once

#include <cstddef>
#include <vector>

namespace zelbar_model {

class TextWindows {
 public:
  // The stretch [from, to) of a text held in memory, as one window; the text after `to`
  // stays readable. The text must outlive this object.
  TextWindows(const char* text, size_t size, size_t from, size_t to);
  // The stretch [from, to) of a file of `size` bytes open for reading as fd (which stays
  // the caller's and must outlive this object), read with pread, so that stretches of
  // one file may be read on threads of their own. Windows are windowBytes long (at
  // least 16), longer only where no statement begins within that many bytes.
  TextWindows(int fd, size_t size, size_t from, size_t to, size_t windowBytes = kWindowBytes);

  // Small enough that a window stays in the processor's cache between the kernel's
  // copy and the passes that read it; large enough that the system calls don't count.
  static constexpr size_t kWindowBytes = size_t(256) << 10;
  TextWindows(const TextWindows&) = delete;
  TextWindows& operator=(const TextWindows&) = delete;
  TextWindows(TextWindows&&) = default;

  // Moves to the next window; false when the stretch is done or the file could not be
  // read as it was (failed()). The first call gives the first window.
  bool next();
  // Back to before the first window, for the next pass.
  void rewind();

  // The current window. Its statements are those that begin in [begin(), stop()):
  // begin() and stop() are line starts at which a statement begins (a line that
  // begins with a letter or '#', or the stretch's ends). The bytes [begin(), end())
  // are held, and they take in the whole line at stop() (or run to the end of the
  // text), so a statement that looks past its own end finds there what it would find
  // in the whole text.
  const char* begin() const { return begin_; }
  const char* stop() const { return stop_; }
  const char* end() const { return end_; }

  // True when a read failed, came back short, or the file's size or times changed
  // since `size` was taken: the file changed while it was read.
  bool failed() const { return failed_; }

  // The 1-based line in the whole text of a position in [begin(), end()] of the
  // current window. For a file the lines before the window are counted from the file
  // once a window asks, which only messages do.
  unsigned lineOf(const char* at);

  // The first line start at or after `from` that begins with a letter or '#' (where a
  // statement must begin, so a stretch may start there), or `size` when there is none
  // (or the file can't be read).
  static size_t statementStartAfter(const char* text, size_t size, size_t from);
  static size_t statementStartAfter(int fd, size_t size, size_t from);

 private:
  bool fillBuffer();
  bool checkUnchanged();

  const char* text_ = nullptr;  // the text in memory, or null for a file
  int fd_ = -1;
  size_t size_, from_, to_;
  size_t windowBytes_ = kWindowBytes;
  bool started_ = false;
  bool failed_ = false;
  // The file's bytes [heldAt_, heldAt_ + held_) are in buffer_.
  std::vector<char> buffer_;
  size_t heldAt_ = 0, held_ = 0;
  const char* begin_ = nullptr;
  const char* stop_ = nullptr;
  const char* end_ = nullptr;
  size_t windowAt_ = 0;         // the file offset of begin()
  unsigned linesBefore_ = 0;    // line feeds before windowAt_; 0 with linesKnown_ false
  bool linesKnown_ = false;
  long long stamp_[5] = {0, 0, 0, 0, 0};  // size, modification and change times at the start
};

}  // namespace zelbar_model
