// SoundOutput: where the game's play requests end up. The sound player forwards each
// request to one output; the machine's mixer is the real one, tests put a recorder here.
#pragma once

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts playing the WAV file at path (relative to the working directory) at full
  // volume and returns at once. Never fails visibly: an unplayable request is dropped.
  virtual void play(const char* path) = 0;
  // The same at `volume`, a gain on the file's samples from 0 (silent) to 1 (as
  // recorded); values outside are taken as the nearer end.
  virtual void play(const char* path, double volume) = 0;
  // Reads what play will need of path now, so that its first play reads no file. Never
  // fails visibly either. The default does nothing.
  virtual void load(const char* /*path*/) {}
};
