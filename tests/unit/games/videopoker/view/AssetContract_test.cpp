/*
 * Loads the asset library once and puts three questions to it: whether its symbols build with the
 * children they declare, whether the screens' child tables resolve against their symbols, and
 * whether two of those tables still resolve when reached through the machine layout. The first
 * test creates instances and moves them between frames, while the other two hand tables of paths
 * to check(). All three share the pointer from library(), which is null after a failed load, so
 * each asserts on it before use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/bar/VideoPokerBottomBar.hpp"
#include "games/videopoker/view/bar/VideoPokerSocialRankingButton.hpp"
#include "games/videopoker/view/cards/VideoPokerCard.hpp"
#include "games/videopoker/view/info/VideoPokerGameInfo.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/MovieClip.hpp"

// Every symbol of the asset library is built headless, and every screen's table of the children it
// binds is checked against the symbol it binds them on: a renamed or missing child fails here, not in
// front of a player.

namespace {

using platform::assets::AssetLibrary;
using platform::assets::ChildKind;
using ChildSpec = AssetLibrary::ChildSpec;

std::shared_ptr<AssetLibrary> library() {
  // Filled by the first caller only. After a failed load the message is recorded in that one test,
  // and later tests get the stored null and stop at their own ASSERT_TRUE.
  static auto lib = [] {
    auto loaded = AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  return lib;
}

// A symbol's named children, found on the frames where each exists.
void expectChildren(const platform::assets::Symbol& symbol, platform::display::Sprite& instance) {
  // Null for a symbol that is a plain sprite without frames; its children are then looked up
  // without moving anything.
  auto* clip = dynamic_cast<platform::display::MovieClip*>(&instance);
  for (const auto& child : symbol.children()) {
    // A child with no frame ranges is looked for on frame 1. Otherwise the first frame of its
    // first range is enough: a range that starts at 5 is tested on frame 5.
    int frame = child.frames.empty() ? 1 : child.frames.front().first;
    if (clip) clip->gotoAndStop(frame);
    EXPECT_NE(instance.getChildByName(child.name), nullptr)
        << symbol.file() << ": " << symbol.className() << " has no \"" << child.name << "\" on frame " << frame;
  }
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
    expectChildren(*symbol, *instance);
  }
}

struct ScreenCase {
  const char* symbol;
  // A view of a screen's own static table, so nothing is copied and the case owns nothing.
  std::span<const ChildSpec> children;
};

TEST(AssetContract, ScreensFindTheChildrenTheyBind) {
  using games::videopoker::view::VideoPokerMainView;
  using games::videopoker::view::bar::VideoPokerBottomBar;
  using games::videopoker::view::cards::VideoPokerCard;
  using games::videopoker::view::bar::VideoPokerSocialRankingButton;
  using games::videopoker::view::info::VideoPokerGameInfo;
  using games::videopoker::view::tutorial::VideoPokerTutorial;
  const ScreenCase cases[] = {
      {VideoPokerMainView::LAYOUT, VideoPokerMainView::CHILDREN},
      {VideoPokerGameInfo::SYMBOL, VideoPokerGameInfo::CHILDREN},
      {VideoPokerCard::FRONT_SYMBOL, VideoPokerCard::FRONT_CHILDREN},
      {"VideoPokerBottomBarUI", VideoPokerBottomBar::CHILDREN},
      {"VideoPokerRankingButtonUI", VideoPokerSocialRankingButton::CHILDREN},
      {VideoPokerTutorial::DEFAULT_CLIP, VideoPokerTutorial::CHILDREN},
  };
  auto lib = library();
  ASSERT_TRUE(lib);
  for (const auto& c : cases) {
    const auto status = lib->check(c.symbol, c.children);
    EXPECT_TRUE(status.ok()) << (status.ok() ? "" : status.error().message);
  }
}

// The panel and the bar are bound inside the machine layout: the layout's own instances must hold them.
TEST(AssetContract, TheMachineLayoutHoldsThePanelAndTheBarItsViewBinds) {
  using games::videopoker::view::VideoPokerMainView;
  using games::videopoker::view::bar::VideoPokerBottomBar;
  using games::videopoker::view::info::VideoPokerGameInfo;
  std::vector<std::string> paths;
  std::vector<ChildSpec> specs;
  const auto nest = [&](const char* prefix, std::span<const ChildSpec> children) {
    for (const auto& c : children) paths.push_back(std::string(prefix) + "/" + std::string(c.path));
    // The path stays empty for now, while kind and optional are carried over, so a child that may
    // be absent on its own symbol may also be absent inside the layout.
    for (std::size_t i = 0; i < children.size(); ++i) specs.push_back({{}, children[i].kind, children[i].optional});
  };
  nest(VideoPokerMainView::INFO_UI, VideoPokerGameInfo::CHILDREN);
  nest(VideoPokerMainView::BOTTOM_BAR_UI, VideoPokerBottomBar::CHILDREN);
  // Paths are filled in only after both nest() calls, when the vector of strings has stopped
  // growing. Done earlier, a reallocation could move the text that a path refers to.
  for (std::size_t i = 0; i < specs.size(); ++i) specs[i].path = paths[i];
  auto lib = library();
  ASSERT_TRUE(lib);
  const auto status = lib->check(VideoPokerMainView::LAYOUT, specs);
  EXPECT_TRUE(status.ok()) << (status.ok() ? "" : status.error().message);
}

}  // namespace
