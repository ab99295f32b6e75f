// The sound player forwards requests to its output, by default the SDL2_mixer layer.
#include "game/sound_player.h"

#include "platform/mixer_sound.h"

// Construction loads the effects up front; play requests then reach the output only while
// `enabled` is set and `muted` is clear.
SoundPlayer* sound_player = nullptr;

SoundPlayer::SoundPlayer() : SoundPlayer(std::make_unique<MixerSound>()) {}

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> out) : enabled(1), output(std::move(out)) {
  // Must come before the loads, which dereference the output.
  if (!output) output = std::make_unique<MixerSound>();
  for (const char* path : kEffects) output->load(path);
}

SoundPlayer::~SoundPlayer() = default;

int SoundPlayer::play(const char* path) {
  if (enabled && !muted) output->play(path);
  // Muting does not show in the result: `enabled` 1 with `muted` 1 plays nothing yet returns 1.
  return enabled;
}

int SoundPlayer::play(const char* path, double volume) {
  if (enabled && !muted) output->play(path, volume);
  return enabled;
}
