// Sound playback over SDL2_mixer: one device opened for the whole run, sixteen
// channels so that rebounds, contacts and pockets in one step overlap.
//
// SDL2_mixer (and SDL2 beneath it) is opened at run time, not linked: it brings some
// sixty libraries (codecs, sound servers and their helpers) whose loading would hold
// up every start of the game, even on a machine with no sound at all; and since the
// sounds are optional, a machine without the library still plays, silently.
#include "platform/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/regular_file.h"

// The functions of SDL2_mixer and SDL2 the player calls, found in the library at run
// time. The library is never closed: SDL's threads and exit hooks may point into it.
struct MixerLibrary {
  decltype(&SDL_SetHint) setHint = nullptr;
  decltype(&SDL_WasInit) wasInit = nullptr;
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_GetError) getError = nullptr;
  decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
};

namespace {

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool lookUp(void* handle, const char* name, Function& function, std::string& reason) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) reason = std::string(kMixerLibrary) + " has no " + name;
  return function != nullptr;
}

// Opens the library and finds every function; on failure returns the reason.
bool loadLibrary(MixerLibrary& sdl, std::string& reason) {
  void* handle = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    reason = why ? why : kMixerLibrary;
    return false;
  }
  // The SDL2 functions are found through the mixer library, which depends on SDL2.
  return lookUp(handle, "SDL_SetHint", sdl.setHint, reason) && lookUp(handle, "SDL_WasInit", sdl.wasInit, reason) &&
         lookUp(handle, "SDL_InitSubSystem", sdl.initSubSystem, reason) &&
         lookUp(handle, "SDL_QuitSubSystem", sdl.quitSubSystem, reason) &&
         lookUp(handle, "SDL_GetError", sdl.getError, reason) &&
         lookUp(handle, "SDL_RWFromConstMem", sdl.rwFromConstMem, reason) &&
         lookUp(handle, "Mix_OpenAudio", sdl.openAudio, reason) &&
         lookUp(handle, "Mix_CloseAudio", sdl.closeAudio, reason) &&
         lookUp(handle, "Mix_AllocateChannels", sdl.allocateChannels, reason) &&
         lookUp(handle, "Mix_LoadWAV_RW", sdl.loadWavRw, reason) &&
         lookUp(handle, "Mix_FreeChunk", sdl.freeChunk, reason) &&
         lookUp(handle, "Mix_PlayChannelTimed", sdl.playChannelTimed, reason) &&
         lookUp(handle, "Mix_HaltChannel", sdl.haltChannel, reason) &&
         lookUp(handle, "Mix_Playing", sdl.playing, reason) &&
         lookUp(handle, "Mix_Volume", sdl.volume, reason);
}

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
bool openDevice(const MixerLibrary& sdl, bool& ownsAudioSubsystem, std::string& reason) {
  // Interrupts stay the game's: SDL must not catch SIGINT or SIGTERM.
  sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!sdl.wasInit(SDL_INIT_AUDIO)) {
    if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) {
      reason = sdl.getError();
      return false;
    }
    ownsAudioSubsystem = true;
  }
  if (sdl.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    reason = sdl.getError();
    // The subsystem stays until the destructor: shutting it down waits for SDL's ALSA
    // helper thread, which sleeps 100 ms at a time, and that would hold up the start.
    return false;
  }
  return true;
}

}  // namespace

MixerSound::MixerSound() : sdl(std::make_unique<MixerLibrary>()) {
  std::string reason;
  int savedStderr = silenceStderr();
  bool loaded = loadLibrary(*sdl, reason);
  bool opened = loaded && openDevice(*sdl, ownsAudioSubsystem, reason);
  restoreStderr(savedStderr);
  if (!opened) {
    std::fprintf(stderr, "Sound is off: %s\n", reason.c_str());
    std::fflush(stderr);
    return;
  }
  sdl->allocateChannels(kChannels);
  open = true;
}

MixerSound::~MixerSound() {
  if (open) {
    // Chunks may only be freed once no channel plays them.
    sdl->haltChannel(-1);
    for (auto& entry : chunks) {
      if (entry.second) sdl->freeChunk(entry.second);
    }
    sdl->closeAudio();
  }
  if (ownsAudioSubsystem) sdl->quitSubSystem(SDL_INIT_AUDIO);
}

void MixerSound::play(const char* path) { play(path, 1.0); }

Mix_Chunk* MixerSound::chunkFor(const char* path) {
  auto found = chunks.find(path);
  if (found == chunks.end()) {
    // The file is read here, not by SDL, so that only a regular file of a sensible size
    // is read (a FIFO would block the game, a huge file freeze it). Decoding converts
    // to the device's format once, so a replay costs nothing.
    Mix_Chunk* chunk = nullptr;
    std::vector<unsigned char> bytes;
    if (readRegularFile(DataFolder::find().locate(path).c_str(), bytes, kMaxFileBytes) &&
        !bytes.empty()) {
      SDL_RWops* memory = sdl->rwFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (memory) chunk = sdl->loadWavRw(memory, 1);
    }
    found = chunks.emplace(path, chunk).first;
  }
  return found->second;
}

void MixerSound::play(const char* path, double volume) {
  if (!open || !path) return;
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return;
  // The first free channel, as the mixer itself would pick it; its volume is set before
  // the sound starts, so no sample of it plays at the volume of the sound before. When
  // none is free the request is dropped.
  int channel = 0;
  while (channel < kChannels && sdl->playing(channel)) ++channel;
  if (channel == kChannels) return;
  const double gain = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  sdl->volume(channel, static_cast<int>(gain * MIX_MAX_VOLUME + 0.5));
  sdl->playChannelTimed(channel, chunk, 0, -1);
}

void MixerSound::load(const char* path) {
  if (open && path) chunkFor(path);
}

int MixerSound::isOpen() const { return open ? 1 : 0; }

int MixerSound::playingCount() const { return open ? sdl->playing(-1) : 0; }

int MixerSound::cachedCount() const { return static_cast<int>(chunks.size()); }
