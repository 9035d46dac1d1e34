/*
 * Exercises a sound library over a folder of WAV files: what it finds, what it refuses and how
 * often it asks its mixer to load. A test puts files in its own folder or sounds in a fake mixer,
 * builds the library on a mixer and folder, and reads results through `get`. Two tests use a
 * silent mixer on real files, the third a fake one that counts loads.
 */
#include "platform/sound/SoundLibrary.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sound/SilentMixer.hpp"
#include "unit/platform/sound/FakeMixer.hpp"
#include "unit/platform/sound/WavWriter.hpp"

using namespace platform::sound;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

struct LibraryFixture : ::testing::Test {
  void SetUp() override {
    // One folder per test: ctest runs the cases of this file in parallel.
    folder = std::filesystem::path(VP_BINARY_DIR) / "test-output" / "sound-library" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left here, so that a test sees just the files it writes itself.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  VirtualClock clock;
  EventLoop loop{clock};
  std::filesystem::path folder;
};

}  // namespace

TEST_F(LibraryFixture, ReadsAssetsByNameFromWavFiles) {
  fixtures::writeWav(folder / "com.example.audio.Flip.wav", 250);
  SilentMixer mixer{loop};
  SoundLibrary library{mixer, folder};
  auto flip = library.get("com.example.audio.Flip");
  ASSERT_TRUE(flip) << flip.error().message;
  EXPECT_EQ((*flip)->name(), "com.example.audio.Flip");
  // 250 ms at 8000 samples a second is 2000 samples, so the length comes from the file's data.
  EXPECT_NEAR((*flip)->lengthMs(), 250.0, 0.5);
}

TEST_F(LibraryFixture, BadNamesAndBadFilesAreErrorsNamingTheAsset) {
  std::ofstream(folder / "Broken.wav") << "not a sound at all";
  fixtures::writeWav(folder / "Fine.wav", 10);
  SilentMixer mixer{loop};
  SoundLibrary library{mixer, folder};
  for (const char* name : {"Missing", "Broken", "", "../Fine", "sub/Fine", ".hidden"}) {
    auto sound = library.get(name);
    ASSERT_FALSE(sound) << name;
    // The quotes are part of the match, so even the empty name has to show up, as a bare pair of
    // quotes.
    EXPECT_NE(sound.error().message.find('"' + std::string(name) + '"'), std::string::npos) << sound.error().message;
    EXPECT_FALSE(library.has(name));
  }
}

TEST_F(LibraryFixture, EachAssetIsReadOnceEvenWhenItFails) {
  FakeMixer fake{loop};
  fake.addSound("click", 80.0);
  SoundLibrary library{fake, folder};
  auto first = library.get("click");
  auto second = library.get("click");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  EXPECT_FALSE(library.get("nothing"));
  EXPECT_FALSE(library.get("nothing"));
  // Four calls, two loads: one for the sound that exists and one for the name that fails, so a
  // failure is remembered like a success.
  EXPECT_EQ(fake.loads, 2);
}
