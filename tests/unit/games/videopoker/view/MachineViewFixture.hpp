#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fakes/games/videopoker/FakeMachine.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"

namespace machinetest {

using games::videopoker::view::VideoPokerMainView;

/** The controller side of the view: records the actions the view sends. */
using FakeMachine = testfakes::FakeMachine;

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/** The real asset library, read once per test program from the source tree (pictures from the build). */
inline std::shared_ptr<platform::assets::AssetLibrary> realLibrary() {
  static auto library = [] {
    auto loaded =
        platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
  return library;
}

/**
 * A machine screen on a headless stage, on the virtual clock, with the real asset library, the English
 * string table, the standalone machine's look settings and a scratch data folder of its own.
 */
class MachineViewTest : public ::testing::Test {
 protected:
  explicit MachineViewTest(int width = 1024, int height = 768)
      : stage(std::make_shared<platform::display::Stage>(loop, width, height)) {}

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::path(VP_BINARY_DIR) / "scratch" / "machine-view" /
              (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    platform::store::DataFolder::setPath(scratch);

    framework::config::ConfigData::me().setValue("tutorial", false);
    framework::config::ConfigData::me().setValue("username", "tp_1");
    auto& lang = framework::language::LangParser::me();
    ASSERT_TRUE(lang.readTable(readFile(std::filesystem::path(VP_SOURCE_DIR) / "assets/lang/VIDEO_POKER_en.xml")).ok());
    lang.setCurrentLanguage("en");

    games::videopoker::settings::VideoPokerSettings::run();
    library = realLibrary();
    ASSERT_TRUE(library);
  }

  void TearDown() override {
    stage->removeChildren();
    view.reset();
  }

  games::videopoker::view::VideoPokerViewContext context(games::videopoker::view::VideoPokerScreens screens = {}) {
    return {*library, loop, tweener, loader, {}, std::move(screens)};
  }

  /** Builds the view on the stage (placed for the stage's size) and records what it reports. */
  void build(games::videopoker::view::VideoPokerScreens screens = {}, bool background = true) {
    platform::display::DisplayObjectPtr picture;
    if (background) {
      auto data = platform::display::BitmapData::load(
          (std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg").string());
      if (data) picture = std::make_shared<platform::display::Bitmap>(*data, true);
    }
    view = std::make_shared<VideoPokerMainView>(context(std::move(screens)), controller, picture);
    view->setPosition((stage->stageWidth() - VideoPokerMainView::WIDTH) / 2,
                      (stage->stageHeight() - VideoPokerMainView::HEIGHT) / 2);
    view->sigReady.add([this](const std::string& moment) { ready.push_back({moment, clock.now()}); });
    view->sigAlert.add(
        [this](const std::string& type, const nlohmann::json& data) { alerts.emplace_back(type, data); });
    stage->addChild(view);
  }

  /** Lets the loop deliver the card images (file loads arrive on later turns). */
  void loadCards() {
    clock.advance(0);
    ASSERT_TRUE(view->cardShapes()->complete());
  }

  void advance(std::int64_t ms) { clock.advance(ms); }

  /** A press and a release at the centre of the object, as the pointer does it. */
  void click(const platform::display::DisplayObject& object) {
    const auto bounds = object.getBounds(nullptr);
    const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }

  std::vector<std::string> readyValues() const {
    std::vector<std::string> values;
    for (const auto& r : ready) values.push_back(r.first);
    return values;
  }

  template <typename T = platform::display::DisplayObject>
  std::shared_ptr<T> layoutChild(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(view->layout()->getChildByPath(path));
  }

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  platform::tween::Tweener tweener{loop};
  platform::net::UrlLoader loader{loop};
  std::shared_ptr<platform::display::Stage> stage;
  std::shared_ptr<platform::assets::AssetLibrary> library;
  std::filesystem::path scratch;
  FakeMachine controller;
  std::shared_ptr<VideoPokerMainView> view;
  std::vector<std::pair<std::string, std::int64_t>> ready;
  std::vector<std::pair<std::string, nlohmann::json>> alerts;
};

}  // namespace machinetest
