#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/runtime/Trace.hpp"

using platform::display::BitmapData;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> generatedPictures() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(VP_APP_DIR) / "assets"))
    if (entry.path().extension() == ".png" || entry.path().extension() == ".jpg") found.push_back(entry.path());
  return found;
}

std::vector<std::uint32_t> pixelsOf(const BitmapData& picture) {
  std::vector<std::uint32_t> out;
  const SDL_Surface* s = picture.surface();
  for (int y = 0; s && y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

/** Writes the first `bytes` bytes of a file under another name in the scratch folder. */
fs::path copyOf(const fs::path& from, const std::string& name, std::size_t bytes) {
  std::ifstream in(from, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto to = fs::path(VP_BINARY_DIR) / "scratch" / name;
  fs::create_directories(to.parent_path());
  std::ofstream(to, std::ios::binary) << content.substr(0, bytes);
  return to;
}

}  // namespace

// Every picture the game ships, loaded for later: the size and transparency its header gives before
// any pixel is decoded, then the very pixels loading it at once gives.
TEST(LazyPicture, EveryGeneratedPictureHasItsSizeAtOnceAndItsPixelsWhenUsed) {
  const auto pictures = generatedPictures();
  ASSERT_GT(pictures.size(), 20u) << "the generated art is missing";
  for (const auto& path : pictures) {
    auto now = BitmapData::load(path.string());
    auto later = BitmapData::loadLater(path.string());
    ASSERT_TRUE(now.ok() && later.ok()) << path;
    EXPECT_EQ((*later)->width(), (*now)->width()) << path;
    EXPECT_EQ((*later)->height(), (*now)->height()) << path;
    EXPECT_EQ((*later)->transparent(), (*now)->transparent()) << path;
    EXPECT_FALSE((*later)->isDisposed()) << path;
    EXPECT_EQ(pixelsOf(**later), pixelsOf(**now)) << path;
  }
}

// A file that is no picture is an error at once; a picture cut short after its header keeps its size and
// shows transparent once used, and the trace names the file; a picture disposed before use stays empty.
TEST(LazyPicture, BrokenFilesAreAnErrorOrShowTransparentWithATraceLine) {
  const auto pictures = generatedPictures();
  ASSERT_FALSE(pictures.empty());
  const auto text = fs::path(VP_BINARY_DIR) / "scratch" / "lazy-not-a-picture.png";
  fs::create_directories(text.parent_path());
  std::ofstream(text) << "not a picture";
  for (const auto& bad : {text, fs::path(VP_BINARY_DIR) / "scratch" / "lazy-missing.png"}) {
    auto loaded = BitmapData::loadLater(bad.string());
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().message.find(bad.string()), std::string::npos) << loaded.error().message;
  }

  std::vector<std::string> lines;
  const auto previous = platform::runtime::Trace::setSink([&](std::string_view line) { lines.emplace_back(line); });
  int cutShort = 0;
  for (const auto& path : pictures) {
    // A JPEG cut short still decodes (its missing part grey), as it does when loaded at once.
    if (path.extension() != ".png" || cutShort == 6) continue;
    ++cutShort;
    const auto cut = copyOf(path, "lazy-cut.png", 400);
    auto later = BitmapData::loadLater(cut.string());
    ASSERT_TRUE(later.ok()) << later.error().message;
    const int w = (*later)->width(), h = (*later)->height();
    ASSERT_GT(w * h, 0);
    lines.clear();
    EXPECT_EQ(pixelsOf(**later), std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), 0u)) << path;
    EXPECT_TRUE((*later)->transparent());
    ASSERT_EQ(lines.size(), 1u) << path;
    EXPECT_NE(lines[0].find(cut.string()), std::string::npos) << lines[0];
  }
  EXPECT_EQ(cutShort, 6);
  auto disposed = BitmapData::loadLater(pictures.front().string());
  ASSERT_TRUE(disposed.ok());
  (*disposed)->dispose();
  EXPECT_TRUE((*disposed)->isDisposed());
  EXPECT_EQ((*disposed)->surface(), nullptr);
  EXPECT_EQ((*disposed)->width(), 0);
  platform::runtime::Trace::setSink(previous);
}
