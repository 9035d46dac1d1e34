#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/MovieClip.hpp"
#include "shells/RegisteredScreens.hpp"

// The committed asset library against everything the program asks of it: every symbol builds, and
// every registered screen finds its symbol and the children its table binds. A renamed or missing
// child fails here, not in front of a player.

namespace {

using platform::assets::AssetLibrary;

std::shared_ptr<AssetLibrary> library() {
  static auto lib = [] {
    auto loaded = AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  return lib;
}

TEST(AssetContract, EverySymbolBuildsWithItsNamedChildren) {
  auto lib = library();
  ASSERT_TRUE(lib);
  for (const auto& name : lib->classNames()) {
    SCOPED_TRACE(name);
    const auto symbol = lib->find(name);
    if (symbol->definition().inlineSprite) continue;  // built as part of its parent
    auto instance = lib->create(name);
    ASSERT_TRUE(instance);
    auto* clip = dynamic_cast<platform::display::MovieClip*>(instance.get());
    for (const auto& child : symbol->children()) {
      const int frame = child.frames.empty() ? 1 : child.frames.front().first;
      if (clip) clip->gotoAndStop(frame);
      EXPECT_NE(instance->getChildByName(child.name), nullptr)
          << symbol->file() << ": " << name << " has no \"" << child.name << "\" on frame " << frame;
    }
  }
}

TEST(AssetContract, EveryRegisteredScreenFindsItsSymbolAndTheChildrenItBinds) {
  auto lib = library();
  ASSERT_TRUE(lib);
  const auto& registry = shells::registeredScreens();
  const auto status = registry.check(*lib);
  EXPECT_TRUE(status.ok()) << status.error().message;
  for (const auto* screen : registry.screens()) {
    SCOPED_TRACE(screen->name);
    if (lib->has(screen->symbol)) {
      EXPECT_TRUE(lib->create(screen->symbol));
    }
  }
  // Not a failure: symbols drawn ahead of their screens, or left over from one that went.
  for (const auto& name : registry.unusedSymbols(*lib)) std::cout << "symbol no screen uses: " << name << "\n";
}

}  // namespace
