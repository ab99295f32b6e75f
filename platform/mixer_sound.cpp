// Sound playback over SDL2_mixer: one device opened for the whole run, sixteen
// channels so that rebounds, contacts and pockets in one step overlap.
#include "platform/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/regular_file.h"

#include "platform/data_folder.h"

namespace {

// The system's audio libraries (ALSA above all) print several lines of their own
// when they find no device; the player says it once, in its own words. So while the
// device is opened the standard error stream goes to /dev/null. Returns the saved
// stream for restoreStderr, or -1 when it couldn't be saved (nothing redirected).
int silenceStderr() {
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  return saved;
}

void restoreStderr(int saved) {
  std::fflush(stderr);
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  close(saved);
}

// Opens SDL's audio and the mixer; on failure returns SDL's reason.
bool openDevice(bool& ownsAudioSubsystem, std::string& reason) {
  // Interrupts stay the game's: SDL must not catch SIGINT or SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      reason = SDL_GetError();
      return false;
    }
    ownsAudioSubsystem = true;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    reason = Mix_GetError();
    // The subsystem stays until the destructor: shutting it down waits for SDL's ALSA
    // helper thread, which sleeps 100 ms at a time, and that would hold up the start.
    return false;
  }
  return true;
}

}  // namespace

MixerSound::MixerSound() {
  std::string reason;
  int savedStderr = silenceStderr();
  bool opened = openDevice(ownsAudioSubsystem, reason);
  restoreStderr(savedStderr);
  if (!opened) {
    std::fprintf(stderr, "Sound is off: %s\n", reason.c_str());
    std::fflush(stderr);
    return;
  }
  Mix_AllocateChannels(kChannels);
  open = true;
}

MixerSound::~MixerSound() {
  if (open) {
    // Chunks may only be freed once no channel plays them.
    Mix_HaltChannel(-1);
    for (auto& entry : chunks) {
      if (entry.second) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
  }
  if (ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSound::play(const char* path) {
  if (!open || !path) return;
  auto found = chunks.find(path);
  if (found == chunks.end()) {
    // The file is read here, not by SDL, so that only a regular file is read (a FIFO
    // would block the game). Decoding converts to the device's format once, so a
    // replay costs nothing.
    Mix_Chunk* chunk = nullptr;
    std::vector<unsigned char> bytes;
    if (readRegularFile(DataFolder::find().locate(path).c_str(), bytes) && !bytes.empty()) {
      SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (memory) chunk = Mix_LoadWAV_RW(memory, 1);
    }
    found = chunks.emplace(path, chunk).first;
  }
  if (!found->second) return;
  // -1: the first free channel; when none is free the request is dropped.
  Mix_PlayChannel(-1, found->second, 0);
}

int MixerSound::isOpen() const { return open ? 1 : 0; }

int MixerSound::playingCount() const { return open ? Mix_Playing(-1) : 0; }

int MixerSound::cachedCount() const { return static_cast<int>(chunks.size()); }
