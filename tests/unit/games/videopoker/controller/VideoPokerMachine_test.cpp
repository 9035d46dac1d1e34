/*
 * Plays poker hands against the machine's controller alone, with the answers of the game server
 * written by the test and no screen attached. A hand goes from BET through DEALING, HOLD and GAME
 * to END, then by way of NEW_GAME back to BET. The same startGame() call means something different
 * in each status: ask for the deal, end the deal animation, or ask for the draw. The signals the
 * controller sends are collected in order, and the credits come from a model shared across the
 * process.
 */
#include "games/videopoker/controller/VideoPokerMachine.hpp"

#include <gtest/gtest.h>

#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "unit/games/videopoker/serverconn/ProxyFixture.hpp"

namespace proxytest {
namespace {

using games::videopoker::controller::VideoPokerMachine;
using games::videopoker::model::constants::VideoPokerStatus;
using games::videopoker::model::entities::UserData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;

class MachineTest : public ProxyFixture {
 protected:
  // The order matters: the proxy has to exist before the machine is attached to it, and the pay
  // table has to arrive before updateValues(), which takes the bet ladder from it. The signals are
  // connected last, so the list starts empty.
  void SetUp() override {
    ProxyFixture::SetUp();
    embedded();
    stageInfo();
    machine.init(*proxy);
    machine.updateValues();
    setCredits(1000);
    machine.sigStartGame.add([this] { signals.push_back("start"); });
    machine.sigEndGame.add([this] { signals.push_back("end"); });
    machine.sigEndMiniGame.add([this] { signals.push_back("mini"); });
    machine.sigBusy.add([this] { signals.push_back("busy"); });
    machine.sigHandFailed.add([this] { signals.push_back("failed"); });
  }
  void TearDown() override {
    owned.reset();  // before the proxy it listens to
    ProxyFixture::TearDown();
  }

  void setCredits(int fichas) {
    auto user = std::make_shared<UserData>(nlohmann::json{{"id", 17}, {"userStateData", {{"fichas", fichas}}}});
    VideoPokerNorvelDataModel::me().setUserData(user);
  }

  /** Bet 1, deal, and the first hand (id 42) arrives. */
  void dealt() {
    machine.placeBet();
    // ASSERT in a helper leaves only the helper, so the calling test would carry on after a
    // failure here.
    ASSERT_TRUE(machine.startGame());
    answer(firstHandAnswer(42));
  }

  // Held by pointer so that TearDown can destroy the machine while the proxy still exists; the
  // reference below must not be used after that.
  std::unique_ptr<VideoPokerMachine> owned = std::make_unique<VideoPokerMachine>();
  VideoPokerMachine& machine = *owned;
  std::vector<std::string> signals;
};

TEST_F(MachineTest, BetLadderWrapsAndMaxBetTakesTheTop) {
  EXPECT_EQ(machine.currentLadder(), -1);
  EXPECT_EQ(machine.currentBet(), 0);
  EXPECT_EQ(machine.getMaxPot(), 0) << "no pot before the first bet";
  std::vector<int> bets, ladders;
  // Five presses climb positions 0 to 4 with bets 1 to 5, and the sixth wraps to position 0.
  for (int press = 0; press < 6; ++press) {
    bets.push_back(machine.placeBet());
    ladders.push_back(machine.currentLadder());
  }
  EXPECT_EQ(bets, (std::vector<int>{1, 2, 3, 4, 5, 1}));
  EXPECT_EQ(ladders, (std::vector<int>{0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(machine.getMaxPot(), 250);
  EXPECT_EQ(machine.placeBetMax(), 5);
  EXPECT_EQ(machine.currentLadder(), 4);
  // The top bet pays 4000 and not 5 * 250 = 1250, so the pot has to be looked up by ladder
  // position and cannot be multiplied from the first one.
  EXPECT_EQ(machine.getMaxPot(), 4000);
}

TEST_F(MachineTest, ABetAboveTheCreditsRaises14AndSendsNothing) {
  setCredits(3);
  machine.placeBet();
  machine.placeBet();
  machine.placeBet();  // 3: equal to the credits
  EXPECT_TRUE(machine.startGame());
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::DEALING);
  run();
  ASSERT_EQ(requestsOf("getFirstHand").size(), 1u);
  EXPECT_EQ(requestsOf("getFirstHand")[0].params, std::vector<std::string>{"2"}) << "the ladder position";

  answer(firstHandAnswer(42, 0));
  machine.startGame();  // the deal animation ended: hold
  // The first call moves DEALING to HOLD and this one, from HOLD, asks for the draw. The hand must
  // be played to its end, since a new bet needs the machine back in BET.
  machine.startGame();
  answer(secondHandAnswer(42, 0));
  machine.finishGame();
  machine.restart();
  machine.newGame();
  machine.placeBet();  // 4: one more than the credits
  // The bet position survives the hand, so one more press made it 4. The refusal must leave the
  // status at BET and keep the request count at 1.
  EXPECT_FALSE(machine.startGame());
  EXPECT_EQ(errors, std::vector<std::string>{"14|Error|Saldo insuficiente"});
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::BET);
  run();
  EXPECT_EQ(requestsOf("getFirstHand").size(), 1u);
}

TEST_F(MachineTest, PlaysAHandThroughItsStatuses) {
  dealt();
  EXPECT_EQ(signals, (std::vector<std::string>{"busy", "start"}));
  EXPECT_EQ(machine.discarded(), (std::vector<int>{10, 49, 3, 18, 34})) << "untoggled, the whole hand is replaced";
  EXPECT_EQ(machine.userState().fichas(), 999);
  EXPECT_FALSE(machine.secondHand());

  // While dealing, the call returns false because nothing is sent, yet it still moves the hand on
  // to HOLD.
  EXPECT_FALSE(machine.startGame());
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::HOLD);
  machine.setDiscarded({3, 18, 34});
  EXPECT_TRUE(machine.startGame());
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::GAME);
  run();
  // The draw names the hand and the cards to replace, not the ones kept: 10 and 49 are held, the
  // other three go out.
  EXPECT_EQ(requestsOf("getSecondHand")[0].params, (std::vector<std::string>{"42", "3,18,34"}));

  answer(secondHandAnswer(42, 1004, 5));
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::END);
  EXPECT_TRUE(machine._gameFinished);
  EXPECT_EQ(signals.back(), "end");
  EXPECT_EQ(machine.endCredits(), 1004);
  ASSERT_NE(machine.winPrize(), nullptr);
  const auto prize = machine.prizeObject();
  EXPECT_EQ(prize.wonCredits, 5);
  EXPECT_EQ(prize.currentWin, 1);
  EXPECT_EQ(prize.currentName, "Jacks or Better");
  EXPECT_EQ(prize.combo, (std::vector<int>{0, 1}));
  EXPECT_EQ(prize.endCredits, 1004);

  // On a finished hand startGame() must do nothing, neither ask for a deal nor change the status;
  // leaving END takes the calls below.
  for (const char* state : {VideoPokerStatus::END, VideoPokerStatus::NEW_GAME}) {
    machine.setCurrentState(state);
    EXPECT_FALSE(machine.startGame()) << state;
    EXPECT_EQ(machine.currentState(), state);
  }
  machine.finishGame();
  EXPECT_FALSE(machine._gameFinished);
  machine.restart();
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::NEW_GAME);
  machine.newGame();
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::BET);
}

TEST_F(MachineTest, AHandWithoutPrizeHasNoWinPrize) {
  dealt();
  machine.startGame();
  // An empty list differs from never setting one: untouched, the discards are the whole hand.
  machine.setDiscarded({});
  machine.startGame();
  run();
  EXPECT_EQ(requestsOf("getSecondHand")[0].params, (std::vector<std::string>{"42", ""})) << "every card held";
  answer(secondHandAnswer(42, 999));
  EXPECT_EQ(machine.winPrize(), nullptr);
}

TEST_F(MachineTest, TheSettlementsFinalPrizeBecomesTheWonCredits) {
  // An offer of 5 ends once at 20 and once at 0. Zero is the case to watch, since a loss must
  // replace the 5 won in the draw and must not be read as a missing value.
  for (int pf : {20, 0}) {
    dealt();
    machine.startGame();
    machine.startGame();
    answer(secondHandAnswer(42, 999, 5, R"({"porcentajeObjetivo":100,"miniJuegoData":{"dat":2,"pi":5}})"));
    machine.finishGame();
    machine.restart();
    machine.endMiniGame(pf ? 2 : 4);
    run();
    EXPECT_EQ(requestsOf("setMiniJuegoResult").back().params, (std::vector<std::string>{"42", pf ? "2" : "4"}));
    answer(settlementAnswer(42, 999 + pf, pf));
    EXPECT_EQ(signals.back(), "mini");
    EXPECT_EQ(machine.prizeObject().wonCredits, pf);
    EXPECT_EQ(machine.endCredits(), 999 + pf);
    EXPECT_EQ(machine.miniGameResult().pf(), pf);
    // Back to BET, so that the next round of the loop can place its bet and deal.
    machine.newGame();
  }
}

// Requests carry no id: when the answer awaited fails, the machine must not stay busy.
TEST_F(MachineTest, AFailedRequestPutsTheHandBackWhereThePlayerCanAct) {
  machine.placeBet();
  machine.startGame();
  answer(errorAnswer("getFirstHand", 10, "bet position 0 is not in the ladder"));
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::BET);
  EXPECT_EQ(signals.back(), "failed");

  // No new bet is placed: the failed deal kept the one already made.
  EXPECT_TRUE(machine.startGame());
  answer(firstHandAnswer(42));
  machine.startGame();
  machine.startGame();
  // The answer is well formed but belongs to hand 41 while 42 is in play, so it counts as a
  // failure. The machine returns to HOLD, from where a single startGame() repeats the draw.
  answer(secondHandAnswer(41, 999));  // a refused hand id
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::HOLD);
  EXPECT_EQ(signals.back(), "failed");
  EXPECT_EQ(machine.discarded(), (std::vector<int>{10, 49, 3, 18, 34})) << "the discards are kept for the retry";

  EXPECT_TRUE(machine.startGame());
  answer(secondHandAnswer(42, 1004, 5));
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::END);

  // The hand is over by now, so a failed settlement leaves it at NEW_GAME instead of reopening the
  // draw.
  machine.finishGame();
  machine.restart();
  machine.endMiniGame(1);
  answer(errorAnswer("setMiniJuegoResult", 16, "no game on offer"));
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::NEW_GAME);
  EXPECT_EQ(signals.back(), "failed");
}

TEST_F(MachineTest, NamesComeFromTheLastPrizeWithTheIdAndStepsFromTheChallenge) {
  // Two prizes share the id 4, and the later entry replaces the earlier name. An id that is not in
  // the table yields no name.
  answer(SfsObject()
             .set("_cmd", "getStageInfo")
             .set("_resultXML", "<t><premio id=\"4\" name=\"first\"/><premio id=\"4\" name=\"second\"/></t>"));
  EXPECT_EQ(machine.getCurrentName(4), "second");
  EXPECT_FALSE(machine.getCurrentName(5));

  // The table above has no bets, so the full pay table must be back before a hand can be dealt.
  stageInfo();
  machine.updateValues();
  dealt();
  machine.startGame();
  machine.startGame();
  answer(secondHandAnswer(42, 999).set("_reto", R"({"estadoActualReto":10,"retoActual":2})"));
  // The challenge answer says step 2 while 1 is on record: the first check reports the difference
  // and stores 2, so the second finds nothing new.
  machine.setAchievementsUnlocked(1);
  EXPECT_TRUE(machine.checkAchievements());
  EXPECT_EQ(machine.achievementsUnlocked(), 2);
  EXPECT_FALSE(machine.checkAchievements());
}

}  // namespace
}  // namespace proxytest
