// A sound output that only remembers the paths it was asked to play (and, apart, to
// load), in order, so tests can see the game's sound requests without a sound card.
#pragma once

#include <string>
#include <vector>

#include "platform/sound_output.h"

class RecordingSound : public SoundOutput {
 public:
  void play(const char* path) override { paths.emplace_back(path); }
  void load(const char* path) override { loads.emplace_back(path); }
  std::vector<std::string> paths;
  std::vector<std::string> loads;
};
