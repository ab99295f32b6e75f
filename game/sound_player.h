// SoundPlayer: the game's sound effects. Play requests name a WAV file by path and
// return at once; the sound plays on the platform's side while the game goes on.
// One player lives for the whole run, reached through `sound_player`.
#pragma once

#include <memory>

#include "platform/sound_output.h"
#include "play/sound_files.h"

class SoundPlayer {
 public:
  // The game's sound effects: cushion rebound, ball into a pocket, ball contact, cue
  // strike. Both constructors have the output read all four, so that the first stroke
  // after the player opens (once the intro is on screen) waits for no file.
  static constexpr const char* kEffects[4] = {sound_files::kCushion, sound_files::kPocket,
                                              sound_files::kBallContact, sound_files::kCue};

  // Plays through the machine's audio device (silent when there is none).
  SoundPlayer();
  // Plays through the given output, which the player now owns (tests record with it);
  // a null output means the audio device.
  explicit SoundPlayer(std::unique_ptr<SoundOutput> output);
  // Stops the sounds still playing and releases the output.
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts the WAV file at path (relative to the working directory) when `enabled`
  // is set and returns at once. Returns `enabled`. A missing or unplayable file is
  // not reported.
  int play(const char* path);
  // The same at `volume`, from 0 (silent) to 1 (the file as recorded). Returns `enabled`.
  int play(const char* path, double volume);

  int enabled;  // 1: requests are carried out; set by the constructors, never cleared by the game
  int muted = 0;  // 1: the player turned all sound off (requests are dropped)

 private:
  std::unique_ptr<SoundOutput> output;  // owned; never null
};

// The program's one sound player; null until the program creates it. Ball events and
// the cue strike play through it only when it is set. Owned by the program.
extern SoundPlayer* sound_player;
