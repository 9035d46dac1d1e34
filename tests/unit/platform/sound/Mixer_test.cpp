/*
 * Runs sounds on a virtual clock, so that positions and end notices can be checked to the
 * millisecond. Calling play takes a free voice and returns a channel, or an empty pointer when it
 * cannot; the voice is released when the sound ends or the channel is stopped. SilentMixer ends
 * its sounds through the clock, while FakeMixer lets the test end a voice and see the volume that
 * reached it.
 */
#include "platform/sound/Mixer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/SilentMixer.hpp"
#include "unit/platform/sound/FakeMixer.hpp"

using namespace platform::sound;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

// Member order matters: the loop is built from the clock and the mixer from the loop, so each is
// constructed after, and destroyed before, what it uses.
struct MixerFixture : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock};
  SilentMixer mixer{loop, 2};
  std::shared_ptr<const Sound> blip = std::make_shared<const Sound>("blip", 500.0);
};

}  // namespace

TEST_F(MixerFixture, ChannelPlaysFromItsStartPositionToTheEndOnTheClock) {
  // Starting at 200 of 500 leaves 300 ms. After 100 ms the position is 300, after 299 the sound
  // has not completed, and at 300 it does.
  auto channel = mixer.play(blip, 200.0);
  ASSERT_TRUE(channel);
  std::vector<std::int64_t> completedAt;
  channel->sigSoundComplete.add([&] { completedAt.push_back(clock.now()); });
  clock.advance(100);
  EXPECT_EQ(channel->position(), 300.0);
  EXPECT_TRUE(channel->isPlaying());
  clock.advance(199);
  EXPECT_TRUE(completedAt.empty());
  clock.advance(1);
  EXPECT_EQ(completedAt, (std::vector<std::int64_t>{300}));
  EXPECT_EQ(channel->position(), 500.0);
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST_F(MixerFixture, StoppedChannelKeepsItsPositionAndNeverCompletes) {
  auto channel = mixer.play(blip);
  int completed = 0;
  channel->sigSoundComplete.add([&] { ++completed; });
  clock.advance(120);
  channel->stop();
  clock.advance(1000);
  EXPECT_EQ(channel->position(), 120.0);
  EXPECT_EQ(completed, 0);
  channel->stop();  // a second stop is harmless
  EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST_F(MixerFixture, RefusesAChannelWhileEveryVoiceIsBusy) {
  auto first = mixer.play(blip);
  auto second = mixer.play(blip);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(mixer.play(blip));
  first->stop();
  EXPECT_TRUE(mixer.play(blip));
  EXPECT_FALSE(mixer.play(nullptr));
}

TEST_F(MixerFixture, CompletionListenerMayStartTheSoundAgain) {
  // A looping player restarts its sound from the end notice of the last playback.
  int laps = 0;
  std::shared_ptr<SoundChannel> current;
  // The lambda captures its own variable by reference, so that variable must outlive the copies
  // registered as listeners. Three playbacks of 500 ms end at 1500, within the 2000 advanced.
  std::function<void()> restart = [&] {
    if (++laps == 3) return;
    current = mixer.play(blip);
    current->sigSoundComplete.add(restart);
  };
  current = mixer.play(blip);
  current->sigSoundComplete.add(restart);
  clock.advance(2000);
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST_F(MixerFixture, ChannelWithoutAnOwnerStillEnds) {
  // The returned channel is dropped at once, so the playback has to go on without the caller until
  // it frees the voice.
  mixer.play(blip);
  EXPECT_EQ(mixer.busyVoices(), 1);
  clock.advance(500);
  EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST(FakeMixerOutput, VolumeReachesTheVoiceClampedAndStopsAtTheEnd) {
  VirtualClock clock;
  EventLoop loop{clock};
  FakeMixer fake{loop, 4};
  auto sound = std::make_shared<const Sound>("hum", 1000.0);
  auto channel = fake.play(sound, 0.0, 0.5);
  ASSERT_TRUE(channel);
  EXPECT_EQ(fake.volumeOf(0), 0.5);
  channel->setVolume(3.0);
  EXPECT_EQ(channel->volume(), 1.0);
  EXPECT_EQ(fake.volumeOf(0), 1.0);
  fake.end(0);
  channel->setVolume(0.2);  // an ended channel no longer reaches the voice
  EXPECT_EQ(fake.volumeOf(0), 1.0);

  fake.setRefusing(true);
  // A refused start gives the voice back, so none counts as busy.
  EXPECT_FALSE(fake.play(sound));
  EXPECT_EQ(fake.busyVoices(), 0);
}

TEST(FakeMixerOutput, DestroyedMixerLeavesItsChannelsStopped) {
  VirtualClock clock;
  EventLoop loop{clock};
  std::shared_ptr<SoundChannel> channel;
  {
    FakeMixer fake{loop, 1};
    channel = fake.play(std::make_shared<const Sound>("hum", 1000.0));
    clock.advance(10);
  }
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(channel->position(), 10.0);
  // Calls on a channel that outlives its mixer must not reach the destroyed mixer.
  channel->stop();
  channel->setVolume(0.5);
}
