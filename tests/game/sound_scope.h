// Installs a recording sound player as the global `sound_player` for one test and
// removes it again, so that game code's sound requests can be read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/sound_player.h"
#include "tests/game/recording_sound.h"

class SoundScope {
 public:
  SoundScope() {
    auto output = std::make_unique<RecordingSound>();
    recorder = output.get();
    player = std::make_unique<SoundPlayer>(std::move(output));
    sound_player = player.get();
  }
  ~SoundScope() { sound_player = nullptr; }
  const std::vector<std::string>& paths() const { return recorder->paths; }
  // The volume of each request, 1 for one made without a volume.
  const std::vector<double>& volumes() const { return recorder->volumes; }
  void clear() {
    recorder->paths.clear();
    recorder->volumes.clear();
  }

 private:
  std::unique_ptr<SoundPlayer> player;
  RecordingSound* recorder;  // owned by player
};
