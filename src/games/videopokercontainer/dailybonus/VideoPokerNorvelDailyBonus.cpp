/*
 * Drives the window through _step: show() stores the record and arms today's tile, onCollect()
 * starts both the gift's exit and the request to the server, and showOutcome() goes on once both
 * have finished, in either order. showReward() or showFailure() then turns the same tile into the
 * close button, and close() ends it. Callbacks given to the tweener, the event loop and the
 * connection hold _alive weakly and stop if the window is gone. An id of 0 in the timer, wait and
 * listener fields means that nothing is pending, so an id is zeroed as soon as it is used up.
 */
#include "games/videopokercontainer/dailybonus/VideoPokerNorvelDailyBonus.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/LabelFit.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/model/serverdata/ShopItem.hpp"
#include "games/videopokercontainer/dailybonus/DailyBonusType.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopokercontainer::dailybonus {

using games::videopoker::model::serverdata::ShopData;
using games::videopoker::model::serverdata::ShopItem;
using platform::display::DisplayObjectPtr;
using platform::display::MouseEvent;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;
using platform::tween::DisplayProps;
using platform::tween::TweenOptions;

namespace {

constexpr std::uint32_t kBlack = 0x000000;

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

// Replaces the first occurrence only; a subject without the placeholder comes back unchanged.
std::string replaced(std::string subject, std::string_view placeholder, const std::string& value) {
  if (const auto at = subject.find(placeholder); at != std::string::npos)
    subject.replace(at, placeholder.size(), value);
  return subject;
}

void log(const std::string& line) { framework::tools::output("VideoPokerNorvelDailyBonus: " + line); }

}  // namespace

VideoPokerNorvelDailyBonus::VideoPokerNorvelDailyBonus(Services services)
    : AbstractWindow(services.library.create(SYMBOL)), _services(services) {
  const platform::assets::ScreenBinding bind(SCREEN, *std::dynamic_pointer_cast<Sprite>(view()));
  _title = bind.child<TextField>(TXT_TITLE);
  _description = bind.child<TextField>(TXT_OFFER_DESCRIPTION);
  _offer = bind.child<Sprite>(DAILY_OFFER);
  _offerLabel = bind.child<TextField>(OFFER_LABEL);
  _offerAmmount = bind.child<TextField>(OFFER_AMMOUNT);
  _offerExtra = bind.child<TextField>(OFFER_EXTRA);
  _offerBadge = bind.child<Sprite>(OFFER_BADGE);
  _offerFree = bind.child<TextField>(OFFER_FREE);
  _offerDiscount = bind.child<TextField>(OFFER_DISCOUNT);
  _offerBuy = bind.child<Sprite>(OFFER_BUY);
  _offerPrice = bind.child<TextField>(OFFER_PRICE);
  // Tiles are stored from index 0 but numbered from 1, so day(3) is _days[2].
  for (int i = 0; i < DAYS; ++i) {
    _days[i] = bind.child<MovieClip>(DAY_NAMES[i]);
    _days[i]->gotoAndStop(DAY_TO_COME);
  }
  framework::buttons::Buttonize::me().createSimple(_offer, [this](MouseEvent&) { onBuy(); });
}

VideoPokerNorvelDailyBonus::~VideoPokerNorvelDailyBonus() {
  *_alive = false;
  // The registrations below refer to this window by a raw pointer or would call back into it, so
  // they are withdrawn while its members still exist.
  ShopData::refresh.remove(this, &VideoPokerNorvelDailyBonus::fillLabels);
  framework::buttons::Buttonize::me().removeSimple(_offer);
  if (_closeTimer) _services.loop.clearTimeout(_closeTimer);
  if (_answerWatchdog) _services.loop.clearTimeout(_answerWatchdog);
  if (_wait) _services.controller.conn().cancelResponse(_wait);
}

std::shared_ptr<platform::display::DisplayObject> VideoPokerNorvelDailyBonus::dayChild(int number,
                                                                                       const char* path) const {
  // The child is looked up anew at each call rather than kept, because a tile's children depend on
  // the frame it stands on.
  return platform::assets::ScreenBinding(DAY_SCREEN, day(number)).child<platform::display::DisplayObject>(path);
}

// ---- showing ------------------------------------------------------------------------------------

void VideoPokerNorvelDailyBonus::show(const model::VideoPokerBonusDailyData& record) {
  ShopData::refresh.addOnce(this, &VideoPokerNorvelDailyBonus::fillLabels);
  // The record has to be stored before fillLabels() runs, since fillOffer() hides the panel when
  // there is none.
  _record = record;
  // A day past the last tile is shown on it: a window without today's tile could never be closed.
  _today = std::clamp(record.currentDay(), 1, DAYS);
  fillLabels();

  // With today 3, tiles 1 and 2 become collected, 3 is today's and 4 and 5 stay on the frame set
  // by the constructor. A current day of 7 is clamped to 5, so tiles 1 to 4 show as collected.
  for (int number = 1; number < _today; ++number) {
    day(number).gotoAndStop(DAY_COLLECTED);
    dayChild(number, MC_TYPE)->setVisible(false);
    dayChild(number, ITEM_GIFT)->setVisible(false);
  }
  auto& tile = todayTile();
  // The frame is changed before the children are bound: the reward clip and its label exist on
  // this frame only.
  tile.gotoAndStop(DAY_TODAY);
  const platform::assets::ScreenBinding bind(DAY_SCREEN, tile);
  bind.child<TextField>(TXT_LABEL)->setTextColor(kBlack);
  bind.child<MovieClip>(MC_TYPE)->setVisible(false);
  _reward = bind.child<Sprite>(REWARD);
  _rewardLabel = bind.child<TextField>(REWARD_LABEL);
  // This bounce has no end of its own; onCollect() kills it.
  bounce(bind.child<Sprite>(ITEM_GIFT), 0);
  tile.setButtonMode(true);
  tile.setUseHandCursor(true);
  // With its children out of mouse handling, a click on the gift or the caption counts as a click
  // on the tile itself.
  tile.setMouseChildren(false);
  tile.setMouseEnabled(true);
  _tileClick = tile.addEventListener(MouseEvent::CLICK, [this](platform::display::Event&) { onCollect(); });
  for (int number = _today + 1; number <= DAYS; ++number) dayChild(number, MC_TYPE)->setVisible(false);
}

// Runs from show() and again from a catalogue refresh, which can come at a later step, so it must
// not undo what the outcome has written on today's tile.
void VideoPokerNorvelDailyBonus::fillLabels() {
  _title->setText(text("IDS_DAILY_BONUS_TITLE"));
  _description->setText(text("IDS_DAILY_OFFER_DESC"));
  _offerLabel->setText(text("IDS_DAILY_OFFER_LABEL"));
  fillOffer();
  const bool closing = _step == Step::Collected || _step == Step::Failed;
  for (int number = 1; number <= DAYS; ++number) {
    auto caption = platform::assets::ScreenBinding(DAY_SCREEN, day(number)).child<TextField>(TXT_LABEL);
    // Today's tile keeps its close caption once it has become the way out.
    if (closing && number == _today) continue;
    framework::buttons::LabelFit::setText(*caption, text("IDS_DAILY_BONUS_DAY") + " " + std::to_string(number));
  }
}

/** The offer panel from the catalogue's item of the offer's id; hidden while the catalogue lacks it. */
void VideoPokerNorvelDailyBonus::fillOffer() {
  // An empty node stands for three cases alike: no record yet, no catalogue yet, or a catalogue
  // without this item.
  const pugi::xml_node node =
      _record && ShopData::result ? ShopData::getItemById(_record->dailyOfferID()) : pugi::xml_node();
  _offer->setVisible(static_cast<bool>(node));
  if (!node) return;
  const ShopItem item = ShopItem::from(node);
  // An item without a sale counts as 0, and the badge then reads "0%".
  const int sale = item.sale.value_or(0);
  _offerAmmount->setText(std::to_string(item.quantity));
  _offerExtra->setText("+ " + extraCredits(item.quantity, sale));
  _offerFree->setText(text("IDS_DAILY_BONUS_FREE"));
  _offerDiscount->setText(std::to_string(sale) + "%");
  _offerPrice->setText(item.prizeTag);
}

std::string VideoPokerNorvelDailyBonus::extraCredits(int quantity, int sale) {
  // The division is done in floating point, so nothing is lost below a hundred: 250 credits at a
  // sale of 10 give 2.5 × 10 = 25, where whole numbers would give 20.
  return framework::config::ConfigValue(static_cast<double>(quantity) / 100.0 * sale).text();
}

// ---- the offer ----------------------------------------------------------------------------------

void VideoPokerNorvelDailyBonus::onBuy() {
  // The offer can be clicked at every step but the last, also while a collection is under way.
  if (_step == Step::Closed || !_record) return;
  const int id = _record->dailyOfferID();
  const pugi::xml_node item = ShopData::result ? ShopData::getItemById(id) : pugi::xml_node();
  if (!item) {
    log("the catalogue holds no daily offer " + std::to_string(id));
    return;
  }
  // The selection is written to ShopData before the signal goes out, so the listeners of sigBuy
  // already find it there.
  ShopData::itemId = id;
  ShopData::setItemData(item);
  // A listener may destroy the window during the dispatch. This strong copy keeps the flag itself
  // readable afterwards, and the destructor has set it to false by then.
  auto alive = _alive;
  sigBuy.dispatch(id);
  if (!*alive) return;
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported())
    analytics.trackEvent({framework::config::ConfigData::me().getValue("username").text(), "Bonus", "Buy coins"});
}

// ---- collecting ---------------------------------------------------------------------------------

void VideoPokerNorvelDailyBonus::onCollect() {
  if (_step != Step::Waiting || !_record) return;
  // Set before anything else is started, so a second click finds the step changed and sends no
  // second request.
  _step = Step::Collecting;
  auto& tile = todayTile();
  // makeTileClose() later puts the closing listener on the same tile and keeps its id in the same
  // field, so the collecting one has to go first.
  tile.removeEventListener(MouseEvent::CLICK, _tileClick);
  _tileClick = 0;

  auto gift = dayChild(_today, ITEM_GIFT);
  // The endless bounce also drives the scale and would work against the exit, which grows the gift
  // to 4 while fading it out.
  _services.tweener.killTweensOf(gift.get());
  TweenOptions exit;
  exit.onComplete = [this, alive = std::weak_ptr(_alive)] {
    if (alive.expired()) return;
    _giftGone = true;
    showOutcome();
  };
  _services.tweener.to(gift, GIFT_EXIT_SECONDS, DisplayProps{.alpha = 0, .scale = 4}, std::move(exit));

  // The reward is won when the server has paid it, not when the request leaves.
  auto& proxy = _services.controller.conn();
  // The wait and its watchdog are both set up before the message is sent, so even an immediate
  // answer finds its handler. A null response means the bonus was not paid.
  _wait = proxy.awaitResponse(
      COLLECT_COMMAND,
      [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse* response) {
        if (alive.expired()) return;
        _wait = 0;
        onCollectAnswer(response != nullptr);
      },
      this);
  // A server that stays connected but never answers would otherwise leave the window waiting for ever.
  _answerWatchdog = _services.loop.setTimeout(
      [this, alive = std::weak_ptr(_alive)] {
        if (alive.expired()) return;
        // The timer has fired, so its id is dropped before onCollectAnswer() could try to clear
        // it.
        _answerWatchdog = 0;
        if (!_wait) return;
        // Cancelling the wait and zeroing its id leaves onCollectAnswer() with this one result: an
        // answer arriving later no longer reaches the window.
        _services.controller.conn().cancelResponse(std::exchange(_wait, 0));
        log("no answer to the collection in " + std::to_string(ANSWER_WAIT_MS) + " ms");
        onCollectAnswer(false);
      },
      ANSWER_WAIT_MS);
  proxy.sendMessage(COLLECT_COMMAND, {std::to_string(_record->idBonus())});
}

// Takes the result from either the response or the watchdog. It is only stored here; if the gift
// is still leaving, the tween's completion shows it.
void VideoPokerNorvelDailyBonus::onCollectAnswer(bool paid) {
  if (_answerWatchdog) _services.loop.clearTimeout(std::exchange(_answerWatchdog, 0));
  if (!paid) log("today's bonus was not paid");
  _paid = paid;
  showOutcome();
}

void VideoPokerNorvelDailyBonus::showOutcome() {
  // Called once by the gift's exit and once by the answer; whichever comes first returns here. An
  // answer after 0.2 s waits for the exit at 0.5 s, one after 3 s is shown at 3 s. The test on
  // _paid asks whether an answer has come, not whether it was good.
  if (_step != Step::Collecting || !_giftGone || !_paid) return;
  dayChild(_today, ITEM_GIFT)->setVisible(false);
  if (*_paid)
    showReward();
  else
    showFailure();
}

void VideoPokerNorvelDailyBonus::showReward() {
  _step = Step::Collected;
  auto type = dayChild(_today, MC_TYPE);
  auto& kind = dynamic_cast<MovieClip&>(*type);
  const std::string& itemType = _record->currentItemType();
  const char* kindKey = itemType == DailyBonusType::TYPE_COINS  ? "IDS_DAILY_BONUS_TYPE_COINS"
                        : itemType == DailyBonusType::TYPE_SPIN ? "IDS_DAILY_BONUS_TYPE_SPINS"
                                                                : nullptr;
  // For a reward type that is neither coins nor spins the label and the icon's frame stay as they
  // are, but the tile still becomes the way out.
  if (kindKey) {
    // "$1" takes the amount and "$2" the name of the reward's kind, both from the language texts.
    framework::buttons::LabelFit::setWrappedText(
        *_rewardLabel,
        replaced(replaced(text("IDS_DAILY_BONUS_COLLECTED"), "$1", std::to_string(_record->currentAmmount())), "$2",
                 text(kindKey)));
    kind.gotoAndStop(itemType == DailyBonusType::TYPE_COINS ? TYPE_COINS_FRAME : TYPE_SPINS_FRAME);
  }
  type->setVisible(true);
  // Done before the bounce starts, so the player can close the window without waiting for the
  // animation.
  makeTileClose();
  // The close timer starts only after the bounces: 4 rounds of 0.6 s down and 0.6 s up make 4.8 s,
  // then CLOSE_DELAY_MS runs. The signal is a member of this window, so the listener needs no
  // _alive check. It is added before bounce(), which raises the signal.
  _bounceEndListener = _sigBounceEnd.addOnce([this] {
    _bounceEndListener = 0;
    startCloseTimer();
  });
  bounce(_reward, REWARD_BOUNCES);
}

// Nothing is shown as won: the tile says so and becomes the way out.
void VideoPokerNorvelDailyBonus::showFailure() {
  _step = Step::Failed;
  _rewardLabel->setPosition(REFUSAL_BOX.x, REFUSAL_BOX.y);
  _rewardLabel->setWidth(REFUSAL_BOX.width);
  _rewardLabel->setHeight(REFUSAL_BOX.height);
  framework::buttons::LabelFit::setWrappedText(*_rewardLabel, text("IDS_DAILY_BONUS_ERROR"));
  makeTileClose();
  // Nothing bounces here, so the delay starts at once.
  startCloseTimer();
}

void VideoPokerNorvelDailyBonus::makeTileClose() {
  auto caption = platform::assets::ScreenBinding(DAY_SCREEN, todayTile()).child<TextField>(TXT_LABEL);
  framework::buttons::LabelFit::setText(*caption, text("IDS_DAILY_BONUS_CLOSE"));
  caption->setTextColor(kBlack);
  // The id goes into _tileClick, which onCollect() has emptied, and close() removes the listener
  // by it.
  _tileClick = todayTile().addEventListener(MouseEvent::CLICK, [this](platform::display::Event&) { close(); });
}

void VideoPokerNorvelDailyBonus::startCloseTimer() {
  _closeTimer = _services.loop.setTimeout(
      [this, alive = std::weak_ptr(_alive)] {
        if (alive.expired()) return;
        // Cleared first, so that close() does not cancel the timer that is just running.
        _closeTimer = 0;
        close();
      },
      CLOSE_DELAY_MS);
}

void VideoPokerNorvelDailyBonus::close() {
  // A click and the timer can both lead here; the first one wins, and the close signal is raised
  // once.
  if (_step == Step::Closed) return;
  _step = Step::Closed;
  if (_bounceEndListener) _sigBounceEnd.remove(std::exchange(_bounceEndListener, 0));
  if (_closeTimer) _services.loop.clearTimeout(std::exchange(_closeTimer, 0));
  if (_tileClick) todayTile().removeEventListener(MouseEvent::CLICK, std::exchange(_tileClick, 0));
  ShopData::refresh.remove(this, &VideoPokerNorvelDailyBonus::fillLabels);
  // This comes last, so no member is touched after the listeners have run and possibly released
  // the window.
  AbstractWindow::sigClose().dispatch(*this);
}

// ---- animation ----------------------------------------------------------------------------------

/**
 * Shrinks the clip to half and grows it past its size, `times` times (0: without end), then settles it
 * and raises the end-of-bounce signal. The clip is held weakly: a clip gone takes its tweens with it.
 */
void VideoPokerNorvelDailyBonus::bounce(const DisplayObjectPtr& clip, int times) {
  const std::weak_ptr<platform::display::DisplayObject> held = clip;
  TweenOptions shrink;
  shrink.onComplete = [this, held, times, alive = std::weak_ptr(_alive)] {
    auto target = held.lock();
    if (alive.expired() || !target) return;
    TweenOptions grow;
    grow.onComplete = [this, held, times, alive] {
      auto again = held.lock();
      if (alive.expired() || !again) return;
      // 0 passes itself on unchanged and so never ends, while 4 counts down through 3 and 2 to 1,
      // the round that settles.
      if (times == 0) return bounce(again, 0);
      if (times > 1) return bounce(again, times - 1);
      _services.tweener.to(again, BOUNCE_SETTLE_SECONDS, DisplayProps{.scale = 1});
      // Raised as the settling begins, not after its 0.3 s.
      _sigBounceEnd.dispatch();
    };
    _services.tweener.to(target, BOUNCE_SECONDS, DisplayProps{.scale = 1.6}, std::move(grow));
  };
  _services.tweener.to(clip, BOUNCE_SECONDS, DisplayProps{.scale = 0.5}, std::move(shrink));
}

}  // namespace games::videopokercontainer::dailybonus
