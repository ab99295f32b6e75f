// The sound player forwards requests in order to its output while enabled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/sound_player.h"
#include "tests/game/recording_sound.h"

namespace {

TEST(SoundPlayer, ForwardsEveryRequestInOrderAndReturnsEnabled) {
  auto output = std::make_unique<RecordingSound>();
  RecordingSound* recorder = output.get();
  SoundPlayer player(std::move(output));
  EXPECT_EQ(player.enabled, 1);
  EXPECT_EQ(player.play("data/bumper.wav"), 1);
  EXPECT_EQ(player.play("data/ball_hit.wav"), 1);
  EXPECT_EQ(player.play("data/bumper.wav"), 1);
  EXPECT_EQ(recorder->paths,
            (std::vector<std::string>{"data/bumper.wav", "data/ball_hit.wav", "data/bumper.wav"}));
}

TEST(SoundPlayer, DisabledPlayerForwardsNothing) {
  auto output = std::make_unique<RecordingSound>();
  RecordingSound* recorder = output.get();
  SoundPlayer player(std::move(output));
  player.enabled = 0;
  EXPECT_EQ(player.play("data/hit_cue.wav"), 0);
  EXPECT_TRUE(recorder->paths.empty());
}

TEST(SoundPlayer, WithoutAnAudioDeviceRequestsAreQuietAndHarmless) {
  setenv("SDL_AUDIODRIVER", "zelbar-no-such-driver", 1);
  testing::internal::CaptureStderr();
  {
    SoundPlayer player;
    EXPECT_EQ(player.play("data/bumper.wav"), 1);
    EXPECT_EQ(player.play("no/such/file.wav"), 1);
  }
  std::string err = testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  // At most the one start-up line saying that sound is off.
  EXPECT_EQ(err.rfind("Sound is off", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

}  // namespace
