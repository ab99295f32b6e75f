// The game's four sound effects, by their names under the data folder: the one home of
// these names, for both tables.
#pragma once

namespace sound_files {

constexpr const char* kCushion = "data/bumper.wav";       // a ball rebounds from a cushion
constexpr const char* kPocket = "data/sunk_ball.wav";     // a ball drops into a pocket
constexpr const char* kBallContact = "data/ball_hit.wav"; // two balls meet
constexpr const char* kCue = "data/hit_cue.wav";          // the cue strikes the cue ball

}  // namespace sound_files
