// MixerSound: plays WAV files through SDL2_mixer without blocking the caller. Sounds
// mix with those still playing; each file is decoded once and kept, by path. With no
// audio device it says so once, at construction, and drops every request silently.
// Files above kMaxFileBytes are never read.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/sound_output.h"

struct Mix_Chunk;
struct MixerLibrary;

class MixerSound : public SoundOutput {
 public:
  // Loads SDL2_mixer and opens the audio device (SDL picks the driver;
  // SDL_AUDIODRIVER overrides it). When either fails, prints one line on standard
  // error and stays silent for its whole life.
  MixerSound();
  // Stops every sound, frees the decoded files, closes the device and shuts down SDL's
  // audio subsystem if this player started it (after a failed open too, so that the
  // shutdown's wait falls at exit, not at start-up).
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  // Starts path on a free channel and returns at once. A path "data/NAME" names a file
  // of the game's art, read from the DataFolder in force. The first request for a path
  // (or load) decodes the file; a file that can't be decoded, is not a regular file (a
  // FIFO, a device) or holds more than kMaxFileBytes stays silent for the rest of the
  // run. Nothing is printed. When all channels are busy the request is dropped.
  void play(const char* path) override;
  // The same at `volume` (0 silent .. 1 as recorded), set on the channel before the
  // sound starts on it. A request without a volume plays at full volume, whatever
  // volume the channel last had.
  void play(const char* path, double volume) override;
  // Decodes path as its first play would, without playing it; once per path.
  void load(const char* path) override;

  // 1 when the audio device is open.
  int isOpen() const;
  // The number of channels playing right now.
  int playingCount() const;
  // The number of paths requested so far (decoded or found unplayable).
  int cachedCount() const;

  // How many sounds can play at once.
  static constexpr int kChannels = 16;
  // The largest sound file read, in bytes: 16 MB, some six minutes of CD-quality
  // stereo. A larger one is skipped like a missing one instead of being read whole.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

 private:
  // SDL2_mixer's functions, looked up at run time so that the game starts without
  // loading the library; owned.
  std::unique_ptr<MixerLibrary> sdl;
  bool open = false;
  bool ownsAudioSubsystem = false;
  // Decoded files by path; null for a path that couldn't be decoded. Owned.
  std::map<std::string, Mix_Chunk*> chunks;

  // The decoded file of path, read on the first request; null when unplayable.
  Mix_Chunk* chunkFor(const char* path);
};
