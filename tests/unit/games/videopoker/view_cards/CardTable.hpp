#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/cards/VideoPokerCard.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"

namespace cardtable {

using games::videopoker::view::cards::VideoPokerCard;
using games::videopoker::view::cards::VideoPokerCardShapes;
using CardPtr = std::shared_ptr<VideoPokerCard>;

/** The bytes of a file of the application folder. */
inline std::string appFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(VP_APP_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/**
 * A headless machine table on the virtual clock: the real asset library, the generated card set served
 * by a fake loader, the standalone look settings, a 1024 x 768 stage with a card container.
 */
struct CardTable : ::testing::Test {
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 30};
  testsupport::ProcessStateGuard processState;
  platform::tween::Tweener tweener{loop};
  std::shared_ptr<platform::assets::AssetLibrary> library;
  fakes::FakeLoader loader;
  std::unique_ptr<VideoPokerCardShapes> store;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 1024, 768);
  std::shared_ptr<platform::display::Sprite> container = std::make_shared<platform::display::Sprite>();

  void SetUp() override {
    framework::config::ConfigData::me().setValue("platform", "desktop");
    games::videopoker::settings::VideoPokerSettings::run();
    auto loaded =
        platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
    ASSERT_TRUE(loaded) << loaded.error().message;
    library = *loaded;
    container->setPosition(34, 330);
    stage->addChild(container);
  }

  void serveCardSet(const std::string& set = "default") {
    for (int code = 0; code < VideoPokerCardShapes::TOTAL_CARDS; ++code)
      loader.answer(VideoPokerCardShapes::pathOf(set, code), appFile(VideoPokerCardShapes::pathOf(set, code)));
  }
  /** Completes loads one by one until nothing is pending. */
  void finishLoads() {
    while (loader.pending() > 0) loader.finishAll();
  }
  VideoPokerCardShapes& loadedStore() {
    if (!store) {
      serveCardSet();
      store = std::make_unique<VideoPokerCardShapes>(loader);
      finishLoads();
    }
    EXPECT_TRUE(store->complete());
    return *store;
  }
  CardPtr card(int code, const char* type = VideoPokerCard::TYPE_FIRST_HAND) {
    auto c = std::make_shared<VideoPokerCard>(*library, tweener, code, loadedStore(), type);
    container->addChild(c);
    return c;
  }
  /** Five first-hand cards added hidden, as the main view deals them. */
  std::vector<CardPtr> hand(std::vector<int> codes = {0, 13, 26, 39, 12}) {
    std::vector<CardPtr> cards;
    for (int code : codes) {
      cards.push_back(card(code));
      cards.back()->setVisible(false);
    }
    return cards;
  }
  /** Flips the card and lets the flip run out. */
  void flipped(VideoPokerCard& c) {
    c.flip();
    clock.advance(1100);
  }
  /** A press and a release on the card's centre, as the player clicks it. */
  void click(const VideoPokerCard& c) {
    const auto at = c.localToGlobal({0, 0});
    stage->pointerDown(at.x, at.y);
    stage->pointerUp(at.x, at.y);
  }
};

}  // namespace cardtable
