// The sound player forwards requests in order to its output while enabled.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/sound_player.h"
#include "platform/mixer_sound.h"
#include "tests/game/recording_sound.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"

namespace {

TEST(SoundPlayer, ForwardsEveryRequestInOrderAndReturnsEnabled) {
  auto output = std::make_unique<RecordingSound>();
  // The player takes ownership of the output, so the plain pointer is taken before the move and is
  // good only while the player lives.
  RecordingSound* recorder = output.get();
  SoundPlayer player(std::move(output));
  EXPECT_EQ(player.enabled, 1);
  EXPECT_EQ(player.play("data/bumper.wav"), 1);
  EXPECT_EQ(player.play("data/ball_hit.wav"), 1);
  EXPECT_EQ(player.play("data/bumper.wav"), 1);
  EXPECT_EQ(recorder->paths,
            (std::vector<std::string>{"data/bumper.wav", "data/ball_hit.wav", "data/bumper.wav"}));
}

TEST(SoundPlayer, HasTheFourEffectsReadWhenItOpensBeforeAnyRequest) {
  auto output = std::make_unique<RecordingSound>();
  RecordingSound* recorder = output.get();
  SoundPlayer player(std::move(output));
  // Loads are recorded apart from plays, so this fixes the four paths and their order, while the
  // empty paths show that loading asks for no sound.
  EXPECT_EQ(recorder->loads, (std::vector<std::string>{"data/bumper.wav", "data/sunk_ball.wav",
                                                       "data/ball_hit.wav", "data/hit_cue.wav"}));
  EXPECT_TRUE(recorder->paths.empty());
}

// Through SDL's dummy device: once the player is open the effects are decoded, so a
// stroke reads no file (here: the files are gone by then and still play).
TEST(SoundPlayer, TheMixerHasDecodedTheEffectsBeforeTheFirstStroke) {
  zelbar_test::TempDir dir;
  for (const char* effect : SoundPlayer::kEffects) {
    // substr(5) drops the leading "data/", so the files lie directly in the folder that
    // ZELBAR_DATA names.
    ASSERT_TRUE(writeToneWav(dir.file(std::string(effect).substr(5)), 0.5));
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ZELBAR_DATA", dir.path().c_str(), 1);
  auto output = std::make_unique<MixerSound>();
  MixerSound* mixer = output.get();
  {
    // The inner block ends the player, and the mixer it owns, before the variables are unset and
    // the folder goes.
    SoundPlayer player(std::move(output));
    ASSERT_EQ(mixer->isOpen(), 1);
    EXPECT_EQ(mixer->cachedCount(), 4);
    EXPECT_EQ(mixer->playingCount(), 0);
    for (const char* effect : SoundPlayer::kEffects) {
      ASSERT_EQ(std::remove(dir.file(std::string(effect).substr(5)).c_str()), 0);
    }
    player.play("data/hit_cue.wav");
    player.play("data/ball_hit.wav");
    // Both sounds play at once, the second not replacing the first, and the unchanged cache count
    // shows that neither request added an entry.
    EXPECT_EQ(mixer->playingCount(), 2);
    EXPECT_EQ(mixer->cachedCount(), 4);
  }
  unsetenv("ZELBAR_DATA");
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundPlayer, DisabledPlayerForwardsNothing) {
  auto output = std::make_unique<RecordingSound>();
  RecordingSound* recorder = output.get();
  SoundPlayer player(std::move(output));
  // Switched off only after construction, so the effects are already loaded and only play requests
  // are held back.
  player.enabled = 0;
  EXPECT_EQ(player.play("data/hit_cue.wav"), 0);
  EXPECT_TRUE(recorder->paths.empty());
}

TEST(SoundPlayer, WithoutAnAudioDeviceRequestsAreQuietAndHarmless) {
  setenv("SDL_AUDIODRIVER", "zelbar-no-such-driver", 1);
  // Capture starts before the player is built, since the line about sound is printed as it opens.
  testing::internal::CaptureStderr();
  {
    SoundPlayer player;
    // The result is 1 even for a missing file with no device: it reports that the player is
    // enabled, not that anything was heard.
    EXPECT_EQ(player.play("data/bumper.wav"), 1);
    EXPECT_EQ(player.play("no/such/file.wav"), 1);
  }
  std::string err = testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  // At most the one start-up line saying that sound is off.
  EXPECT_EQ(err.rfind("Sound is off", 0), 0u) << err;
  // The first newline is also the last character, so there is one line in all and neither request
  // added another.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

}  // namespace
