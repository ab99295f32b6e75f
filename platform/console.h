// The console the game writes to: standard input, output and error as the process
// found them, made safe against the ways a shell or a pipeline can leave them.
#pragma once

#include <cstdio>

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call it first
// thing, before anything opens a file or a connection: the next descriptor opened
// would otherwise be one of them and receive the console's output (an X connection on
// descriptor 1 would take the statistics lines as requests).
void openStandardStreams();

// A write into a pipe whose reader has gone (`zelbar | head -n 1`) then fails with
// EPIPE instead of ending the process with SIGPIPE.
void ignoreBrokenPipes();

// Writes text, a whole line with its newline, on stream and flushes it. A line that
// can't be written (the reader has gone) is dropped: it is not kept for a later flush
// and the stream stays usable. Returns 1 when the line was written, else 0.
int writeConsoleLine(std::FILE* stream, const char* text);
