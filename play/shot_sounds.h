// ShotSounds: the sounds of one shot on the real table, planned from its event list
// before the shot is shown: the cue's strike, every ball-ball contact, cushion rebound
// and pocket drop gets its sound at the event's time, with a volume that follows the
// event's impact speed. Volumes are scaled down where sounds overlap, so that the sum
// of the volumes of the sounds playing at any moment never exceeds full scale and the
// mixer never clips.
#pragma once

#include <cstddef>
#include <vector>

#include "physics/physics.h"

class ShotSounds {
 public:
  struct Sound {
    double time;       // seconds since the strike
    const char* path;  // one of the four WAV files, a static string
    double volume;     // 0..1, the gain the sound plays at
  };

  // No sounds.
  ShotSounds() = default;
  // Plans the sounds of `events` (time order, as a shot gives them).
  explicit ShotSounds(const std::vector<physics::Event>& events);

  // The sounds due at or before `seconds` that were not handed out yet, in time order;
  // each sound is handed out once, to start now, at `seconds`. A sound handed out late
  // (a slow frame) may meet sounds the plan did not expect beside it, so its volume is
  // also capped to what the sounds handed out before leave below full scale.
  std::vector<Sound> takeDue(double seconds);
  // Every planned sound, in time order.
  const std::vector<Sound>& sounds() const { return planned; }

  // The WAV file of an event kind, or null for a kind without a sound (rolling,
  // spinning, stop).
  static const char* pathFor(physics::EventKind kind);
  // Volume before mixing, 0..1: the square root of the impact speed over the speed
  // that plays at full volume (kFullSpeed), so loudness grows with energy; capped at 1.
  static double loudness(double impactSpeed);
  // The sum rule: with base volumes v[i] starting at times t[i] (ascending), each
  // playing for kSoundSeconds, returns the volumes v[i] / max(1, M[i]), where M[i] is
  // the largest sum of base volumes playing at any moment of sound i. The sum of the
  // returned volumes of the sounds playing at any moment is then at most 1.
  static std::vector<double> mix(const std::vector<double>& times, const std::vector<double>& base);

  // Impact speed that plays at full volume, table units per second: a hard shot.
  static constexpr double kFullSpeed = 200;
  // How long any of the four sounds may play, seconds: at least the longest of them
  // (the pocket drop, 0.46 s), so that overlaps are never underestimated.
  static constexpr double kSoundSeconds = 0.5;

 private:
  std::vector<Sound> planned;
  std::size_t next = 0;         // first sound not handed out yet
  std::vector<Sound> started;   // handed out: when they started (seconds) and how loud
};
