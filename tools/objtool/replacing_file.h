// ReplacingFile: one output file of objtool, written beside its destination under a
// temporary name and moved into place only once all of it is on disk, so that a full
// disk or any other failure leaves the destination as it was.
#pragma once

#include <cstdio>
#include <string>

namespace objtool {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  // Closes the stream and removes the temporary file if it is still there; an output
  // put into place is kept.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Prepares to write `path`. A symbolic link is followed, so the file it points to is
  // the one replaced, as opening it for writing would. The new file is created in that
  // file's folder with the permissions any new file gets there (umask and default
  // ACL); an existing destination must be writable, as for opening it. A destination
  // that is not a regular file (a device, a FIFO, a terminal) or that names an open
  // descriptor (/dev/stdout, /proc/self/fd/N) has no folder to stand in and is
  // written directly. The stream's descriptor is never 0, 1 or 2, even when one of
  // them was closed. False, with errno, when nothing can be created.
  bool open(const std::string& path);

  // The stream to write to; owned by this object.
  std::FILE* stream() const { return stream_; }

  // Flushes, syncs and closes the stream. False, with errno, on any write error
  // met so far or now.
  bool finish();

  // Moves the finished file into place (an atomic rename over the destination).
  // False, with errno, when it can't; the destination is then as it was.
  bool commit();

  // After commit: puts the old destination back (or removes the new one where there
  // was none), for when a second output of the same run failed to commit.
  void undo();

  // After every output committed: removes the old content kept for undo and syncs the
  // folder so that the rename itself is on disk.
  void settle();

 private:
  std::string destination_;  // the file replaced, links followed
  std::string temporary_;    // empty when writing directly, or once moved away
  std::FILE* stream_ = nullptr;
  bool direct_ = false;
  bool existed_ = false;    // a file stood at destination_ when the write began
  bool exchanged_ = false;  // commit swapped the two names: temporary_ holds the old file
  bool committed_ = false;
};

}  // namespace objtool
