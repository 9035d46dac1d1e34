/*
 * Puts the real video poker machine screen on a headless stage and leaves it ready for a bet, so
 * that benchmarks and the idle probe can drive it directly. The scene prepares storage and
 * settings first, then builds the view against a controller that ignores what it is told, attaches
 * a renderer and waits for the card images. After that callers move time with the clock or the
 * loop, feed the view through its handle methods, and read the renderer's counters. The clock is
 * only borrowed and must outlive the scene.
 */
#pragma once

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneSupport.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"

namespace bench {

/** The controller side of the machine screen: it takes the view's actions and does nothing with them. */
class QuietMachine : public games::videopoker::model::interfaces::IVideoPokerMachine {
 public:
  template <typename... A>
  using Signal = platform::signals::Signal<A...>;
  using UserState = games::videopoker::model::entities::UserState;
  // These overrides are empty on purpose: no game logic answers the view, so the screen changes
  // only when the benchmark or the clock makes it.
  void handle(const std::string&) override {}
  void handleUserData(const games::videopoker::model::entities::UserData&) override {}
  void handleMachineData(int, std::shared_ptr<const pugi::xml_document>) override {}
  void onAction(const std::string&, bool) override {}
  void getTablaPremios() override {}
  void dispose() override {}
  void setExternalSfox(std::shared_ptr<framework::sfs::SmartfoxConnection>) override {}
  void setGameFinished(bool) override {}
  // Each accessor returns a reference to a member signal, so whatever connects to one must not use
  // it after this object is gone. Nothing in this class dispatches them.
  Signal<>& sigReady() override { return _ready; }
  Signal<const UserState&>& sigPrize() override { return _prize; }
  Signal<int>& sigBet() override { return _bet; }
  Signal<const UserState&>& sigUserState() override { return _state; }
  Signal<const std::string&, const nlohmann::json&>& sigAlert() override { return _alert; }
  Signal<int, const std::string&, const std::string&>& sigError() override { return _error; }
  Signal<>& sigSlot() override { return _slot; }

 private:
  Signal<> _ready, _slot;
  Signal<const UserState&> _prize, _state;
  Signal<int> _bet;
  Signal<const std::string&, const nlohmann::json&> _alert;
  Signal<int, const std::string&, const std::string&> _error;
};

/**
 * The machine screen as players see it: the real asset library and symbols, the stage's background
 * picture, the generated cards, the English string table, drawn headless at the given size on the clock
 * it is given (virtual for the frame benchmarks, real for the idle probe). Ready to bet and deal.
 */
class MachineScene {
 public:
  using View = games::videopoker::view::VideoPokerMainView;
  using Actions = games::videopoker::view::VideoPokerMainActions;

  MachineScene(platform::runtime::Clock& clock, int width = 960, int height = 640)
      : loop(clock),
        tweener(loop),
        loader(loop),
        stage(std::make_shared<platform::display::Stage>(loop, width, height)) {
    // This has to come first: it empties the scratch data folder and unloads the configuration, so
    // values set earlier would be lost.
    library = prepareScreen("machine-bench");
    framework::config::ConfigData::me().setValue("tutorial", false);
    framework::config::ConfigData::me().setValue("username", "tp_1");
    // Benchmarks build a scene more than once in the same process, so the settings are reset
    // before they are run again.
    games::videopoker::settings::VideoPokerSettings::resetForTests();
    games::videopoker::settings::VideoPokerSettings::run();

    // The picture stays null if the file cannot be loaded. That does not stop the scene, unlike
    // missing card images, which throw below.
    platform::display::DisplayObjectPtr picture;
    if (auto data = platform::display::BitmapData::load(
            (std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg").string()))
      picture = std::make_shared<platform::display::Bitmap>(*data, true);
    view = std::make_shared<View>(
        games::videopoker::view::VideoPokerViewContext{*library, loop, tweener, loader, {}, {}}, controller, picture);
    // Centres the view: whatever the stage has beyond the view's own size is split equally between
    // both sides.
    view->setPosition((width - View::WIDTH) / 2, (height - View::HEIGHT) / 2);
    stage->addChild(view);
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    if (!made.ok()) throw std::runtime_error(made.error().message);
    renderer = std::move(*made);
    // The card images arrive on the loop's later turns.
    if (clock.isVirtual())
      static_cast<platform::runtime::VirtualClock&>(clock).advance(0);
    else
      loop.runUntil([this] { return view->cardShapes()->complete(); });
    // Advancing a virtual clock by 0 does not wait for anything, so completeness is tested here
    // for both kinds of clock. Without the test a benchmark could measure a screen without its
    // cards.
    if (!view->cardShapes()->complete()) throw std::runtime_error("the card images did not load");
    view->handleData("user-info", std::string("tp_1"));
    // The step is set to bet before the two buttons are enabled, which is the state the benchmarks
    // start from.
    view->handleData("current-step", std::string("bet"));
    view->handle(Actions::ENABLE_BET);
    view->handle(Actions::ENABLE_DEAL);
  }
  ~MachineScene() {
    // Teardown runs against construction: the renderer was created on the stage, so it goes before
    // the stage is emptied and the view released. The stores are closed before the data folder
    // they were opened under is reset.
    renderer.reset();
    stage->removeChildren();
    view.reset();
    platform::store::LocalStore::closeAll();
    platform::store::DataFolder::reset();
  }

  /** A press and a release at the centre of the object, as the pointer does it. */
  void click(const platform::display::DisplayObject& object) {
    // The bounds are read once, before any event, so all three land on the same point even if the
    // hover or press changes the object. Bounds at x 100 with width 80 give a pointer x of 140.
    const auto b = object.getBounds(nullptr);
    stage->pointerMove(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }

  // Declaration order matters here: the tweener, the loader and the stage are constructed from the
  // loop, so it must be declared before them, and it is then destroyed after them.
  platform::runtime::EventLoop loop;
  platform::tween::Tweener tweener;
  platform::net::UrlLoader loader;
  std::shared_ptr<platform::display::Stage> stage;
  std::shared_ptr<platform::assets::AssetLibrary> library;
  // Declared before the view, which is constructed with it, so the controller exists first and is
  // destroyed later.
  QuietMachine controller;
  std::shared_ptr<View> view;
  std::unique_ptr<platform::render::Renderer> renderer;
};

}  // namespace bench
