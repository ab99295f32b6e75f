// A sound output that only remembers the paths it was asked to play, in order, with
// the volume of each (1 for a request without one), and apart the paths it was asked to
// load, so tests can see the game's sound requests without a sound card.
#pragma once

#include <string>
#include <vector>

#include "platform/sound_output.h"

class RecordingSound : public SoundOutput {
 public:
  void play(const char* path) override { play(path, 1.0); }
  void play(const char* path, double volume) override {
    paths.emplace_back(path);
    volumes.push_back(volume);
  }
  void load(const char* path) override { loads.emplace_back(path); }
  std::vector<std::string> paths;
  std::vector<double> volumes;
  std::vector<std::string> loads;
};
