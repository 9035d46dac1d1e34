#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <pugixml.hpp>

#include "framework/sfs/SmartfoxConnection.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusDailyData.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::dailybonus {

/**
 * The daily bonus window: five day tiles (the days collected, today's with its bouncing gift, the days
 * to come) beside the shop's discounted daily offer.
 *
 * Clicking today's tile sends "collectDailyBonus" with the bonus id and plays the gift's exit; what was
 * won is shown only once the server has paid it. An error answer, a request that could not be sent,
 * or no answer within `ANSWER_WAIT_MS` (a server that stays connected but keeps silent) shows that the
 * bonus could not be collected, with nothing won on screen; a payment that still comes later reaches
 * the top bar all the same. Either way the tile
 * then closes the window, and so does a timer 5 s after the outcome is shown. A day past the fifth is
 * shown on the fifth tile, so there is always a tile to collect and close with.
 *
 * Clicking the offer selects it in `ShopData` and asks to buy it (`sigBuy`); the window stays open.
 * While the catalogue lacks the offer the panel is hidden; the next catalogue refresh fills it.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerNorvelDailyBonus final : public view::windows::AbstractWindow, public view::windows::IAbstractWindow {
 public:
  static constexpr const char* SYMBOL = "DailyBonusUI";
  static constexpr const char* TXT_TITLE = "txtTitle";
  static constexpr const char* TXT_OFFER_DESCRIPTION = "txtOfferDescription";
  static constexpr const char* DAILY_OFFER = "dailyOffer";
  static constexpr const char* OFFER_LABEL = "dailyOffer/label";
  static constexpr const char* OFFER_AMMOUNT = "dailyOffer/txtAmmount";
  static constexpr const char* OFFER_EXTRA = "dailyOffer/txtOfferAmmount";
  static constexpr const char* OFFER_BADGE = "dailyOffer/bounceIco";
  static constexpr const char* OFFER_FREE = "dailyOffer/bounceIco/txtOfferFree";
  static constexpr const char* OFFER_DISCOUNT = "dailyOffer/bounceIco/labelDiscount";
  static constexpr const char* OFFER_BUY = "dailyOffer/btnBuy";
  static constexpr const char* OFFER_PRICE = "dailyOffer/btnBuy/label";
  static constexpr const char* DAY_NAMES[] = {"day1", "day2", "day3", "day4", "day5"};

  /** A day tile's children; `reward` (with its `label`) exists on the today frame only. */
  static constexpr const char* TXT_LABEL = "txtLabel";
  static constexpr const char* MC_TYPE = "mcType";
  static constexpr const char* ITEM_GIFT = "itemWTF";
  static constexpr const char* REWARD = "reward";
  static constexpr const char* REWARD_LABEL = "reward/label";
  static constexpr platform::assets::ChildSpec DAY_CHILDREN[] = {
      {TXT_LABEL, platform::assets::ChildKind::Text},    {MC_TYPE, platform::assets::ChildKind::Clip},
      {ITEM_GIFT, platform::assets::ChildKind::Sprite},  {REWARD, platform::assets::ChildKind::Sprite},
      {REWARD_LABEL, platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec DAY_SCREEN{"VideoPokerNorvelDailyBonus day", "", DAY_CHILDREN};

  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {TXT_TITLE, platform::assets::ChildKind::Text},
      {TXT_OFFER_DESCRIPTION, platform::assets::ChildKind::Text},
      {DAILY_OFFER, platform::assets::ChildKind::Sprite},
      {OFFER_LABEL, platform::assets::ChildKind::Text},
      {OFFER_AMMOUNT, platform::assets::ChildKind::Text},
      {OFFER_EXTRA, platform::assets::ChildKind::Text},
      {OFFER_BADGE, platform::assets::ChildKind::Sprite},
      {OFFER_FREE, platform::assets::ChildKind::Text},
      {OFFER_DISCOUNT, platform::assets::ChildKind::Text},
      {OFFER_BUY, platform::assets::ChildKind::Sprite},
      {OFFER_PRICE, platform::assets::ChildKind::Text},
      {DAY_NAMES[0], platform::assets::ChildKind::Clip, false, &DAY_SCREEN},
      {DAY_NAMES[1], platform::assets::ChildKind::Clip, false, &DAY_SCREEN},
      {DAY_NAMES[2], platform::assets::ChildKind::Clip, false, &DAY_SCREEN},
      {DAY_NAMES[3], platform::assets::ChildKind::Clip, false, &DAY_SCREEN},
      {DAY_NAMES[4], platform::assets::ChildKind::Clip, false, &DAY_SCREEN},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerNorvelDailyBonus", SYMBOL, CHILDREN};

  static constexpr int DAYS = 5;
  /** The frames of a day tile. */
  static constexpr int DAY_TO_COME = 1;
  static constexpr int DAY_TODAY = 2;
  static constexpr int DAY_COLLECTED = 3;
  /** The frames of a tile's reward kind icon. */
  static constexpr int TYPE_SPINS_FRAME = 1;
  static constexpr int TYPE_COINS_FRAME = 2;
  static constexpr const char* COLLECT_COMMAND = "collectDailyBonus";
  static constexpr double GIFT_EXIT_SECONDS = 0.5;
  static constexpr double BOUNCE_SECONDS = 0.6;
  static constexpr double BOUNCE_SETTLE_SECONDS = 0.3;
  static constexpr int REWARD_BOUNCES = 4;
  /** The box of a refusal's text in its tile's reward clip: it stands still, so it takes the tile's width. */
  static constexpr platform::display::Rectangle REFUSAL_BOX{-52, -44, 104, 100};
  static constexpr std::int64_t CLOSE_DELAY_MS = 5000;
  /** How long the collection's answer is waited for: as long as the session waits for its login answer. */
  static constexpr std::int64_t ANSWER_WAIT_MS = framework::sfs::SmartfoxConnection::CONST_TIMEOUT_SFS;

  struct Services {
    controller::IHudController& controller;
    const platform::assets::AssetLibrary& library;
    platform::runtime::EventLoop& loop;
    platform::tween::Tweener& tweener;
  };

  /** Where collecting stands. */
  enum class Step { Waiting, Collecting, Collected, Failed, Closed };

  explicit VideoPokerNorvelDailyBonus(Services services);
  ~VideoPokerNorvelDailyBonus() override;

  /** Fills and arms the window for the day's record. */
  void show(const model::VideoPokerBonusDailyData& record);

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  /** Once, when the window closes: only after today's outcome is shown. */
  platform::signals::Signal<view::windows::AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }
  /** The daily offer's shop item id, at each click on the offer. */
  platform::signals::Signal<int> sigBuy;

  Step step() const { return _step; }
  /** The tile of today, 1 to 5. */
  int today() const { return _today; }
  platform::display::MovieClip& day(int number) const { return *_days.at(number - 1); }
  platform::display::Sprite& offer() const { return *_offer; }
  /** Today's reward text; none before the tile shows its today frame. */
  platform::display::TextField* rewardLabel() const { return _rewardLabel.get(); }
  /** The extra credits of a sale, as the offer shows them behind "+ ": quantity / 100 × sale. */
  static std::string extraCredits(int quantity, int sale);

 private:
  void fillLabels();
  void fillOffer();
  void onBuy();
  void onCollect();
  void onCollectAnswer(bool paid);
  void showOutcome();
  void showReward();
  void showFailure();
  void makeTileClose();
  void startCloseTimer();
  void close();
  void bounce(const platform::display::DisplayObjectPtr& clip, int times);
  platform::display::MovieClip& todayTile() const { return day(_today); }
  std::shared_ptr<platform::display::DisplayObject> dayChild(int number, const char* path) const;

  Services _services;
  std::optional<model::VideoPokerBonusDailyData> _record;
  int _today = 1;
  Step _step = Step::Waiting;
  /** The gift's exit has played; the answer has come (paid or not). Both, and the outcome shows. */
  bool _giftGone = false;
  std::optional<bool> _paid;
  std::shared_ptr<platform::display::TextField> _title, _description, _offerLabel, _offerAmmount, _offerExtra,
      _offerFree, _offerDiscount, _offerPrice;
  std::shared_ptr<platform::display::Sprite> _offer, _offerBadge, _offerBuy;
  std::array<std::shared_ptr<platform::display::MovieClip>, DAYS> _days;
  std::shared_ptr<platform::display::Sprite> _reward;
  std::shared_ptr<platform::display::TextField> _rewardLabel;
  platform::display::ListenerId _tileClick = 0;
  platform::signals::Signal<> _sigBounceEnd;
  platform::signals::ListenerId _bounceEndListener = 0;
  platform::runtime::TaskId _closeTimer = 0;
  /** Ends the wait for the collection's answer when none has come in time. */
  platform::runtime::TaskId _answerWatchdog = 0;
  controller::IHudController::Proxy::WaitId _wait = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::dailybonus
