/*
 * Runs the slot bonus: a pull on the lever or reels starts a spin, the bet goes out as a signal,
 * and the outcome comes back through setData() or playFailed(). A state machine orders this:
 * updateState() does the current state's work and moves on, so the same call readies the game,
 * starts a spin or takes a result. Pulls are blocked from the spin's start until the reels stop on
 * a result or the play fails. The credits and free spins shown are lowered locally at once, then
 * replaced by the server's figures. Highlights blink through chained tweens, and a timed set leads
 * back to waiting.
 */
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"

#include <algorithm>
#include <cmath>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/tween/DisplayProps.hpp"

namespace games::videopokercontainer::bonus::slot {

using framework::audio::SoundManager;
using framework::components::IncrementalDisplay;
using platform::display::DisplayObject;
using platform::display::MouseEvent;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;
using State = constats::VideoPokerBonusSlotState;

namespace {

constexpr int kSaldoInsuficiente = 14;
constexpr double kBlinkLow = 0.1;

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

const videopoker::model::entities::UserState* userState() {
  const auto& user = videopokercontainer::model::VideoPokerNorvelDataModel::me().userData();
  return user ? &user->userState() : nullptr;
}

int credits() { return userState() ? userState()->fichas() : 0; }

/** The free spins the server's state gives: the stored ones, and the time bonus when it is due. */
int freeSpinsOf() {
  // No user data gives 0. A stored count of 2 with 0 seconds to the next bonus gives 3; a stored
  // -1 with 30 seconds left gives 0.
  const auto* state = userState();
  if (!state) return 0;
  return std::max(0, state->freeBonusGames()) + (state->secondsToNextBonus() == 0 ? 1 : 0);
}

// Falls back on a non-object, a missing key or a value that is not an integer, so 2.0 or "2" gives
// the fallback too.
int intAt(const nlohmann::json& value, const char* key, int fallback) {
  if (!value.is_object()) return fallback;
  const auto found = value.find(key);
  return found != value.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

}  // namespace

// The numbers are the seconds of one fade and the total blinking time in milliseconds, where 0
// means blinking until another set replaces this one.
const VideoPokerBonusSlotController::HighlightSet VideoPokerBonusSlotController::IDLE_HIGHLIGHT_ITEMS{
    {"bolaHighlight"}, 0.6, 0};
const VideoPokerBonusSlotController::HighlightSet VideoPokerBonusSlotController::SPIN_HIGHLIGHT_ITEMS{
    {"slotHighlight"}, 0.6, 0};
const VideoPokerBonusSlotController::HighlightSet VideoPokerBonusSlotController::FREE_SPIN_HIGHLIGHT_ITEMS{
    {"spinsHighlight"}, 0.3, 0};
const std::array<const char*, 7> VideoPokerBonusSlotController::ALL_HIGHLIGHT_ITEMS{
    "titleHighlight",    "creditsHighlight", "displayHighlight", "spinsHighlight",
    "rodillosHighlight", "slotHighlight",    "bolaHighlight"};

// Blinks for a limited time, slightly shorter for higher rows: row 0 gives 2400 + 1800 = 4200 ms,
// row 8 gives 2400 + 1720 = 4120 ms.
VideoPokerBonusSlotController::HighlightSet VideoPokerBonusSlotController::winHighlight(int row) {
  return {{"titleHighlight", "creditsHighlight", "displayHighlight", "spinsHighlight", "rodillosHighlight"},
          0.4,
          2400 + (1800 - 10 * static_cast<std::int64_t>(row))};
}

VideoPokerBonusSlotController::VideoPokerBonusSlotController(
    const SlotServices& services, std::shared_ptr<videopokercontainer::model::VideoPokerBonusData> record)
    : _services(services), _record(std::move(record)), _view(services.library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  setHighlight({});

  _lever = bind.child<MovieClip>("btnPlay");
  _lever->gotoAndStop(1);
  // Ends the lever's play() in doSpin(): without a stop here the clip would run on past frame 1.
  _lever->addFrameScript(1, [](MovieClip& lever) { lever.stop(); });
  if (auto* lever = dynamic_cast<Sprite*>(_lever.get())) lever->setButtonMode(true);

  auto& buttons = framework::buttons::Buttonize::me();
  buttons.create(bind.child<Sprite>("btnClose"), [this](auto&) { closeBonus(); });
  _btnBuy = bind.child<MovieClip>("btnBuy");
  _btnBuy->gotoAndStop(1);
  buttons.createSimple(_btnBuy, [this](auto&) { showShop(); });
  bind.child<TextField>("btnBuy/textLabel")->setText(text("IDS_BONUS_SLOT_BUY_MORE"));
  bind.child<TextField>("freeSpinsLabel")->setText(text("IDS_BONUS_FREE_SPINS"));
  bind.child<DisplayObject>("bolaHighlight")->setMouseEnabled(false);

  _txtDisplay = bind.child<TextField>("txtDisplayLCD");
  // Needs _txtDisplay to be set, since the message display is built on it.
  createDisplays();
  bind.child<TextField>("txtCostLabel")->setText(text("IDS_BONUS_SLOT_COST"));
  _txtCost = bind.child<TextField>("txtCost");
  showCost();
  fillPrizeTable();

  const nlohmann::json& result = _record ? _record->result() : nlohmann::json::object();
  const nlohmann::json states = result.is_object() && result.contains("data") && result["data"].is_object()
                                    ? result["data"].value("estadoRodillos", nlohmann::json::array())
                                    : nlohmann::json::array();
  _rollers = std::make_shared<controller::VideoPokerBonusSlotRollers>(services.library, services.loop, services.random,
                                                                      states);
  bind.child<Sprite>("rodillosHolder")->addChild(_rollers);
  _rollers->sigRollStop.add([this] { handleResult(); });

  updateState();
  bind.child<DisplayObject>("arrow")->setVisible(false);
  _lever->addEventListener(MouseEvent::MOUSE_DOWN, this, &VideoPokerBonusSlotController::trackSpinMouse);
  _rollers->addEventListener(MouseEvent::MOUSE_DOWN, this, &VideoPokerBonusSlotController::trackSpinMouse);
  // Comes after updateState(), whose idle highlight it replaces.
  if (_freeSpins > 0) setHighlight(FREE_SPIN_HIGHLIGHT_ITEMS);
  bind.child<DisplayObject>("shopWindow")->setVisible(false);
  track("Open Window");
}

VideoPokerBonusSlotController::~VideoPokerBonusSlotController() {
  // The flag is set, then tweens and timer are stopped: their callbacks hold a plain pointer to
  // this object and would otherwise run on a destroyed controller.
  _closed = true;
  for (const char* name : ALL_HIGHLIGHT_ITEMS)
    if (auto item = _view->getChildByName(name)) _services.tweener.killTweensOf(item.get());
  if (_returnTimer) _services.loop.clearTimeout(_returnTimer);
  if (_rollers) _rollers->dispose();
}

void VideoPokerBonusSlotController::createDisplays() {
  _freeSpins = freeSpinsOf();
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  _credits = std::make_unique<IncrementalDisplay>(_services.loop, bind.child<TextField>("txtCoins"), 5, credits());
  _freeSpinsDisplay =
      std::make_unique<IncrementalDisplay>(_services.loop, bind.child<TextField>("txtFreeSpins"), 0, _freeSpins);
  _message = std::make_unique<IncrementalDisplay>(_services.loop, _txtDisplay, 0, 0, true);
}

void VideoPokerBonusSlotController::fillPrizeTable() {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  const nlohmann::json rows = _record && _record->data().is_object()
                                  ? _record->data().value("tablaPremios", nlohmann::json::array())
                                  : nlohmann::json::array();
  static constexpr std::array<const char*, PRIZE_ROWS> kFields{
      "taulaPremis/txtPremio0", "taulaPremis/txtPremio1", "taulaPremis/txtPremio2",
      "taulaPremis/txtPremio3", "taulaPremis/txtPremio4", "taulaPremis/txtPremio5",
      "taulaPremis/txtPremio6", "taulaPremis/txtPremio7", "taulaPremis/txtPremio8"};
  for (int row = 0; row < PRIZE_ROWS; ++row) {
    auto field = bind.child<TextField>(kFields[static_cast<std::size_t>(row)]);
    const auto i = static_cast<std::size_t>(row);
    field->setText(rows.is_array() && i < rows.size() && rows[i].is_string() ? rows[i].get<std::string>()
                                                                             : std::string());
    field->setMouseEnabled(false);
    field->setCacheAsBitmap(true);
    _rowHighlights[i] = _view->getChildByName("mcPremio" + std::to_string(row) + "Highlight");
    if (_rowHighlights[i]) _rowHighlights[i]->setVisible(false);
  }
  // Must come after the loop: flattening takes the text fields out of the table, so text set on
  // them later would not show.
  if (framework::config::ConfigData::me().getValue("platform").text() != "web")
    drawAsOnePicture(*bind.child<Sprite>("taulaPremis"));
}

void VideoPokerBonusSlotController::drawAsOnePicture(Sprite& table) {
  const auto bounds = table.getBounds(&table);
  const int width = std::max(1, static_cast<int>(std::ceil(bounds.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(bounds.height)));
  auto pixels = std::make_shared<platform::display::BitmapData>(width, height, true, 0x00000000);
  // The content may start away from the table's origin, so it is drawn shifted and the picture is
  // put back by the same amount. Bounds with x -12 and width 200.3 give a bitmap 201 wide, drawn
  // 12 to the right and placed at -12. The drawing must be done before the children are removed.
  pixels->draw(table, platform::display::Matrix::translation(-bounds.x, -bounds.y), true);
  auto picture = std::make_shared<platform::display::Bitmap>(std::move(pixels), true);
  picture->setPosition(bounds.x, bounds.y);
  table.removeChildren();
  table.addChild(picture);
}

int VideoPokerBonusSlotController::currentBet() const {
  if (!_record || !_record->result().is_object()) return 0;
  return intAt(_record->result().value("parameters", nlohmann::json::object()), "apuesta", 0);
}

// The bet is an index into the cost list: with [10, 20, 50], bet 1 gives 20 and bet 3 gives 0. A
// missing list, a negative bet or a non-integer entry also gives 0, and updateState() then takes
// nothing off the credits shown.
int VideoPokerBonusSlotController::cost(int bet) const {
  if (!_record || !_record->data().is_object()) return 0;
  const auto costs = _record->data().value("coste", nlohmann::json::array());
  if (!costs.is_array() || bet < 0 || static_cast<std::size_t>(bet) >= costs.size() ||
      !costs[static_cast<std::size_t>(bet)].is_number_integer())
    return 0;
  return costs[static_cast<std::size_t>(bet)].get<int>();
}

int VideoPokerBonusSlotController::markedRow() const {
  for (int row = 0; row < PRIZE_ROWS; ++row)
    if (_rowHighlights[static_cast<std::size_t>(row)] && _rowHighlights[static_cast<std::size_t>(row)]->visible())
      return row;
  return -1;
}

// ---- the pull ----------------------------------------------------------------------------------

void VideoPokerBonusSlotController::trackSpinMouse(platform::display::Event& event) {
  if (!_pullsEnabled || _pulling || _closed) return;
  const auto* mouse = dynamic_cast<MouseEvent*>(&event);
  _pulling = true;
  _pressY = mouse ? mouse->stageY : 0;
  // Listening on the whole view keeps the pull going when the pointer leaves the lever or the
  // reels.
  _moveListener = _view->addEventListener(MouseEvent::MOUSE_MOVE, this, &VideoPokerBonusSlotController::onPullMove);
  _upListener = _view->addEventListener(MouseEvent::MOUSE_UP, this, &VideoPokerBonusSlotController::onPullEnd);
}

void VideoPokerBonusSlotController::onPullMove(platform::display::Event& event) {
  const auto* mouse = dynamic_cast<MouseEvent*>(&event);
  if (!_pulling || !mouse) return;
  // The direction is judged against the press point, not the last position, and each move event is
  // worth one frame. Pressed at 300, moves to 310, 320 and 315 all step forward, until the lever
  // is fully pulled; a move to 290 steps back.
  if (mouse->stageY > _pressY && _lever->currentFrame() < LEVER_PULLED)
    _lever->nextFrame();
  else if (mouse->stageY < _pressY && _lever->currentFrame() > 1)
    _lever->prevFrame();
  if (_lever->currentFrame() == LEVER_PULLED) onPullEnd(event);
}

// Serves both the release and the full pull, whichever comes first; with _pulling cleared the
// other does nothing. A press released without moving spins as well.
void VideoPokerBonusSlotController::onPullEnd(platform::display::Event&) {
  if (!_pulling) return;
  _pulling = false;
  _view->removeEventListener(MouseEvent::MOUSE_MOVE, _moveListener);
  _view->removeEventListener(MouseEvent::MOUSE_UP, _upListener);
  doSpin();
}

void VideoPokerBonusSlotController::doSpin() {
  if (_closed || !_pullsEnabled) return;           // presses are ignored while the reels turn
  if (_lever->currentFrame() > 1) _lever->play();  // springs back and stops at frame 1
  setHighlight(SPIN_HIGHLIGHT_ITEMS);
  updateState();
  track("Spin");
}

void VideoPokerBonusSlotController::setPullsEnabled(bool on) { _pullsEnabled = on; }

// ---- the states --------------------------------------------------------------------------------

void VideoPokerBonusSlotController::updateState() {
  // A call runs one branch only, so the work of the state that nextStep() moves to waits for the
  // next call.
  const std::string state = _machine.currentState();
  if (state == State::INIT) {
    // A pull may get here before the no-prize timer does, and the timer is then no longer needed.
    if (_returnTimer) _services.loop.clearTimeout(_returnTimer);
    _returnTimer = 0;
    _txtDisplay->setText(text("IDS_BONUS_SLOT_MSG_SPIN"));
    setHighlight(IDLE_HIGHLIGHT_ITEMS);
    _machine.nextStep();
  } else if (state == State::IDLE) {
    const int bet = currentBet();
    const int price = cost(bet);
    // The chosen bet's cost is what the server charges.
    if (_freeSpins <= 0 && credits() < price) {
      // The machine stays in this state with pulls still on, so a pull after buying credits tries
      // again.
      _btnBuy->gotoAndPlay(1);
      _sigError.dispatch(kSaldoInsuficiente, text("SALDO_INSUFICIENTE_TITLE"), text("SALDO_INSUFICIENTE"));
      return;
    }
    setHighlight({});
    const auto& parameters = _record->result().is_object()
                                 ? _record->result().value("parameters", nlohmann::json::object())
                                 : nlohmann::json::object();
    const std::vector<int> play{bet, intAt(parameters, "lineasApostadas", 1)};
    _rollers->startSpin();
    for (auto& highlight : _rowHighlights)
      if (highlight) highlight->setVisible(false);
    // Only the displayed balance is lowered. With 50 credits and a price of 20 the display runs to
    // 30, while credits() keeps reading the user state, and handleResult() shows that figure once
    // the reels stop. A free spin costs no credits and comes off the local count.
    if (_freeSpins <= 0)
      _credits->updateTo(credits() - price);
    else
      --_freeSpins;
    _freeSpinsDisplay->instantUpdate(_freeSpins);
    setPullsEnabled(false);
    _txtDisplay->setText(text("IDS_BONUS_SLOT_MSG_SPINNING"));
    // playFailed() ignores calls outside SPINNING, so this step has to be taken before the signal
    // goes out.
    _machine.nextStep();
    // Last: the host may answer at once (a play it could not send).
    _sigPlay.dispatch(play);
  } else if (state == State::SPINNING) {
    const auto& result = _record->result();
    const nlohmann::json states = result.is_object() && result.contains("data") && result["data"].is_object()
                                      ? result["data"].value("estadoRodillos", nlohmann::json::array())
                                      : nlohmann::json::array();
    // Reel states that cannot be used count as a failed play; the machine has not moved on yet,
    // which playFailed() requires.
    if (!_rollers->finishSpin(states)) {
      playFailed();
      return;
    }
    // Lets the coming reel stop through to handleResult(), which ignores a stop without an
    // accepted result. The credits shown are left alone until then.
    _awaitingResult = true;
    showFreeSpins(freeSpinsOf());
    showCost();  // the server names the next spin's bet in every result
    _machine.nextStep();
  }
}

// To be called only with a play pending: it runs the current state's step, so while the machine is
// idle it would start a spin. Null data keeps the record already held.
void VideoPokerBonusSlotController::setData(std::shared_ptr<videopokercontainer::model::VideoPokerBonusData> data) {
  if (_closed) return;
  if (data) _record = std::move(data);
  updateState();
}

void VideoPokerBonusSlotController::playFailed() {
  if (_closed || _machine.currentState() != State::SPINNING) return;
  _rollers->stopOnLast();
  // The balance and free spins are read again from the user state, undoing what the spin's start
  // took off the displays.
  _credits->instantUpdate(credits());
  showFreeSpins(freeSpinsOf());
  setPullsEnabled(true);
  // The restart comes before updateState(), so that call does the INIT work and the player sees
  // the spin prompt again.
  _machine.restart();
  updateState();
}

void VideoPokerBonusSlotController::showCost() { _txtCost->setText(std::to_string(cost(currentBet()))); }

void VideoPokerBonusSlotController::showFreeSpins(int fromServer) {
  _freeSpins = fromServer;
  _freeSpinsDisplay->instantUpdate(_freeSpins);
}

void VideoPokerBonusSlotController::handleResult() {
  if (!_awaitingResult || _closed) return;
  _awaitingResult = false;
  setHighlight({});
  setPullsEnabled(true);
  const auto& result = _record->result();
  const nlohmann::json prizes = result.is_object() && result.contains("data") && result["data"].is_object()
                                    ? result["data"].value("premios", nlohmann::json())
                                    : nlohmann::json();
  // Only the first prize is used; an empty list or a first entry that is not an object counts as a
  // loss.
  const bool won = prizes.is_array() && !prizes.empty() && prizes[0].is_object();
  if (!won) {
    _credits->updateTo(credits());
    // Without a prize no highlight is running, so a timer leads back to waiting; after a win the
    // end of the timed highlight does it.
    _returnTimer = _services.loop.setTimeout(
        [this] {
          _returnTimer = 0;
          returnToWaiting();
        },
        NO_PRIZE_RETURN_MS);
    return;
  }
  // Keeps the index inside the table: 12 becomes 8, -1 becomes 0, and a missing idCombi also marks
  // row 0.
  const int row = std::clamp(intAt(prizes[0], "idCombi", 0), 0, PRIZE_ROWS - 1);
  const int prize = intAt(prizes[0], "premio", 0);
  if (_rowHighlights[static_cast<std::size_t>(row)]) _rowHighlights[static_cast<std::size_t>(row)]->setVisible(true);
  _message->instantUpdate(prize);
  _message->blink();
  _credits->updateTo(credits());
  setHighlight(winHighlight(row));
  _winSound = SoundManager::playFX(SOUND_WIN);
  _winChannel = SoundManager::channelOf(_winSound);
  _sigUserDataUpdated.dispatch();
}

void VideoPokerBonusSlotController::returnToWaiting() {
  if (_machine.currentState() == State::INIT) updateState();
}

// ---- the highlights ----------------------------------------------------------------------------

void VideoPokerBonusSlotController::setHighlight(const HighlightSet& set) {
  _highlighted = set;
  // Makes callbacks from an earlier set give up at their next check. Killing the tweens does not
  // cover a callback that is running right now, as when startBlink() itself leads here.
  ++_highlightGeneration;
  for (const char* name : ALL_HIGHLIGHT_ITEMS) {
    if (auto item = _view->getChildByName(name)) {
      _services.tweener.killTweensOf(item.get());
      item->setVisible(false);
    }
  }
  _highlightStart = _services.loop.now();
  for (const auto& name : set.items) {
    auto item = _view->getChildByName(name);
    if (!item) continue;
    item->setAlpha(0);
    item->setVisible(true);
    startBlink(item, _highlightGeneration);
  }
}

void VideoPokerBonusSlotController::startBlink(const std::shared_ptr<DisplayObject>& item, std::uint64_t generation) {
  if (generation != _highlightGeneration || _closed) return;
  const std::int64_t elapsed = _services.loop.now() - _highlightStart;
  // Time is checked only between full up-and-down cycles. A win's 0.4 s fades make cycles of about
  // 800 ms, so with a limit of 4200 ms the check near 4000 starts one more and the blinking ends
  // near 4800.
  if (_highlighted.totalMs == 0 || elapsed < _highlighted.totalMs) {
    const double fade = _highlighted.fadeSeconds;
    platform::tween::TweenOptions up;
    up.onComplete = [this, item, generation, fade] {
      if (generation != _highlightGeneration || _closed) return;
      platform::tween::TweenOptions down;
      down.onComplete = [this, item, generation] { startBlink(item, generation); };
      _services.tweener.to(item, fade, platform::tween::DisplayProps{.alpha = kBlinkLow}, std::move(down));
    };
    _services.tweener.to(item, fade, platform::tween::DisplayProps{.alpha = 1.0}, std::move(up));
    return;
  }
  item->setAlpha(kBlinkLow);
  // The items of a timed set run side by side, and the first to get here moves the machine on:
  // updateState() brings in the idle set, whose new generation turns the others away.
  if (_machine.currentState() == State::INIT) updateState();
}

// ---- buying and closing ------------------------------------------------------------------------

void VideoPokerBonusSlotController::showShop() {
  if (framework::config::ConfigData::me().getValue("externalPayments").text() == "1") {
    if (_services.pageCall) _services.pageCall("onBuy", {"-1"});
    return;
  }
  using games::videopoker::model::serverdata::ShopData;
  if (auto item = ShopData::getItemById(BUY_COINS_ITEM)) ShopData::setItemData(item);
  ShopData::itemId = BUY_COINS_ITEM;
  _sigBuy.dispatch(BUY_COINS_ITEM);
  track("Buy Coins");
}

void VideoPokerBonusSlotController::closeBonus() {
  if (_closed) return;
  track("Close Window");
  _closed = true;
  if (_returnTimer) _services.loop.clearTimeout(_returnTimer);
  _returnTimer = 0;
  _rollers->dispose();
  // Only the slot's own sounds stop; the win sound's slot may have gone to another sound since.
  if (_winSound > -1 && SoundManager::channelOf(_winSound) == _winChannel) SoundManager::stopFX(_winSound);
  _winSound = -1;
  // Comes last because the host drops its reference to the game in answer.
  _sigEnd.dispatch();
}

void VideoPokerBonusSlotController::track(const char* action) {
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (!analytics.isSupported()) return;
  analytics.trackEvent({framework::config::ConfigData::me().getValue("username").text(), "Bonus", action});
}

}  // namespace games::videopokercontainer::bonus::slot
