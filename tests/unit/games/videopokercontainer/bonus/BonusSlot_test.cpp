// The bonus window and its slot on the virtual clock, against a scripted server: the plays it relays,
// the results it hands back, the slot's states, its credit test and free spins, and the reels.

#include <gtest/gtest.h>

#include <cmath>

#include "games/videopokercontainer/bonus/VideoPokerNorvelBonus.hpp"
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace {

using games::videopokercontainer::bonus::IBonusGame;
using games::videopokercontainer::bonus::VideoPokerNorvelBonus;
using games::videopokercontainer::bonus::slot::SlotServices;
using games::videopokercontainer::bonus::slot::VideoPokerBonusSlotController;
using games::videopokercontainer::model::VideoPokerBonusData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using State = games::videopokercontainer::bonus::slot::constats::VideoPokerBonusSlotState;
using hudtest::userState;
using nlohmann::json;
using platform::sfs::protocol::SfsObject;

// Builds the three reel states, each with its visible figures from top to bottom and its spin time
// in seconds. There are seven figures in a ring, so the neighbours wrap: middle 0 gives 6, 0, 1
// and middle 6 gives 5, 6, 0. Adding 6 instead of subtracting 1 keeps the remainder from going
// negative.
json reels(std::array<int, 3> middles, std::array<double, 3> times = {1.0, 1.5, 2.0}) {
  json states = json::array();
  for (std::size_t i = 0; i < 3; ++i)
    states.push_back(
        {{"figurasVisibles", {(middles[i] + 6) % 7, middles[i], (middles[i] + 1) % 7}}, {"spinTime", times[i]}});
  return states;
}

// A null prize list stands for a spin without a win. The bet is an index into the record's costs,
// not an amount: 0, 1 and 2 cost 100, 200 and 500.
json result(std::array<int, 3> middles, json prizes = nullptr, std::array<double, 3> times = {1.0, 1.5, 2.0},
            int bet = 0) {
  return {{"parameters", {{"apuesta", bet}, {"lineasApostadas", 1}}},
          {"data", {{"estadoRodillos", reels(middles, times)}, {"premios", prizes}}}};
}

// The default of 3600 seconds keeps the time bonus from being due; 0 makes it due, which gives one
// free spin on top of the stored ones.
json stateWith(int fichas, int freeGames = 0, int secondsToBonus = 3600) {
  auto state = userState(fichas, 1, 0, 1, secondsToBonus);
  state["freeBonusGames"] = freeGames;
  return state;
}

// Opens the bonus window over a signed-in model and plays the server by hand. Requests pile up on
// the scripted server until a test answers them, and time passes only through run(), so a test
// decides whether an answer comes before, during or after the reels' turn. Closings and balance
// updates go into one list, which lets their order be checked.
class BonusSlot : public hudtest::HudFixture {
 protected:
  // Can be called several times in a test: sign-in happens once, while the user state, bonus
  // record, window and slot are replaced on each call. The record is stored before the window is
  // built, because the slot opens on the figures and the bet of that record's result.
  void open(const json& state, int bet = 0) {
    if (!signedIn) signIn(state, json::array({hudtest::stageJson(1, 1)}));
    signedIn = true;
    VideoPokerNorvelDataModel::me().userData()->updateUserState(state);
    auto record = std::make_shared<VideoPokerBonusData>(json{
        {"type", "BonusTimeGame_Slot"},
        {"data", {{"coste", {100, 200, 500}}, {"tablaPremios", {"777 x500", "b", "c", "d", "e", "f", "g", "h", "i"}}}},
        {"result", result({4, 5, 6}, nullptr, {1.0, 1.5, 2.0}, bet)}});
    VideoPokerNorvelDataModel::me().setBonusData(record);
    window = std::make_shared<VideoPokerNorvelBonus>(*controller, [this](const auto& r) -> std::shared_ptr<IBonusGame> {
      return std::make_shared<VideoPokerBonusSlotController>(SlotServices{*library, loop, tweener}, r);
    });
    window->sigClose().add([this](auto&) { events.push_back("close"); });
    proxy->sigUserDataUpdated.add(this, &BonusSlot::onUserData);
    slot = std::dynamic_pointer_cast<VideoPokerBonusSlotController>(window->game());
    ASSERT_TRUE(slot);
  }
  // State and result travel as JSON text inside the message, hence the dump() calls. The state
  // passed in is the balance after the play, so the caller has to subtract the cost and add any
  // prize itself.
  void answerPlay(const json& state, const json& bonusResult) {
    answer(SfsObject()
               .set("_cmd", "playBonusGame")
               .set("userStateData", state.dump())
               .set("bonusGameResult", bonusResult.dump()));
  }
  // Code 14 is also what the slot's own credit test reports when it refuses a spin without asking
  // the server.
  void answerError() {
    answer(SfsObject().set("_cmd", "playBonusGame").set("_err", 14).set("_errDescription", "too few credits"));
  }
  std::string lcd() const { return slot->messageField()->text(); }
  // Index 1 is the middle of a reel's three visible figures, the one that result() is given.
  std::array<int, 3> middles() {
    std::array<int, 3> m{};
    for (std::size_t i = 0; i < 3; ++i) m[i] = slot->rollers().reels()[i]->figures()[1];
    return m;
  }
  bool anyReelTurning() {
    for (const auto& reel : slot->rollers().reels())
      if (reel->spinning()) return true;
    return false;
  }

  void onUserData(const games::videopokercontainer::model::serverconn::UserDataUpdate&) { events.push_back("user"); }

  bool signedIn = false;
  std::shared_ptr<VideoPokerNorvelBonus> window;
  std::shared_ptr<VideoPokerBonusSlotController> slot;
  std::vector<std::string> events;
};

TEST_F(BonusSlot, APaidSpinIsRelayedOnceAndTheReelsStopOnTheServersFiguresAtTheirTimes) {
  open(stateWith(1000), 1);
  EXPECT_EQ(slot->currentState(), State::IDLE);
  EXPECT_EQ(middles(), (std::array<int, 3>{4, 5, 6})) << "the reels open on the last result";
  slot->doSpin();
  slot->doSpin();  // pressed again while turning
  const auto plays = requestsOf("playBonusGame");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].params, (std::vector<std::string>{"1", "1"})) << "bet, then lines, of the current result";
  EXPECT_EQ(slot->currentState(), State::SPINNING);
  // Spin times count from the pull, not from the answer. With 300 ms gone before the answer,
  // another 700 ms brings the first reel to its 1.0 s stop, and the next two steps of 500 ms reach
  // 1.5 s and 2.0 s.
  run(300);
  answerPlay(stateWith(800), result({1, 2, 3}));
  run(700);  // 1 s after the pull
  EXPECT_FALSE(slot->rollers().reels()[0]->spinning());
  EXPECT_TRUE(slot->rollers().reels()[1]->spinning());
  run(500);
  EXPECT_FALSE(slot->rollers().reels()[1]->spinning());
  EXPECT_TRUE(slot->rollers().reels()[2]->spinning());
  EXPECT_GT(slot->rollers().spinSound(), -2);
  run(500);
  EXPECT_FALSE(anyReelTurning());
  // Bet 1 costs 200, so 1000 goes down to 800.
  EXPECT_EQ(slot->creditsDisplay().value(), 800) << "counted down by the chosen bet's cost";
  EXPECT_EQ(middles(), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(slot->rollers().spinSound(), -1);
  run(VideoPokerBonusSlotController::NO_PRIZE_RETURN_MS + 1000);
  EXPECT_EQ(slot->currentState(), State::IDLE);
  EXPECT_EQ(lcd(), framework::language::LangParser::me().getString("IDS_BONUS_SLOT_MSG_SPIN"));
  EXPECT_EQ(slot->creditsDisplay().value(), VideoPokerNorvelDataModel::me().userData()->userState().fichas());
  EXPECT_TRUE(events.empty()) << "no prize: no balance update";
}

// The lever on the screen, pulled by the pointer: it follows each move a frame at a time, spins on the
// release or as soon as it is fully pulled, and springs back; presses while the reels turn do nothing.
TEST_F(BonusSlot, TheLeverFollowsTheDragAndSpinsOnTheReleaseOrWhenFullyPulled) {
  open(stateWith(100000));
  stage->addChild(window);
  const auto lever = slot->lever();
  const auto bounds = lever->getBounds(nullptr);
  // The press point lies 60 below the lever's top edge; the moves that follow are judged against
  // its height.
  const double x = bounds.x + bounds.width / 2, y = bounds.y + 60;
  const auto plays = [this] { return requestsOf("playBonusGame").size(); };

  stage->pointerMove(x, y);
  stage->pointerDown(x, y);
  // Frames count moves, not distance: three moves below the press point lead from frame 1 to frame
  // 4, and a single move above it goes back to 3.
  for (int move = 1; move <= 3; ++move) stage->pointerMove(x, y + 10 * move);
  EXPECT_EQ(lever->currentFrame(), 4) << "one frame per move below the press point";
  stage->pointerMove(x, y - 4);
  EXPECT_EQ(lever->currentFrame(), 3) << "one frame back per move above it";
  EXPECT_EQ(plays(), 0u);
  // Even a partly pulled lever spins when it is let go, here from frame 3.
  stage->pointerUp(x, y - 4);
  EXPECT_EQ(plays(), 1u) << "the release spins";
  run(1000);
  EXPECT_EQ(lever->currentFrame(), 1) << "sprung back";

  stage->pointerDown(x, y);
  for (int move = 1; move <= 8; ++move) stage->pointerMove(x, y + 10 * move);
  stage->pointerUp(x, y + 80);
  EXPECT_EQ(lever->currentFrame(), 1) << "no pull while the reels turn";
  EXPECT_EQ(plays(), 1u);

  // Zero spin times let the reels stop right after the answer, and the wait that follows brings
  // the slot back to idle. Without it the next pull would be ignored.
  answerPlay(stateWith(99900), result({1, 2, 3}, nullptr, {0, 0, 0}));
  run(VideoPokerBonusSlotController::NO_PRIZE_RETURN_MS + 100);
  stage->pointerDown(x, y);
  // The lever rests on frame 1, so LEVER_PULLED - 1 moves of one frame each bring it exactly to
  // LEVER_PULLED.
  for (int move = 1; move <= VideoPokerBonusSlotController::LEVER_PULLED - 1; ++move)
    stage->pointerMove(x, y + 10 * move);
  EXPECT_EQ(plays(), 2u) << "fully pulled, it spins before the release";
  stage->pointerUp(x, y + 70);
  EXPECT_EQ(plays(), 2u) << "and the release adds nothing";

  answerPlay(stateWith(99800), result({1, 2, 3}, nullptr, {0, 0, 0}));
  run(VideoPokerBonusSlotController::NO_PRIZE_RETURN_MS + 1000);
  click(*slot->rollers().reels()[1]);
  EXPECT_EQ(plays(), 3u) << "a plain click on the reels spins too";
  answerPlay(stateWith(99700), result({1, 2, 3}, nullptr, {0, 0, 0}));
}

TEST_F(BonusSlot, AWinMarksItsRowCountsTheCreditsAndWaitsAgainWhenTheWinHighlightEnds) {
  open(stateWith(1000));
  slot->doSpin();
  // 1000 credits less the cost of 100 plus the prize of 50000 make 50900. The second prize names
  // row 8, so marking that row would show that more than the first entry was used.
  answerPlay(stateWith(50900),
             result({0, 0, 0}, json::array({{{"idCombi", 0}, {"premio", 50000}}, {{"idCombi", 8}, {"premio", 1}}})));
  run(2000);
  EXPECT_EQ(slot->markedRow(), 0) << "only the first prize counts";
  EXPECT_EQ(events, (std::vector<std::string>{"user"}));
  run(1000);
  EXPECT_EQ(slot->creditsDisplay().value(), 50900);
  EXPECT_EQ(slot->currentState(), State::INIT) << "the win display runs";
  // The reels stop 2.0 s after the pull. This run reaches 6.7 s, which is 4.7 s after the stop and
  // just before the display ends; the next 200 ms pass the 4.8 s mark.
  run(3700);  // the win set's last cycle ends 4.8 s after the reels stopped, for every row
  EXPECT_EQ(slot->currentState(), State::INIT);
  run(200);
  EXPECT_EQ(slot->currentState(), State::IDLE);
  EXPECT_EQ(slot->markedRow(), 0) << "the row stays marked until the next spin";
}

TEST_F(BonusSlot, TheCreditTestUsesTheChosenBetAndFreeSpinsFollowTheServer) {
  struct Case {
    int fichas, bet, freeGames, secondsToBonus;
    bool plays;
  };
  // The cases sit on the limits: 200 credits pay exactly the 200 of bet 1 and 199 do not, while
  // 100 fall short of the 500 of bet 2. With no credits at all, one stored free spin or a due time
  // bonus is enough to play.
  for (const Case& c : {Case{200, 1, 0, 3600, true}, Case{199, 1, 0, 3600, false}, Case{100, 2, 0, 3600, false},
                        Case{0, 2, 1, 3600, true}, Case{0, 0, 0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.fichas << " credits, bet " << c.bet << ", " << c.freeGames << " free");
    open(stateWith(c.fichas, c.freeGames, c.secondsToBonus), c.bet);
    // Clearing after open() leaves only errors raised by the spin itself.
    controller->errors.clear();
    slot->doSpin();
    EXPECT_EQ(requestsOf("playBonusGame").size(), c.plays ? 1u : 0u);
    EXPECT_EQ(controller->errors, c.plays ? std::vector<int>{} : std::vector<int>{14});
    EXPECT_EQ(slot->currentState(), c.plays ? State::SPINNING : State::IDLE);
    // The old slot and window are let go before the next case opens its own, and the request list
    // is emptied so that each case counts from zero.
    slot.reset();
    window.reset();
    server->requests.clear();
  }

  // Two stored free games plus the due bonus make three. The pull takes one off the display at
  // once, before any answer, and the answer then replaces the count with the server's own.
  open(stateWith(0, 2, 0));
  EXPECT_EQ(slot->freeSpinsLeft(), 3) << "the stored ones and the due time bonus";
  slot->doSpin();
  EXPECT_EQ(slot->freeSpinsDisplay().value(), 2);
  run(100);
  EXPECT_EQ(slot->creditsDisplay().value(), 0) << "a free spin costs nothing";
  answerPlay(stateWith(0, 2, 3600), result({1, 2, 3}));
  EXPECT_EQ(slot->freeSpinsDisplay().value(), 2) << "as the server counts them";
  answerPlay(stateWith(0, 0, 3600), result({1, 2, 3}));  // an answer to no play changes nothing
  EXPECT_EQ(slot->freeSpinsDisplay().value(), 2);
}

// The slot opens on bet 0 at a cost of 100. The bet named in each result is the one the following
// spin plays, so the answer's bet 2 decides both the cost shown and the parameters of the second
// request.
TEST_F(BonusSlot, TheNextSpinPlaysTheBetTheServerNamesAtItsCost) {
  open(stateWith(1000));
  EXPECT_EQ(slot->costField()->text(), "100");
  slot->doSpin();
  answerPlay(stateWith(900), result({1, 2, 3}, nullptr, {0, 0, 0}, 2));
  EXPECT_EQ(slot->costField()->text(), "500") << "the result names bet 2";
  run(VideoPokerBonusSlotController::NO_PRIZE_RETURN_MS + 100);
  slot->doSpin();
  ASSERT_EQ(requestsOf("playBonusGame").size(), 2u);
  EXPECT_EQ(requestsOf("playBonusGame")[1].params, (std::vector<std::string>{"2", "1"}));
  // The countdown runs before the answer arrives: 900 less 500 gives 400 from the slot's own
  // reckoning.
  run(1000);
  EXPECT_EQ(slot->creditsDisplay().value(), 400) << "counted down by bet 2's cost";
  answerPlay(stateWith(400), result({1, 2, 3}, nullptr, {0, 0, 0}, 2));
  run(VideoPokerBonusSlotController::NO_PRIZE_RETURN_MS + 100);
  controller->errors.clear();
  slot->doSpin();
  EXPECT_EQ(controller->errors, std::vector<int>{14}) << "400 credits do not pay bet 2";
  EXPECT_EQ(requestsOf("playBonusGame").size(), 2u);
}

// The server never names figures for this spin, so the reels fall back to the opening 4, 5, 6 and
// the display returns to the full 1000. The second pull shows that the failed play no longer
// blocks a new one.
TEST_F(BonusSlot, AnErrorAnswerStopsTheReelsOnTheirFiguresAndTheSlotWaitsAgain) {
  open(stateWith(1000));
  slot->doSpin();
  run(500);
  answerError();
  EXPECT_FALSE(anyReelTurning());
  EXPECT_EQ(middles(), (std::array<int, 3>{4, 5, 6}));
  EXPECT_EQ(slot->rollers().spinSound(), -1);
  EXPECT_EQ(slot->currentState(), State::IDLE);
  EXPECT_EQ(slot->creditsDisplay().value(), 1000) << "the stored balance again";

  slot->doSpin();
  EXPECT_EQ(requestsOf("playBonusGame").size(), 2u) << "the next pull plays";
  answerPlay(stateWith(900), result({2, 2, 2}));
  // The last reel stops at 2.0 s, so 2100 ms covers all three.
  run(2100);
  EXPECT_EQ(middles(), (std::array<int, 3>{2, 2, 2}));
}

TEST_F(BonusSlot, ClosingWhileAPlayIsPendingClosesAtOnceAndTheLateAnswerShowsNothing) {
  open(stateWith(1000));
  slot->doSpin();
  // Holding the game here keeps it alive when the window drops its own reference during the
  // dispatch.
  auto game = window->game();
  game->sigEnd().dispatch();
  // Closing comes first and the balance update second. The update is sent although the play is
  // still unanswered.
  EXPECT_EQ(events, (std::vector<std::string>{"close", "user"}));
  EXPECT_EQ(window->game(), nullptr);
  answerPlay(stateWith(900), result({3, 3, 3}));
  run(3000);
  // The slot stays in the state it had when the window closed, because the answer goes only to the
  // model.
  EXPECT_EQ(slot->currentState(), State::SPINNING) << "the late answer reaches no game";
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), 900) << "but the model has it";
}

// Off the web the prize table is one picture in place of its panel and nine rows, showing exactly what
// they show on the web.
TEST_F(BonusSlot, OffTheWebThePrizeTableIsOnePictureOfItsRows) {
  using platform::display::BitmapData;
  using platform::display::Sprite;
  // The table is looked up anew on each call because open() replaces the slot and its view.
  const auto tableOf = [this] {
    return std::dynamic_pointer_cast<Sprite>(slot->view())->getChildByName<Sprite>("taulaPremis");
  };
  // The platform has to be set before open(), as the slot chooses the form of its table while it
  // is being built.
  framework::config::ConfigData::me().setValue("platform", "web");
  open(stateWith(1000));
  auto table = tableOf();
  ASSERT_EQ(table->numChildren(), 1 + VideoPokerBonusSlotController::PRIZE_ROWS) << "the panel and the rows";
  EXPECT_EQ(table->getChildByName<platform::display::TextField>("txtPremio0")->text(), "777 x500");
  const auto bounds = table->getBounds(table.get());
  // Sizes are rounded up so that a fractional edge still gets its pixel. The table's own bounds
  // need not begin at zero, so drawing shifts them to the bitmap's origin; the picture is later
  // expected at those same bounds.
  BitmapData rows(static_cast<int>(std::ceil(bounds.width)), static_cast<int>(std::ceil(bounds.height)), true, 0);
  rows.draw(*table, platform::display::Matrix::translation(-bounds.x, -bounds.y), true);

  for (const char* platformName : {"android", "ios", "ipad", "desktop"}) {
    SCOPED_TRACE(platformName);
    framework::config::ConfigData::me().setValue("platform", platformName);
    open(stateWith(1000));
    table = tableOf();
    ASSERT_EQ(table->numChildren(), 1);
    const auto picture = std::dynamic_pointer_cast<platform::display::Bitmap>(table->getChildAt(0));
    ASSERT_TRUE(picture && picture->bitmapData());
    EXPECT_EQ(picture->x(), bounds.x);
    EXPECT_EQ(picture->y(), bounds.y);
    const auto& pixels = *picture->bitmapData();
    ASSERT_EQ(pixels.width(), rows.width());
    ASSERT_EQ(pixels.height(), rows.height());
    EXPECT_TRUE(pixels.transparent());
    // Whole pixel values are compared, alpha included. Counting the pixels with a non-zero alpha
    // guards against two empty pictures passing as equal: more than half of the area has to be
    // drawn.
    int differing = 0, drawn = 0;
    for (int y = 0; y < rows.height(); ++y)
      for (int x = 0; x < rows.width(); ++x) {
        differing += pixels.getPixel32(x, y) != rows.getPixel32(x, y);
        drawn += (pixels.getPixel32(x, y) >> 24) != 0;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, rows.width() * rows.height() / 2) << "the panel and its rows are in the picture";
  }
}

// Four spins stop on different figures, from 6, 0, 1 to 2, 3, 4. A reel that kept earlier pictures
// would hold more than the three now visible.
TEST_F(BonusSlot, AReelHoldsOnlyThePicturesOfItsLastStop) {
  open(stateWith(100000));
  for (int spin = 0; spin < 4; ++spin) {
    slot->doSpin();
    answerPlay(stateWith(100000 - 100 * (spin + 1)), result({spin, spin, spin}, nullptr, {0, 0, 0}));
    run(10);
    EXPECT_FALSE(anyReelTurning()) << "a spin time already past stops 10 ms after the answer";
    // The slot must be idle again before the next turn of the loop, otherwise doSpin() would be
    // ignored and the answer would belong to no play.
    run(VideoPokerBonusSlotController::NO_PRIZE_RETURN_MS + 1000);
  }
  for (const auto& reel : slot->rollers().reels()) EXPECT_EQ(reel->heldBitmaps(), 3u);
}

}  // namespace
