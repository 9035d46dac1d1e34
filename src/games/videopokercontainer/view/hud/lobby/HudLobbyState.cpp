/*
 * Builds the lobby screen from a background, the zones with their stage slots and an overlay, and
 * leaves the sliding between zones to `HudLobbyController`. `fillZones` reads the user and stage
 * data once, at construction, and makes each slot either playable or locked. Clicks on slots,
 * locks and overlay items leave on `sigInteraction` as an action with a `std::any` that may be
 * empty. The constructor's order matters: the overlay's reach decides the zones' room, the
 * controller must exist before `fillZones` shows a zone, and the overlay is added last to lie on
 * top.
 */
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"

#include <string>

#include "framework/view/StateManager.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/commands/ShowNativePoll.hpp"
#include "games/videopokercontainer/view/hud/HudActions.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/ColorMatrixFilter.hpp"
#include "platform/display/GlowFilter.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view::hud::lobby {

using model::VideoPokerNorvelDataModel;
using model::VideoPokerStage;
using platform::display::Event;
using platform::display::MouseEvent;
using platform::display::Sprite;

namespace {

constexpr double kThird = 1.0 / 3.0;
// Each colour row takes a third of red, green and blue, so pure red (255, 0, 0) becomes 85, 85,
// 85; the last row keeps alpha.
constexpr platform::display::ColorMatrixFilter::Matrix kGrey{
    kThird, kThird, kThird, 0, 0, kThird, kThird, kThird, 0, 0, kThird, kThird, kThird, 0, 0, 0, 0, 0, 1, 0};

const platform::assets::ScreenSpec& zoneScreen(int zone) {
  return zone == 1 ? HudLobbyState::ZONE1 : zone == 2 ? HudLobbyState::ZONE2 : HudLobbyState::ZONE3;
}

}  // namespace

HudLobbyState::HudLobbyState(const platform::display::Rectangle& bounds, const platform::assets::AssetLibrary& library,
                             platform::runtime::EventLoop& loop, platform::tween::Tweener& tweener,
                             const commands::AlertServices* poll, std::optional<double> worldFloor)
    : AbstractState(tweener, STATE_ID), _bounds(bounds), _loop(loop), _poll(poll), _library(library) {
  _bg = library.create(BACKGROUND);
  addChild(_bg);
  addEventListener(Event::ADDED_TO_STAGE, [this](Event& event) {
    if (event.target() != this || !stage()) return;
    const auto origin = globalToLocal({0, 0});
    // Truncation and integer halving keep the offset whole: a stage 1280 wide and a background
    // 1024 wide give 128. A background larger than the stage gets a negative offset and hangs over
    // both sides evenly.
    _bg->setPosition(origin.x + static_cast<int>(stage()->stageWidth() - _bg->width()) / 2,
                     origin.y + static_cast<int>(stage()->stageHeight() - _bg->height()) / 2);
  });
  // An empty sprite takes index 0, so that a zone's number is its index.
  _zones.push_back(std::make_shared<Sprite>());
  for (int zone = 1; zone <= ZONES; ++zone) {
    auto clip = library.create(zoneScreen(zone).symbol);
    (void)platform::assets::ScreenBinding(zoneScreen(zone), *clip);
    _zones.push_back(clip);
  }
  // The overlay goes over the zones, which keep clear of its buttons.
  _overlayItems = std::make_shared<HudLobbyUIElementsController>(_library, _bounds.width / 2);
  const auto reach = _overlayItems->reach();
  const HudLobbyController::Room room{.floor = worldFloor.value_or(bounds.bottom()),
                                      .top = reach.bottom,
                                      .cornerBottom = reach.cornerBottom,
                                      .cornerSide = reach.cornerSide};
  // The arrows stand at the edges of what is on screen, which starts left of the design area on a wider screen.
  _controller = std::make_unique<HudLobbyController>(
      *this, _zones, library, tweener, platform::display::Rectangle{bounds.x, 0, bounds.width, bounds.height}, room);
  fillZones();
  addOverlay();
  // Dispatched later from the event loop, since no one can connect to `_sigLoaded` before the
  // constructor returns.
  _loadedTask = _loop.setTimeout(
      [this] {
        _loadedTask = 0;
        _sigLoaded.dispatch();
      },
      LOADED_MS);
}

// The pending callback holds `this`, so it must not outlive the object.
HudLobbyState::~HudLobbyState() { _loop.clearTimeout(_loadedTask); }

std::shared_ptr<Sprite> HudLobbyState::slot(int stage) const {
  return platform::assets::child<Sprite>(_zones.at(zoneOf(stage)), "stage" + std::to_string(slotOf(stage)));
}

void HudLobbyState::fillZones() {
  const auto& model = VideoPokerNorvelDataModel::me();
  // With no stage data an empty list stands in, so no record is found and each slot becomes
  // locked.
  const auto stages = model.stageData() ? model.stageData() : std::make_shared<model::VideoPokerStageList>();
  const auto last = stages->getLastUnlockedLevel();
  const auto& user = model.userData();
  const int level = user && user->userState().nivelExperiencia() ? user->userState().nivelExperiencia()->nivel : 0;
  const auto current = user ? stages->getStageById(user->userState().currentStage()) : nullptr;
  int shown = 0, newestPlayable = 0;
  for (int id = 1; id <= STAGES; ++id) {
    auto record = stages->getStageById(id);
    auto slotClip = slot(id);
    auto& zone = *_zones[zoneOf(id)];
    // With 5 the last unlocked stage and a user of level 12, a stage 4 that needs 10 is playable,
    // a stage 5 that needs 15 is locked, and stage 6 is locked whatever it needs.
    _playable[id] = last && record && id <= last->id() && level >= record->skill().nivel();
    if (!_playable[id]) {
      makeLocked(id, zone, slotClip, record);
      continue;
    }
    newestPlayable = id;
    makePlayable(id, slotClip, record);
    // Reached for playable stages alone, so a current stage that is locked leaves `shown` at 0 and
    // the fallback after the loop picks the zone.
    if (current && id == current->id()) {
      shown = zoneOf(id);
      _controller->showZone(shown);
      if (record->celebrate()) celebrate(slotClip);
    }
  }
  // Ids rise through the loop, so `newestPlayable` is the highest playable one; with none, zone 1
  // is shown.
  if (!shown) _controller->showZone(newestPlayable ? zoneOf(newestPlayable) : 1);
}

void HudLobbyState::makePlayable(int, const std::shared_ptr<Sprite>& slotClip,
                                 const std::shared_ptr<VideoPokerStage>& record) {
  slotClip->setButtonMode(true);
  slotClip->setUseHandCursor(true);
  slotClip->setMouseChildren(false);
  slotClip->addEventListener(MouseEvent::CLICK, [this, record](Event&) {
    sigInteraction.dispatch(VideoPokerMapActions::PLAY, std::any(record));
  });
  // The raw pointer avoids a cycle: a clip whose own listener held a shared pointer to it would
  // keep itself alive.
  slotClip->addEventListener(MouseEvent::ROLL_OVER, [raw = slotClip.get()](Event&) {
    raw->setFilters({std::make_shared<platform::display::GlowFilter>(0x00FFFF, 1, 12, 12, 2, 3)});
  });
  slotClip->addEventListener(MouseEvent::ROLL_OUT, [raw = slotClip.get()](Event&) { raw->clearFilters(); });
}

void HudLobbyState::makeLocked(int id, Sprite& zone, const std::shared_ptr<Sprite>& slotClip,
                               const std::shared_ptr<VideoPokerStage>& record) {
  // A stage without a record sends an empty `std::any`, so receivers must check before casting.
  const auto ask = [this, record](Event&) {
    sigInteraction.dispatch(VideoPokerMapActions::XP_REQUIRED, record ? std::any(record) : std::any());
  };
  slotClip->setFilters({std::make_shared<platform::display::ColorMatrixFilter>(kGrey)});
  slotClip->setCacheAsBitmap(true);
  slotClip->setButtonMode(true);
  slotClip->setUseHandCursor(true);
  slotClip->setMouseChildren(false);
  slotClip->addEventListener(MouseEvent::CLICK, ask);

  auto lockIcon = _library.create(LOCK_ICON);
  // Measured in the zone's coordinates because the icon becomes a child of the zone, not of the
  // slot. A box at (200, 100) of 180 x 320 puts the icon at (270, 110).
  const auto box = slotClip->getBounds(&zone);
  lockIcon->setPosition(box.x + box.width / 2 - 20, box.y + box.height - 310);
  // The level shows where the server has told it: a stage it has not unlocked has no record.
  auto level = platform::assets::ScreenBinding(LOCK, *lockIcon).child<platform::display::TextField>(LOCK_LEVEL);
  level->setText(record ? "Lv " + std::to_string(record->skill().nivel()) : "");
  level->setVisible(record != nullptr);
  lockIcon->setButtonMode(true);
  lockIcon->setUseHandCursor(true);
  lockIcon->setMouseChildren(false);
  // The icon lies outside the slot, so it needs the click listener itself, and the slot's grey
  // filter does not cover it.
  lockIcon->addEventListener(MouseEvent::CLICK, ask);
  zone.addChild(lockIcon);
  _locks[id] = lockIcon;
}

void HudLobbyState::celebrate(const std::shared_ptr<Sprite>& slotClip) {
  for (int id = 1; id <= STAGES; ++id)
    if (slot(id) == slotClip) _celebrated = id;
  _fireworks = std::make_unique<LobbyStageUnlockedAnim>(slotClip, _library, _loop, tweener());
  _fireworks->execute();
  if (_poll) commands::ShowNativePoll(*_poll, POLL_PROBABILITY).execute();
}

// Centred on what the lobby shows, above everything else of it.
void HudLobbyState::addOverlay() {
  // The overlay is placed by its middle: bounds from -128 with a width of 1280 put it at 512.
  _overlayItems->setX(_bounds.x + _bounds.width / 2);
  _overlayItems->sigInteraction.add([this](const std::string& action) { sigInteraction.dispatch(action, std::any()); });
  addChild(_overlayItems);
}

}  // namespace games::videopokercontainer::view::hud::lobby
