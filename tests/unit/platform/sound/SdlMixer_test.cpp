#include "platform/sound/SdlMixer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/sound/SoundLibrary.hpp"
#include "unit/platform/sound/WavWriter.hpp"

using namespace platform::sound;
using platform::runtime::EventLoop;
using platform::runtime::RealClock;

namespace {

// SDL's "dummy" driver consumes audio in real time without a device, so the output's own thread
// and its finish notices are exercised as with a sound card.
struct SdlMixerFixture : ::testing::Test {
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // One folder per test: ctest runs the cases of this file in parallel.
    folder = std::filesystem::path(VP_BINARY_DIR) / "test-output" / "sdl-mixer" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    fixtures::writeWav(folder / "short.wav", 30);
    fixtures::writeWav(folder / "long.wav", 60000);
    auto opened = SdlMixer::open(loop, 2);
    if (!opened) GTEST_SKIP() << opened.error().message;
    mixer = std::move(opened).value();
    library = std::make_unique<SoundLibrary>(*mixer, folder);
  }
  void TearDown() override {
    library.reset();
    mixer.reset();
  }
  RealClock clock;
  EventLoop loop{clock};
  std::filesystem::path folder;
  std::unique_ptr<SdlMixer> mixer;
  std::unique_ptr<SoundLibrary> library;
};

}  // namespace

TEST_F(SdlMixerFixture, OnlyOneOutputOpensAtATime) { EXPECT_FALSE(SdlMixer::open(loop, 2)); }

TEST_F(SdlMixerFixture, EndOfPlaybackArrivesOnTheLoopThread) {
  auto sound = library->get("short");
  ASSERT_TRUE(sound) << sound.error().message;
  EXPECT_NEAR((*sound)->lengthMs(), 30.0, 1.0);
  auto channel = mixer->play(*sound);
  ASSERT_TRUE(channel);
  std::thread::id completedOn;
  channel->sigSoundComplete.add([&] { completedOn = std::this_thread::get_id(); });
  // Waits on the output's own pace (real audio time), not on a timer.
  EXPECT_TRUE(loop.runUntil([&] { return !channel->isPlaying(); }));
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  EXPECT_EQ(mixer->busyVoices(), 0);
}

TEST_F(SdlMixerFixture, StopFreesTheVoiceWithoutACompletion) {
  auto sound = library->get("long");
  ASSERT_TRUE(sound);
  auto first = mixer->play(*sound, 1000.0);
  auto second = mixer->play(*sound);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(mixer->play(*sound));
  int completed = 0;
  first->sigSoundComplete.add([&] { ++completed; });
  first->stop();
  EXPECT_TRUE(loop.runUntil([&] { return mixer->busyVoices() == 1; }));
  EXPECT_TRUE(mixer->play(*sound, 59999.9));
  EXPECT_EQ(completed, 0);
}
