// Planning a shot's sounds: which file, when, and how loud after mixing.
#include "play/shot_sounds.h"

#include <algorithm>
#include <cmath>

#include "play/sound_files.h"

ShotSounds::ShotSounds(const std::vector<physics::Event>& events) {
  std::vector<double> times;
  std::vector<double> base;
  for (const physics::Event& event : events) {
    const char* path = pathFor(event.kind);
    if (!path) continue;
    planned.push_back(Sound{event.time, path, 0});
    times.push_back(event.time);
    base.push_back(loudness(event.impactSpeed));
  }
  std::vector<double> volumes = mix(times, base);
  for (std::size_t i = 0; i < planned.size(); ++i) planned[i].volume = volumes[i];
}

std::vector<ShotSounds::Sound> ShotSounds::takeDue(double seconds) {
  std::vector<Sound> due;
  while (next < planned.size() && planned[next].time <= seconds) {
    double playing = 0;
    for (const Sound& s : started) {
      if (seconds < s.time + kSoundSeconds) playing += s.volume;
    }
    Sound sound = planned[next++];
    sound.volume = std::max(0.0, std::min(sound.volume, 1 - playing));
    started.push_back(Sound{seconds, sound.path, sound.volume});
    due.push_back(sound);
  }
  return due;
}

const char* ShotSounds::pathFor(physics::EventKind kind) {
  switch (kind) {
    case physics::EventKind::kStrike:
      return sound_files::kCue;
    case physics::EventKind::kBall:
      return sound_files::kBallContact;
    case physics::EventKind::kCushion:
      return sound_files::kCushion;
    case physics::EventKind::kPocket:
      return sound_files::kPocket;
    default:
      return nullptr;
  }
}

double ShotSounds::loudness(double impactSpeed) {
  if (!(impactSpeed > 0)) return 0;
  return std::min(1.0, std::sqrt(impactSpeed / kFullSpeed));
}

std::vector<double> ShotSounds::mix(const std::vector<double>& times, const std::vector<double>& base) {
  const std::size_t n = times.size();
  // playingAt[k]: the sum of base volumes of the sounds playing at the start of sound k
  // (those started at or before it and not yet over). The sum at any moment is at most
  // the sum at the latest start before it, since between starts sounds only end.
  std::vector<double> playingAt(n, 0);
  for (std::size_t k = 0; k < n; ++k) {
    double sum = 0;
    for (std::size_t m = 0; m < n && times[m] <= times[k]; ++m) {
      if (times[k] < times[m] + kSoundSeconds) sum += base[m];
    }
    playingAt[k] = sum;
  }
  std::vector<double> volumes(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    // The loudest moment of sound i is at one of the starts within its span.
    double loudest = 1;
    for (std::size_t k = 0; k < n; ++k) {
      if (times[k] >= times[i] && times[k] < times[i] + kSoundSeconds) loudest = std::max(loudest, playingAt[k]);
    }
    volumes[i] = base[i] / loudest;
  }
  return volumes;
}
