/*
 * Starts the application in two steps, each set off by a display object reaching the stage. When
 * the container arrives, it reads the start-up parameters, sizes the canvas and builds the proxy
 * and the main view; when that view arrives, it builds the controller on both and announces
 * completion. Settings and sizes pass through the process-wide ConfigData and data model, so they
 * outlast a container. Commands from the hosting page are routed to the controller and dropped
 * while there is none.
 */
#include "shells/VideoPokerContainer.hpp"

#include <algorithm>

#include "framework/config/ConfigData.hpp"
#include "framework/tools/output.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "games/videopokercontainer/view/hud/bottombar/BottomBarMenuController.hpp"
#include "games/videopokercontainer/view/states/VideoPokerContainerStates.hpp"
#include "platform/display/Stage.hpp"
#include "shells/PageCommands.hpp"

namespace shells {

using framework::config::ConfigData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::VideoPokerContainerMainView;
using platform::display::Event;
using platform::display::Rectangle;

namespace {

// Read afresh at each call, because the constructor's "android" is only a default that may be
// overwritten before the container reaches the stage.
std::string platformName() { return ConfigData::me().getValue("platform").text(); }

}  // namespace

platform::signals::Signal<const std::string&>& VideoPokerContainer::TRACE_SIG() {
  static platform::signals::Signal<const std::string&> trace;
  return trace;
}

// Only defaults are written here. Whoever makes the container can overwrite them before adding it
// to the stage, as the mobile shell does with "platform"; the start-up parameters are parsed later
// still.
VideoPokerContainer::VideoPokerContainer(Options options) : _options(std::move(options)) {
  auto& config = ConfigData::me();
  config.setValue("fbAppID", _options.fbAppID);
  config.setValue("webSite", _options.webSite);
  config.setValue("platform", "android");
  config.setValue("zoneExtensionName", ZONE_EXTENSION);
  config.setValue("devel", 0);
  config.setValue("version", CLIENT_VERSION);
  addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerContainer::onAddedToStage);
}

VideoPokerContainer::~VideoPokerContainer() {
  // The registered callback captures this, so it is replaced before anything it could reach is
  // taken down.
  if (_options.page) _options.page->addCallback("externalCommand", nullptr);
  // The screens and their windows close first: they let go of their waits through the controller.
  if (_view) {
    while (!_view->states().empty()) _view->remove(0);
    removeChild(_view.get());
    _view.reset();
  }
  // The controller was built on the proxy, so it goes first.
  _controller.reset();
  _proxy.reset();
}

// A 640x960 screen gives 960x640 on every platform. A 960x640 screen stays as it is on "android"
// but becomes 640x960 elsewhere, because there the axes are swapped without comparing them.
Rectangle VideoPokerContainer::canvasFor(const std::string& platform, ScreenMetrics screen) {
  if (platform == "android")
    return Rectangle{0, 0, double(std::max(screen.resolutionX, screen.resolutionY)),
                     double(std::min(screen.resolutionX, screen.resolutionY))};
  return Rectangle{0, 0, double(screen.resolutionY), double(screen.resolutionX)};
}

void VideoPokerContainer::onAddedToStage(Event& event) {
  // Events whose target is another object are ignored, and _started keeps a container that is put
  // on the stage again from starting twice.
  if (event.target() != this || _started) return;
  _started = true;
  ConfigData::me().parse(_options.services.parameters);
  auto& model = VideoPokerNorvelDataModel::me();
  // A canvas already in the shared model is kept, for instance one left by an earlier container.
  // The web branch replaces both sizes, so it has to run after these two lines.
  if (!model.canvasSize()) model.setCanvasSize(canvasFor(platformName(), _options.screen));
  model.setOriginalSize(Rectangle{0, 0, 960, 640});
  if (platformName() == "web") openWebBranch();

  _proxy = std::make_unique<Proxy>(_options.services.loop.scheduler(), _options.services.loader);
  _proxy->setSwfPath(_options.swfPath);
  _proxy->setGraphUrl(_options.graphUrl);
  // The lambda holds the page pointer and not this, so the page must live as long as the proxy may
  // call it.
  if (_options.page && _options.page->available())
    _proxy->setPageCall([page = _options.page](const std::string& function, const std::vector<std::string>& args) {
      page->call(function, args);
    });
  // Has to be set before the view is added, since the controller receives these services as soon
  // as the view stands on the stage.
  if (_options.page && _options.page->available())
    _options.services.pageCall = [page = _options.page](const std::string& function,
                                                        const std::vector<std::string>& args) {
      page->call(function, args);
    };
  _view = std::make_shared<VideoPokerContainerMainView>(*this, _options.services.tweener);
  // Listening starts before addChild, because that call is what brings the view onto the stage.
  _view->addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerContainer::onViewOnStage);
  addChild(_view);
}

void VideoPokerContainer::openWebBranch() {
  games::videopokercontainer::settings::VideoPokerNorvelSettings::run();
  auto& model = VideoPokerNorvelDataModel::me();
  if (_options.page && _options.page->available()) {
    _options.page->trapMouseWheel(true);
    // Only the hosting page's own domain may script the application.
    if (!_options.pageDomain.empty()) _options.page->allowDomain(_options.pageDomain);
  }
  // The stage keeps its pixel size: the content is not scaled.
  model.setCanvasSize(Rectangle{0, 0, double(stage()->stageWidth()), double(stage()->stageHeight())});
  model.setOriginalSize(Rectangle{0, 0, 1024, 768});
  if (_options.page && _options.page->available())
    _options.page->addCallback("externalCommand", [this](const std::string& command, const Params& params) {
      externalCommand(command, params);
    });
}

void VideoPokerContainer::onViewOnStage(Event& event) {
  // One controller per container: a later arrival of the same view changes nothing.
  if (event.target() != _view.get() || _controller) return;
  if (const auto& canvas = VideoPokerNorvelDataModel::me().canvasSize()) {
    _view->setHeight(canvas->height);
    _view->setWidth(canvas->width);
  }
  _controller = std::make_unique<Controller>(_options.services, *_proxy, _view);
  games::videopokercontainer::view::hud::bottombar::BottomBarMenuController::applyStoredSound();
  _controller->setState(games::videopokercontainer::view::states::VideoPokerContainerStates::MAIN_LOAD);
  _controller->fillConfig(_options.services.parameters);
  // Sent once the controller exists, because listeners such as the mobile shell fetch it from the
  // container in their handler.
  Event complete(Event::COMPLETE);
  dispatchEvent(complete);
  TRACE_SIG().dispatch("INIT OK");
}

// Commands that arrive before the controller exists are not queued, and those that PageCommands
// cannot route are dropped silently.
void VideoPokerContainer::externalCommand(const std::string& command, const Params& params) {
  if (!_controller) return;
  const auto routed = PageCommands::route(command, params);
  if (!routed) return;
  switch (routed->kind) {
    case PageCommand::Kind::GetShopData:
      // The first entry of the record is the currency, so the route must supply at least one. The
      // model gets it before the shop data is requested.
      VideoPokerNorvelDataModel::me().setCurrency(routed->record[0]);
      _controller->getShopData(routed->record[0]);
      break;
    case PageCommand::Kind::BuyCompleted: _controller->buyCompleted(routed->record); break;
    case PageCommand::Kind::BuyError: _controller->buyError(routed->record); break;
  }
}

}  // namespace shells
