// The SDL2_mixer sound layer: quiet without a device, requests that return at once
// and overlap, one decoding per file, and real samples through SDL's disk driver, at
// the volume asked for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/mixer_sound.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"

namespace {

// Each test gets its own folder of sounds and its own SDL audio driver choice.
class MixerSoundTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  std::string file(const std::string& name) const { return dir.file(name); }
  static int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
  }
  zelbar_test::TempDir dir;
};

TEST_F(MixerSoundTest, NoDeviceSaysSoOnceAndDropsEveryRequestSilently) {
  ASSERT_TRUE(writeToneWav(file("tone.wav"), 0.5));
  setenv("SDL_AUDIODRIVER", "zelbar-no-such-driver", 1);
  testing::internal::CaptureStderr();
  MixerSound sound;
  std::string atStart = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sound.isOpen(), 0);
  EXPECT_EQ(atStart.rfind("Sound is off: ", 0), 0u) << atStart;
  EXPECT_EQ(lineCount(atStart), 1) << atStart;

  testing::internal::CaptureStderr();
  sound.play(file("tone.wav").c_str());
  sound.play(file("missing.wav").c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sound.playingCount(), 0);
  EXPECT_EQ(sound.cachedCount(), 0);
}

TEST_F(MixerSoundTest, SystemAudioLibrariesPrintNothingOfTheirOwnAtStartUp) {
  // ALSA without a card prints several lines of its own; with one it prints none.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  testing::internal::CaptureStderr();
  MixerSound sound;
  std::string atStart = testing::internal::GetCapturedStderr();
  if (sound.isOpen()) {
    EXPECT_EQ(atStart, "");
  } else {
    EXPECT_EQ(atStart.rfind("Sound is off: ", 0), 0u) << atStart;
    EXPECT_EQ(lineCount(atStart), 1) << atStart;
  }
}

TEST_F(MixerSoundTest, MissingOrBrokenFilesPlayNothingAndPrintNothing) {
  std::ofstream(file("broken.wav")) << "RIFF not really a wave";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  testing::internal::CaptureStderr();
  sound.play(file("missing.wav").c_str());
  sound.play(file("broken.wav").c_str());
  sound.play(file("missing.wav").c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sound.playingCount(), 0);
  EXPECT_EQ(sound.cachedCount(), 2);
}

TEST_F(MixerSoundTest, FifoDeviceOrFolderIsSilentAndNeverBlocks) {
  ASSERT_TRUE(writeToneWav(file("tone.wav"), 0.5));
  ASSERT_EQ(mkfifo(file("fifo.wav").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", file("zero.wav").c_str()), 0);
  ASSERT_EQ(mkdir(file("folder.wav").c_str(), 0700), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  testing::internal::CaptureStderr();
  // Should a request block after all, the alarm ends the test binary instead of hanging it.
  alarm(20);
  sound.play(file("fifo.wav").c_str());
  sound.play(file("zero.wav").c_str());
  sound.play(file("folder.wav").c_str());
  alarm(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sound.playingCount(), 0);
  EXPECT_EQ(sound.cachedCount(), 3);
  // A real file beside them still plays.
  sound.play(file("tone.wav").c_str());
  EXPECT_EQ(sound.playingCount(), 1);
}

struct SizeCase {
  const char* name;
  off_t size;  // the file's size: a short tone, then a hole of zeros
  bool plays;
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class SoundFileSize : public MixerSoundTest, public ::testing::WithParamInterface<SizeCase> {};

// A 300 MB sound used to be read whole at the stroke that first played it, freezing the
// game for 22 s. The files here are sparse: large on paper, nothing on disk.
TEST_P(SoundFileSize, FilesAboveTheLimitAreSkippedLikeMissingOnes) {
  const SizeCase c = GetParam();
  ASSERT_TRUE(writeToneWav(file("big.wav"), 0.5));
  ASSERT_EQ(truncate(file("big.wav").c_str(), c.size), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  testing::internal::CaptureStderr();
  sound.play(file("big.wav").c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sound.playingCount(), c.plays ? 1 : 0);
  EXPECT_EQ(sound.cachedCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SoundFileSize,
    ::testing::Values(SizeCase{"AtTheLimit", static_cast<off_t>(MixerSound::kMaxFileBytes), true},
                      SizeCase{"OneByteMore", static_cast<off_t>(MixerSound::kMaxFileBytes) + 1, false},
                      SizeCase{"ThreeHundredMegabytes", off_t{300} << 20, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerSoundTest, ALoadedFileIsDecodedThenAndPlaysWithoutBeingReadAgain) {
  ASSERT_TRUE(writeToneWav(file("hit.wav"), 5.0));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  sound.load(file("hit.wav").c_str());
  sound.load(file("missing.wav").c_str());
  EXPECT_EQ(sound.cachedCount(), 2);
  EXPECT_EQ(sound.playingCount(), 0);
  ASSERT_EQ(std::remove(file("hit.wav").c_str()), 0);
  sound.play(file("hit.wav").c_str());
  sound.play(file("missing.wav").c_str());
  EXPECT_EQ(sound.playingCount(), 1);
  EXPECT_EQ(sound.cachedCount(), 2);
}

TEST_F(MixerSoundTest, RequestsOverlapInsteadOfCuttingEachOtherOff) {
  ASSERT_TRUE(writeToneWav(file("a.wav"), 5.0));
  ASSERT_TRUE(writeToneWav(file("b.wav"), 5.0, 22050, 8000, 660.0));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  sound.play(file("a.wav").c_str());
  sound.play(file("b.wav").c_str());
  sound.play(file("a.wav").c_str());
  EXPECT_EQ(sound.playingCount(), 3);
}

TEST_F(MixerSoundTest, EachFileIsDecodedOnceAndPlayedFromTheCache) {
  ASSERT_TRUE(writeToneWav(file("hit.wav"), 5.0));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  sound.play(file("hit.wav").c_str());
  EXPECT_EQ(sound.cachedCount(), 1);
  // The file is gone, but its decoded samples are not.
  ASSERT_EQ(std::remove(file("hit.wav").c_str()), 0);
  sound.play(file("hit.wav").c_str());
  EXPECT_EQ(sound.playingCount(), 2);
  EXPECT_EQ(sound.cachedCount(), 1);
}

TEST_F(MixerSoundTest, TheGamesDataNamesAreReadFromTheArtFolder) {
  ASSERT_TRUE(writeToneWav(file("hit.wav"), 5.0));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ZELBAR_DATA", dir.path().c_str(), 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  sound.play("data/hit.wav");
  sound.play("data/missing.wav");
  unsetenv("ZELBAR_DATA");
  EXPECT_EQ(sound.playingCount(), 1);
}

TEST_F(MixerSoundTest, MoreRequestsThanChannelsAreDroppedNotQueued) {
  ASSERT_TRUE(writeToneWav(file("long.wav"), 5.0));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerSound sound;
  ASSERT_EQ(sound.isOpen(), 1);
  for (int i = 0; i < MixerSound::kChannels + 4; ++i) sound.play(file("long.wav").c_str());
  EXPECT_EQ(sound.playingCount(), MixerSound::kChannels);
}

// Waits (at a real device's pace) until nothing plays any more; false after 10 s.
bool waitUntilQuiet(const MixerSound& sound) {
  for (int i = 0; i < 500 && sound.playingCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return sound.playingCount() == 0;
}

// The 16-bit signed samples the disk driver wrote to path.
std::vector<std::int16_t> samplesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST_F(MixerSoundTest, AVolumeScalesTheSamplesAndAPlainRequestPlaysAtFullVolume) {
  ASSERT_TRUE(writeToneWav(file("tone.wav"), 0.25));
  const std::string out = file("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    MixerSound sound;
    ASSERT_EQ(sound.isOpen(), 1);
    // A quarter of the volume, then the same channel without a volume.
    sound.play(file("tone.wav").c_str(), 0.25);
    ASSERT_TRUE(waitUntilQuiet(sound));
    sound.play(file("tone.wav").c_str());
    ASSERT_TRUE(waitUntilQuiet(sound));
  }
  std::vector<std::int16_t> samples = samplesOf(out);
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (!first) first = i;
    last = i;
  }
  ASSERT_GT(last, first);
  // The two tones lie at the two ends of the sound written; an eighth of the span is
  // shorter than either.
  const std::size_t part = (last - first) / 8;
  auto peak = [&](std::size_t from, std::size_t to) {
    int most = 0;
    for (std::size_t i = from; i < to; ++i) most = std::max(most, std::abs(static_cast<int>(samples[i])));
    return most;
  };
  const int quiet = peak(first, first + part);
  const int loud = peak(last - part, last + 1);
  EXPECT_GT(loud, 5000);
  EXPECT_NEAR(static_cast<double>(quiet) / loud, 0.25, 0.03) << quiet << " " << loud;
}

TEST_F(MixerSoundTest, ARealWavComesOutOfTheDiskDriverAsNonSilentSamples) {
  ASSERT_TRUE(writeToneWav(file("tone.wav"), 0.25));
  const std::string out = file("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    MixerSound sound;
    ASSERT_EQ(sound.isOpen(), 1);
    sound.play(file("tone.wav").c_str());
    // The disk driver writes at the pace of a real device; wait for the tone to end.
    ASSERT_TRUE(waitUntilQuiet(sound));
  }
  std::vector<std::int16_t> samples = samplesOf(out);
  ASSERT_GE(samples.size(), 2u);
  // The device runs 16-bit signed samples in the machine's order.
  int loud = 0;
  int peak = 0;
  for (std::int16_t s : samples) {
    int magnitude = s < 0 ? -s : s;
    if (magnitude > 1000) ++loud;
    if (magnitude > peak) peak = magnitude;
  }
  EXPECT_GT(loud, 1000) << "peak " << peak << " in " << samples.size() << " samples";
}

}  // namespace
