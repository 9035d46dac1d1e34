/*
 * Takes the player from a chosen stage to its running machine and back out. The steps chain
 * through callbacks: initialize asks for the room, onJoined loads the background, onBackground
 * creates the hidden machine, and onMachineReady shows it. The error listener, the join wait and
 * the picture request are each kept as an id, where 0 means nothing is pending. A step that goes
 * wrong ends in fail, which asks for the exit; close leaves the room and takes the machine down.
 * Both drop what is pending through disarm.
 */
#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"

#include <algorithm>

#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/constants/VideoPokerAlertTypes.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudActions.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopokercontainer::view::hud::machine {

using framework::config::ConfigData;
using games::videopoker::model::constants::VideoPokerAlertTypes;
using model::VideoPokerNorvelDataModel;

HudMachineSubState::HudMachineSubState(Services services)
    : AbstractState(services.tweener, STATE_ID), _services(services) {
  // The picture can arrive before or after the sub-state reaches the stage. Covering needs both,
  // so it is tried here and again in onBackground, and does nothing while one is lacking.
  addEventListener(platform::display::Event::ADDED_TO_STAGE, [this](platform::display::Event& event) {
    if (event.target() == this) coverShownArea();
  });
}

// What the sub-state listens to may be gone already: its listeners check that it lives.
HudMachineSubState::~HudMachineSubState() { *_alive = false; }

// Stage 3 gives "assets/machines/stage3.jpg".
std::string HudMachineSubState::backgroundPath(int stageId) {
  return "assets/machines/stage" + std::to_string(stageId) + ".jpg";
}

void HudMachineSubState::initialize(const std::any& data) {
  // The pointer form of any_cast gives null for empty data or another type instead of throwing;
  // the second test catches a null record.
  const auto* stage = std::any_cast<std::shared_ptr<model::VideoPokerStage>>(&data);
  if (!stage || !*stage) return fail("no stage");
  _machineData = *stage;
  _btnExit = _services.library.create(BACK_BUTTON);
  framework::buttons::Buttonize::me().createSimple(
      _btnExit, [this](platform::display::MouseEvent&) { _sigExit.dispatch(VideoPokerContainerActions::EXIT); });
  VideoPokerNorvelDataModel::me().setCurrentStageData(_machineData);

  auto& proxy = _services.controller.conn();
  // The listener and the join wait are set up before the room is asked for, so an answer that
  // comes during the request is not missed.
  _errorListener =
      proxy.sigError.addOnce([this, alive = std::weak_ptr(_alive)](int, const std::string&, const std::string&) {
        if (alive.expired()) return;
        // A one-time listener has already been dropped when it runs; clearing the id keeps disarm
        // from removing it again.
        _errorListener = 0;
        if (!_machine.machine) fail("the server reported an error");  // its alert comes from the controller
      });
  _joinWait = proxy.awaitResponse(
      "joinRoom",
      [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse* answer) {
        if (alive.expired()) return;
        _joinWait = 0;
        onJoined(answer);
      },
      this);
  const auto& session = proxy.sfoxConn();
  // Without a session no answer can come, and fail also drops the listener and the wait just set
  // up.
  if (!session) return fail("no session");
  session->changeRoom(_machineData->entensionName());
  if (*_alive && !_closed) session->changeZone(_machineData->entensionName());
}

// A null answer means the join did not succeed.
void HudMachineSubState::onJoined(const model::serverconn::ZoneResponse* answer) {
  if (_closed) return;
  if (!answer) return fail("the room was not joined");
  _backgroundRequest = _services.loader.loadBinary(
      backgroundPath(_machineData->id()),
      [this, alive = std::weak_ptr(_alive)](platform::base::Result<platform::net::Bytes> bytes) {
        if (alive.expired()) return;
        _backgroundRequest = 0;
        onBackground(std::move(bytes));
      });
}

void HudMachineSubState::onBackground(platform::base::Result<platform::net::Bytes> bytes) {
  if (_closed) return;
  if (!bytes) return fail(bytes.error().message);
  auto picture =
      platform::display::BitmapData::decode(bytes->data(), bytes->size(), backgroundPath(_machineData->id()));
  if (!picture) return fail(picture.error().message);
  // From here on a server error no longer ends the stage through this listener.
  if (_errorListener) _services.controller.conn().sigError.remove(_errorListener);
  _errorListener = 0;

  windows::reportWindowEvent(_services.pageCall, "Stage Load", std::to_string(_machineData->id()), std::nullopt,
                             /*toPlugin=*/true, /*valueToPage=*/true);

  auto& model = VideoPokerNorvelDataModel::me();
  const auto& design = model.originalSize();
  const auto platformName = ConfigData::me().getValue("platform").text();
  _backgroundImage = std::make_shared<platform::display::Bitmap>(*picture, true);
  // The width is read before the height is forced to the design's. It centres the picture on the
  // design: 1400 wide on a design of 1000 gives x = -200.
  const double width = _backgroundImage->width();
  _backgroundImage->setHeight(design.height);
  if (platformName != "ipad") _backgroundImage->setX(design.width / 2 - width / 2);
  const bool device =
      platformName == "android" || platformName == "ios" || platformName == "ipad" || platformName == "web";
  _backgroundImage->setY(device ? -68 : -78);
  // The placing above may leave part of the screen bare; this enlarges the picture if so, before
  // the machine receives it.
  coverShownArea();

  _machine =
      _services.controller.createMachine(_backgroundImage, _machineData->entensionName(), _machineData->roomId());
  if (!_machine.machine || !_machine.view) return fail("no machine");
  _services.controller.setCurrentMachine(_machine);
  auto& machine = *_machine.machine;
  machine.sigUserState().add(this, &HudMachineSubState::onUserState);
  machine.sigAlert().add(this, &HudMachineSubState::onMachineAlert);
  machine.sigReady().addOnce(this, &HudMachineSubState::onMachineReady);
  machine.sigSlot().add(this, &HudMachineSubState::onSlot);
  // Stays hidden until the machine reports ready.
  _machine.view->setVisible(false);
  addChild(_machine.view);

  const auto& canvas = model.canvasSize();
  const double canvasWidth = canvas ? canvas->width : design.width,
               canvasHeight = canvas ? canvas->height : design.height;
  // Puts the exit button at the left edge of the visible area. For a design of 1000 by 600 on a
  // canvas of 1200 by 600, k is 1 and x is 500 - 600 = -100; on a canvas of 500 by 600, k is 2 and
  // x is 0.
  const double k = std::max(std::abs(design.height / canvasHeight), std::abs(design.width / canvasWidth));
  _btnExit->setX(design.width / 2 - (canvasWidth / 2) * k);
  addChild(_btnExit);
}

// The visible part of the stage in this sub-state's coordinates, without the strip above the
// parent's origin. With the parent at (0, 40), no scaling and a stage of 800 by 600, it is 800 by
// 560 from (0, 0). The sub-state must be on the stage.
platform::display::Rectangle HudMachineSubState::shownArea() const {
  const auto* on = stage();
  const double top = parent() ? std::max(0.0, parent()->localToGlobal({0, 0}).y) : 0.0;
  const auto from = globalToLocal({0, top});
  const auto to = globalToLocal({static_cast<double>(on->stageWidth()), static_cast<double>(on->stageHeight())});
  return {from.x, from.y, to.x - from.x, to.y - from.y};
}

void HudMachineSubState::coverShownArea() {
  if (!_backgroundImage || !stage()) return;
  auto area = shownArea();
  auto& picture = *_backgroundImage;
  const platform::display::Rectangle box{picture.x(), picture.y(), picture.width(), picture.height()};
  // An empty picture cannot be scaled to cover anything, and its size is a divisor below.
  if (box.width <= 0 || box.height <= 0) return;
  constexpr double kEpsilon = 1e-6;
  // A picture that already covers the area keeps its place and size; the tolerance absorbs
  // rounding in the coordinate conversions.
  if (box.x <= area.x + kEpsilon && box.y <= area.y + kEpsilon && box.right() >= area.right() - kEpsilon &&
      box.bottom() >= area.bottom() - kEpsilon)
    return;
  // A pixel more on every side, so that no seam of the screen shows beside a picture at a fractional place.
  area = {area.x - 1, area.y - 1, area.width + 2, area.height + 2};
  // One factor for both axes keeps the proportions, and it never shrinks. A picture of 1000 by 700
  // over an area of 1200 by 700 from (-100, 0), widened to 1202 by 702, gives k = 1.202; the
  // picture becomes 1202 by 841.4 and is centred at (-101, -70.7).
  const double k = std::max({1.0, area.width / box.width, area.height / box.height});
  picture.setScaleX(picture.scaleX() * k);
  picture.setScaleY(picture.scaleY() * k);
  picture.setPosition(area.x + (area.width - picture.width()) / 2, area.y + (area.height - picture.height()) / 2);
}

void HudMachineSubState::onMachineReady() {
  if (_closed || !_machine.machine) return;
  _machine.view->setVisible(true);
  _sigLoaded.dispatch();
  auto& model = VideoPokerNorvelDataModel::me();
  auto& challenge = model.currentAchievementData();
  // The challenge's progress goes back to 0 before the machine receives its data; without a
  // challenge object there is nothing to reset.
  if (challenge.is_object()) challenge["estadoActualReto"] = 0;
  _machine.machine->handleMachineData(_machineData->unlockedAchievements(), _machineData->retoConfigDocument());
  const auto tutorial = platform::store::LocalStore::getLocal("vpStandalone").get(TUTORIAL_MJ_ROOT);
  // The stored mark counts both as the number 1 and as the text "1"; the tutorial assets are asked
  // for on stage 1 only.
  const bool firstWinDone = (tutorial.is_number() && tutorial.get<double>() == 1) || tutorial == "1";
  if (_machineData->id() == 1 && firstWinDone) _machine.machine->handle("showTutorialAssets");
}

void HudMachineSubState::onMachineAlert(const std::string& type, const nlohmann::json& data) {
  // The achievement is marked on the stage record before the alert goes on, so its listeners find
  // the record up to date. An alert without data marks nothing but is still passed on.
  if (type == VideoPokerAlertTypes::SHOW_ACHIEVEMENT && !data.is_null()) _machineData->unlockAchievement();
  sigAlert.dispatch(type, std::any(data));
}

void HudMachineSubState::onUserState(const videopoker::model::entities::UserState& state) {
  const auto& user = VideoPokerNorvelDataModel::me().userData();
  if (!user) return;
  // The user is updated before the signal, which carries no value: listeners read the new state
  // from the model. Without a user the state is dropped.
  user->updateUserState(state);
  sigInteraction.dispatch(VideoPokerMachineActions::UPDATE_USER_STATE, std::any());
}

void HudMachineSubState::onSlot() { sigInteraction.dispatch(VideoPokerAlertTypes::BONUS_GAME, std::any()); }

// Back to the lobby with a message, rather than an empty screen.
void HudMachineSubState::fail(const std::string& why) {
  // Only the first failure is reported, and none after closing.
  if (_failed || _closed) return;
  _failed = true;
  framework::tools::output("HudMachineSubState: the stage cannot be shown: " + why);
  // Done before the signals, so that no pending answer can restart the chain.
  disarm();
  // A listener of these signals may close or destroy this sub-state. The local copy of the flag
  // stays readable either way, and is tested before any member is touched again.
  const auto alive = _alive;
  _sigError.dispatch();
  if (!*alive || _closed) return;
  sigAlert.dispatch(VideoPokerAlertTypes::GENERIC,
                    std::any(framework::language::LangParser::me().getString(FAILED_KEY)));
  if (!*alive || _closed) return;
  _sigExit.dispatch(VideoPokerContainerActions::EXIT);
}

// Can be called repeatedly: each id is cleared once dropped, and a 0 is skipped.
void HudMachineSubState::disarm() {
  auto& proxy = _services.controller.conn();
  if (_errorListener) proxy.sigError.remove(_errorListener);
  _errorListener = 0;
  if (_joinWait) proxy.cancelResponse(_joinWait);
  _joinWait = 0;
  if (_backgroundRequest) _services.loader.cancel(_backgroundRequest);
  _backgroundRequest = 0;
}

void HudMachineSubState::close() {
  if (_closed) return;
  // Set first, so that callbacks set off while leaving return at once and a second call does
  // nothing.
  _closed = true;
  // Without a session there is no room to leave, but the rest is still taken down.
  if (const auto& session = _services.controller.conn().sfoxConn()) {
    session->changeZone(ConfigData::me().getValue("zoneExtensionName").text());
    session->changeRoom(LOBBY_ROOM);
  }
  disarm();
  if (_machine.machine) {
    // The machine's signals are detached while it is still held, before its view is removed and
    // the reference is dropped.
    _machine.machine->sigUserState().removeAllOf(this);
    _machine.machine->sigAlert().removeAllOf(this);
    _machine.machine->sigReady().removeAllOf(this);
    _machine.machine->sigSlot().removeAllOf(this);
    _backgroundImage.reset();
    removeChild(_machine.view.get());
    _machine = {};
    _services.controller.removeCurrentMachine();
  }
}

}  // namespace games::videopokercontainer::view::hud::machine
