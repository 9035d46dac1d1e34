#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "games/videopokercontainer/view/VideoPokerContainerMainView.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/page/PageBridge.hpp"
#include "platform/signals/Signal.hpp"

namespace shells {

/**
 * The root of the whole application: it writes the start-up settings, measures the screen into the data
 * model, builds the main view and the controller and puts the controller in "main-load". On the web
 * branch (platform "web") it applies the web-build settings and opens the page bridge: the page's
 * "externalCommand" reaches `externalCommand`.
 *
 * Always made with `std::make_shared`; it starts when it reaches the stage.
 */
class VideoPokerContainer final : public platform::display::Sprite {
 public:
  using Controller = games::videopokercontainer::controller::VideoPokerNorvelController;
  using Params = platform::page::PageBridge::Params;

  /** The screen's resolution as the device reports it. */
  struct ScreenMetrics {
    int resolutionX = 0;
    int resolutionY = 0;
  };

  struct Options {
    /** What the controller runs on (its start-up parameters included). */
    Controller::Services services;
    ScreenMetrics screen;
    /** The hosting page's bridge (web branch); none where no page can be called. */
    platform::page::PageBridge* page = nullptr;
    /** The one domain whose page may script the application (a deployment setting). */
    std::string pageDomain;
    /** The product's social application id (a deployment setting). */
    std::string fbAppID;
    /** The maker's web site (a deployment setting), the setting "webSite". */
    std::string webSite;
    /** The application file's address; the proxy finds the connection file in its folder. */
    std::string swfPath;
    /** The social network's Graph API base address for ranking pictures (a deployment setting); empty: none. */
    std::string graphUrl;
  };

  static constexpr int CLIENT_VERSION = 111;
  static constexpr const char* ZONE_EXTENSION = "videoPokerNorvelLobby";

  /** The debug trace of the whole container: "INIT OK" when the start-up is done. */
  static platform::signals::Signal<const std::string&>& TRACE_SIG();

  explicit VideoPokerContainer(Options options);
  ~VideoPokerContainer() override;

  using Proxy = games::videopokercontainer::model::serverconn::VideoPokerContainerProxy;

  /** The zone-extension proxy, once the shell stands on the stage. */
  Proxy* proxy() const { return _proxy.get(); }
  /** The controller, once the main view stands on the stage. */
  Controller* gamecontroller() const { return _controller.get(); }
  const std::shared_ptr<games::videopokercontainer::view::VideoPokerContainerMainView>& mainView() const {
    return _view;
  }

  /** The page's commands: "setCurrency", "buyCompleted", "transactionFinished". */
  void externalCommand(const std::string& command, const Params& params);

  /** The usable screen on a platform: on "android" the wider side across; elsewhere the axes swapped. */
  static platform::display::Rectangle canvasFor(const std::string& platform, ScreenMetrics screen);

 private:
  void onAddedToStage(platform::display::Event& event);
  void onViewOnStage(platform::display::Event& event);
  void openWebBranch();

  Options _options;
  std::unique_ptr<Proxy> _proxy;
  std::shared_ptr<games::videopokercontainer::view::VideoPokerContainerMainView> _view;
  std::unique_ptr<Controller> _controller;
  bool _started = false;
};

}  // namespace shells
