// Opening the game's data files for reading. Only regular files are opened: a FIFO
// would block the game for ever and a device could feed it without end, so anything
// else fails exactly as a missing file does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A descriptor open for reading on path (the caller closes it), or -1 when the path
// can't be opened or is not a regular file. Never blocks: a FIFO is refused at once.
int openRegularFile(const char* path);

// The whole content of the regular file at path into bytes; false (bytes empty) when
// openRegularFile refuses it, it can't be read, or it holds more than maxBytes (seen
// from its size before anything is read, and while reading, should it grow).
bool readRegularFile(const char* path, std::vector<unsigned char>& bytes,
                     std::size_t maxBytes = SIZE_MAX);
