/*
 * Exercises the static sound manager against a silent mixer driven by a virtual clock, so that
 * sounds end at exact milliseconds without real waiting. Each test gets freshly written WAV files
 * of known length, a mixer with a set number of voices and a table of effect slots. Completion
 * events are collected as text in one list, and the tests compare it with slot numbers, volumes
 * and positions after moving the clock.
 */
#include "framework/audio/SoundManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/sound/SilentMixer.hpp"

namespace {

using framework::audio::SoundManager;
using framework::audio::SoundManagerEvent;
namespace fs = std::filesystem;

// A silent 16-bit mono WAV file of the given length.
void writeWav(const fs::path& file, int ms) {
  // At 8000 samples a second and 2 bytes a sample, one millisecond takes 16 bytes, so 200 ms gives
  // 3200.
  const std::uint32_t rate = 8000, bytes = rate / 1000 * 2 * static_cast<std::uint32_t>(ms);
  std::ofstream out(file, std::ios::binary);
  // Writes the number in the machine's own byte order, which matches the WAV format on
  // little-endian machines.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows its own field: 36 bytes of header plus the samples, so 3236
  // for 200 ms. The format fields say PCM, one channel, 16000 bytes a second, 2 bytes a frame and
  // 16 bits a sample.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2),
      u16(2), u16(16), out.write("data", 4), u32(bytes);
  const std::vector<char> silence(bytes, 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Each name is also the file name without ".wav". The tests' clock steps depend on these lengths,
// so change them together with makeFolder.
constexpr const char* kFlip = "com.quenta.videopoker.audio.Flip";                                    // 200 ms
constexpr const char* kApplause = "com.quenta.videopoker.audio.Applause";                            // 1000 ms
constexpr const char* kSpin = "com.quenta.games.videopokercontainer.bonusGame.slot.sound.SlotSpin";  // 300 ms
constexpr const char* kMusic = "music";                                                              // 2000 ms

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { start(32); }
  // The manager is static and outlives the fixture, so it must let go of the library before the
  // members are destroyed.
  void TearDown() override { SoundManager::attach(nullptr); }

  // Builds the audio stack, and may be called again within a test for another voice count. The
  // order matters: the manager is detached first, then the library goes before the mixer it refers
  // to is replaced.
  void start(int voices) {
    SoundManager::attach(nullptr);
    library.reset();
    mixer = std::make_unique<platform::sound::SilentMixer>(loop, voices);
    library = std::make_unique<platform::sound::SoundLibrary>(*mixer, folder);
    SoundManager::attach(library.get());
    // Slots are the manager's own table, separate from the mixer's voices; a sound needs one of
    // each.
    SoundManager::init(32);
    SoundManager::addEventListener(SoundManagerEvent::ON_SOUND_IS_COMPLETE, [this](platform::display::Event& e) {
      auto& done = static_cast<SoundManagerEvent&>(e);
      // The pointer form of any_cast gives null instead of throwing when no int was passed. A
      // caller of 7 is recorded as the name plus "#7", no caller as the bare name.
      const int* caller = std::any_cast<int>(&done.params.caller);
      completed.push_back(done.params.soundName + (caller ? "#" + std::to_string(*caller) : ""));
    });
  }

  static fs::path makeFolder() {
    // ctest runs the cases in parallel: one folder each.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(VP_BINARY_DIR) / "test-data" / "sound-manager" / test->name();
    fs::create_directories(dir);
    writeWav(dir / (std::string(kFlip) + ".wav"), 200);
    writeWav(dir / (std::string(kApplause) + ".wav"), 1000);
    writeWav(dir / (std::string(kSpin) + ".wav"), 300);
    writeWav(dir / (std::string(kMusic) + ".wav"), 2000);
    return dir;
  }

  // Reaches the current music channel through resumeMusic, which returns null when there is
  // nothing to resume, so call it only after music has been started and has not ended.
  double musicVolume() const { return SoundManager::resumeMusic()->volume(); }

  // Declaration order matters: the loop uses the clock, the mixer the loop, and the library both
  // mixer and folder. Destruction runs the other way round.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  fs::path folder = makeFolder();
  std::unique_ptr<platform::sound::SilentMixer> mixer;
  std::unique_ptr<platform::sound::SoundLibrary> library;
  std::vector<std::string> completed;
};

TEST_F(SoundManagerTest, EffectEndsWithItsNameAndCallerAndFreesItsSlot) {
  // After the name come the looping flag, the flag for lowering the music, and the caller handed
  // back on completion. The result is the slot number.
  EXPECT_EQ(SoundManager::playFX(kFlip, false, false, 7), 0);
  EXPECT_EQ(SoundManager::playFX(kApplause), 1);
  EXPECT_EQ(SoundManager::isFXPlaying(kApplause), 1);
  clock.advance(199);
  EXPECT_TRUE(completed.empty());
  clock.advance(1);
  EXPECT_EQ(completed, std::vector<std::string>{std::string(kFlip) + "#7"});
  EXPECT_EQ(SoundManager::isFXPlaying(kFlip), -1);
  // Slot 1 still holds the longer effect, so getting 0 shows that the lowest free slot is reused.
  EXPECT_EQ(SoundManager::playFX(kFlip), 0) << "the freed slot is the first free one again";
}

TEST_F(SoundManagerTest, InitAppendsSlotsAndLeavesPlayingEffectsAlone) {
  const int slot = SoundManager::playFX(kApplause, false, false);
  SoundManager::init(32);
  // The fixture already made 32 slots, and 32 more make 64.
  EXPECT_EQ(SoundManager::numSlots(), 64);
  EXPECT_EQ(SoundManager::isFXPlaying(kApplause), slot);
  EXPECT_TRUE(SoundManager::channelOf(slot)->isPlaying());
  clock.advance(1000);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SoundManagerTest, MusicStaysLoweredUntilTheLastLoweringEffectIsGone) {
  ASSERT_TRUE(SoundManager::playMusic(kMusic));
  EXPECT_DOUBLE_EQ(musicVolume(), 1.0);
  SoundManager::playFX(kFlip, false, false);
  EXPECT_DOUBLE_EQ(musicVolume(), 1.0) << "an effect that does not ask leaves the music";
  SoundManager::playFX(kFlip);                           // lowers, ends at 200 ms
  const int applause = SoundManager::playFX(kApplause);  // lowers, would end at 1000 ms
  EXPECT_DOUBLE_EQ(musicVolume(), SoundManager::cReducedMusicVolume);
  // At 500 ms both short effects have ended, one of which lowered the music. The long one still
  // holds it down until it is stopped.
  clock.advance(500);
  EXPECT_DOUBLE_EQ(musicVolume(), SoundManager::cReducedMusicVolume);
  SoundManager::stopFX(applause);
  EXPECT_DOUBLE_EQ(musicVolume(), 1.0);
  EXPECT_EQ(completed.size(), 2u) << "stopFX announces nothing";
}

TEST_F(SoundManagerTest, MuteSilencesEverythingAndRefusesNewEffects) {
  auto music = SoundManager::playMusic(kMusic);
  const int slot = SoundManager::playFX(kApplause);
  SoundManager::setMute(true);
  EXPECT_DOUBLE_EQ(music->volume(), 0.0);
  EXPECT_DOUBLE_EQ(SoundManager::channelOf(slot)->volume(), 0.0);
  EXPECT_EQ(SoundManager::playFX(kFlip), -1);
  SoundManager::setMusicVolume(0.5);
  // The 0.5 is lost rather than remembered, which is why unmuting below brings back 1.0.
  EXPECT_DOUBLE_EQ(SoundManager::getMusicVolume(), 0.0) << "setters store 0 while muted";
  SoundManager::init(1);
  EXPECT_TRUE(SoundManager::mute()) << "init keeps the mute";

  SoundManager::setMute(false);
  EXPECT_DOUBLE_EQ(SoundManager::getMusicVolume(), 1.0) << "even with a lowering effect playing";
  EXPECT_DOUBLE_EQ(SoundManager::channelOf(slot)->volume(), 1.0);
  clock.advance(1000);
  // A refusal caused by the mute is silent, unlike a refusal by the mixer, which announces
  // completion at once.
  EXPECT_EQ(completed, std::vector<std::string>{kApplause}) << "the refused effect announced nothing";
}

TEST_F(SoundManagerTest, LoopingEffectRestartsSilentlyUntilStopped) {
  const int slot = SoundManager::playFX(kSpin, true);
  SoundManager::setFXVolumeById(slot, 0.4);
  // At 300 ms a round, 1000 ms covers three full rounds and 100 ms of a fourth, so the volume is
  // read on a later channel than the one it was set on.
  clock.advance(1000);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(SoundManager::isFXPlaying(kSpin), slot);
  EXPECT_DOUBLE_EQ(SoundManager::channelOf(slot)->volume(), 0.4) << "the new round keeps the volume";
  SoundManager::stopFX(slot);
  clock.advance(1000);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(SoundManager::isFXPlaying(kSpin), -1);
}

TEST_F(SoundManagerTest, RefusedChannelAnnouncesAtOnceAndRestoresTheMusic) {
  start(2);  // the output has two voices: the music and one effect
  SoundManager::playMusic(kMusic);
  EXPECT_EQ(SoundManager::playFX(kApplause, false, false), 0);
  // A slot is free but no voice is. The effect asked to lower the music, so the manager has to
  // report completion to caller 3 and undo the lowering.
  EXPECT_EQ(SoundManager::playFX(kFlip, false, true, 3), -1);
  EXPECT_EQ(completed, std::vector<std::string>{std::string(kFlip) + "#3"});
  EXPECT_DOUBLE_EQ(musicVolume(), 1.0);
}

TEST_F(SoundManagerTest, FullTableRefusesWithoutTouchingTheMusic) {
  // Attaching again empties the slot table, so init(1) leaves a single slot; otherwise it would
  // add one to the 32 from SetUp.
  SoundManager::attach(library.get());
  SoundManager::init(1);
  SoundManager::playMusic(kMusic);
  EXPECT_EQ(SoundManager::playFX(kApplause, false, false), 0);
  // Here voices are plentiful and the slot is what is lacking. This effect would lower the music
  // by default, but it is refused before that happens.
  EXPECT_EQ(SoundManager::playFX(kFlip), -1);
  EXPECT_DOUBLE_EQ(musicVolume(), 1.0);
}

TEST_F(SoundManagerTest, UnknownNamesPlayNothing) {
  fakes::TraceCapture trace;
  EXPECT_EQ(SoundManager::playFX("com.quenta.videopoker.audio.Missing"), -1);
  EXPECT_TRUE(trace.contains("SoundManager: playFX: ")) << trace.all();
  EXPECT_TRUE(trace.contains("com.quenta.videopoker.audio.Missing"));
  EXPECT_EQ(SoundManager::isFXPlaying("com.quenta.videopoker.audio.Missing"), -1);
  EXPECT_EQ(SoundManager::playMusic("../music"), nullptr);
  EXPECT_TRUE(SoundManager::isMusicPaused());
  // Valid slots run from 0 to 31, so 32 is the first past the end. Bad numbers must be ignored
  // without an event.
  for (int bad : {-1, 32, 1000}) {
    SoundManager::stopFX(bad);
    SoundManager::setFXVolumeById(bad, 0.5);
  }
  EXPECT_TRUE(completed.empty());
}

TEST_F(SoundManagerTest, ResumedEffectGoesOnFromItsOwnSlotsPosition) {
  // Three short effects fill slots 0 to 2, so that the two long ones land in 3 and 4 and a mix-up
  // of slot positions would show.
  for (int i = 0; i < 3; ++i) SoundManager::playFX(kFlip, false, false);
  clock.advance(50);
  const int slot3 = SoundManager::playFX(kApplause, false, false);
  ASSERT_EQ(slot3, 3);
  const int slot4 = SoundManager::playFX(kApplause, false, false);
  SoundManager::pauseFX(SoundManager::channelOf(slot4));  // paused at 0 ms
  clock.advance(100);
  auto channel = SoundManager::channelOf(slot3);
  SoundManager::pauseFX(channel);  // at 100 ms
  clock.advance(5000);
  EXPECT_EQ(completed.size(), 3u) << "the paused slots do not end";
  // The search returns the first matching slot, so 3 is found although slot 4 holds the same
  // sound.
  EXPECT_EQ(SoundManager::isFXPlaying(kApplause), 3) << "a paused slot stays occupied";

  auto resumed = SoundManager::resumeFX(channel);
  ASSERT_TRUE(resumed);
  // The position must be slot 3's own 100 ms, not the 0 ms at which slot 4 was paused.
  EXPECT_DOUBLE_EQ(resumed->position(), 100.0);
  EXPECT_EQ(SoundManager::resumeFX(channel), nullptr) << "the old channel belongs to no slot any more";
  // 100 ms played plus 900 ms completes the 1000 ms effect. Slot 4 is still paused, so the search
  // now finds it.
  clock.advance(900);
  EXPECT_EQ(completed.size(), 4u);
  EXPECT_EQ(SoundManager::isFXPlaying(kApplause), slot4);
}

TEST_F(SoundManagerTest, PauseAllAndResumeAllKeepEachSlotsPosition) {
  SoundManager::playFX(kFlip, false, false);
  SoundManager::playFX(kApplause, false, false);
  clock.advance(150);
  SoundManager::pauseAllFX();
  clock.advance(10000);
  EXPECT_TRUE(completed.empty());
  SoundManager::resumeAllFX();
  // Paused at 150 ms, the short effect has 50 ms left and the long one 850 ms, which the steps of
  // 50 and 800 use up exactly.
  clock.advance(50);
  EXPECT_EQ(completed, std::vector<std::string>{kFlip});
  clock.advance(800);
  EXPECT_EQ(completed.size(), 2u);
}

TEST_F(SoundManagerTest, MusicLoopsOrEndsAndResumesWhereItWasPaused) {
  auto first = SoundManager::playMusic(kMusic);
  EXPECT_FALSE(SoundManager::isMusicPaused());
  clock.advance(2500);
  auto looping = SoundManager::resumeMusic();
  // After 2000 ms the music starts a new round on a new channel, so 2500 ms puts it at 500 ms and
  // the first channel is stale.
  EXPECT_NE(looping, first);
  EXPECT_DOUBLE_EQ(looping->position(), 500.0);

  SoundManager::pauseMusic();
  EXPECT_TRUE(SoundManager::isMusicPaused());
  clock.advance(10000);
  EXPECT_DOUBLE_EQ(SoundManager::resumeMusic()->position(), 500.0);

  // Without looping, the end of the music leaves nothing to resume: the manager reports it as
  // paused, and resumeMusic returns null.
  SoundManager::playMusic(kMusic, false);
  clock.advance(2000);
  EXPECT_TRUE(SoundManager::isMusicPaused());
  EXPECT_EQ(SoundManager::resumeMusic(), nullptr);
}

}  // namespace
