/*
 * Plays whole requests against the stage extension with a real database and a scripted source of
 * randomness. A hand takes two requests, the deal and the draw; the draw may open a
 * double-or-nothing game, which a third request settles. The tests follow credits, experience,
 * challenge progress and the win meter through these steps. They also check that repeated,
 * refused, interrupted or failing requests neither charge nor pay twice. Random words must be
 * queued before the request that reads them: the deck before the deal, the offer before the draw.
 */
#include "server/game/StageExtension.hpp"

#include <gtest/gtest.h>

#include "server/ext/ServerErrors.hpp"
#include "server/game/PrizeId.hpp"
#include "server/game/StagePayTables.hpp"
#include "unit/server/game/CardNotation.hpp"
#include "unit/server/game/StageFixture.hpp"

namespace server::game {
namespace {

using test::card;
using test::Reply;

// Turns the notation into the vector form a reply's cards come in, so that the two can be compared
// directly.
std::vector<int> cards(const std::string& text) {
  auto five = test::hand(text);
  return {five.begin(), five.end()};
}

// Builds the card list the draw request expects: codes joined by commas, and an empty string for
// no cards. The list names the cards to replace, not those held.
std::string codes(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out += (out.empty() ? "" : ",") + std::to_string(card(word));
  return out;
}

// A pair of jacks pays back exactly what was bet, so hands won this way leave the balance where it
// was while they advance the meter and the challenge.
class StageExtensionTest : public test::StageFixture {
 protected:
  /** Deals "J0 J3 40 61 92" at `position` and draws the last three: a pair of jacks. */
  Reply winHand(const std::string& position = "0", const ext::Session* as = nullptr) {
    // The first five cards are dealt and the next three replace the discarded ones. The whole deck
    // is fixed at the deal, so the draw needs no words of its own unless it offers a game.
    random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
    const Reply first = ok("getFirstHand", {position}, as);
    return ok("getSecondHand", {std::to_string(first.number("_idPartida")), codes("40 61 92")}, as);
  }

  /** Everything a hand can change, to compare before and after a refused or failed request. */
  std::string snapshot() {
    // Joins the rows of the three tables into one text, so that a change in any of their columns
    // shows up as a difference, including columns a test does not think of.
    std::string text;
    for (const char* sql : {"SELECT * FROM users", "SELECT * FROM user_stages", "SELECT * FROM vp_hands"}) {
      auto query = database.prepare(sql);
      EXPECT_TRUE(query);
      while (*query->step()) {
        for (int c = 0; c < 20; ++c) text += query->columnText(c) + "|";  // past the last column reads empty
        text += "\n";
      }
    }
    return text;
  }
};

// Follows one hand from deal to prize. Bet position 2 costs 3 credits, so 10000 drops to 9997 at
// the deal, and the pair of jacks brings the 3 back.
TEST_F(StageExtensionTest, PlaysAHandAndPaysItsPrize) {
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
  const Reply first = ok("getFirstHand", {"2"});
  const auto handId = first.number("_idPartida");
  EXPECT_GT(handId, 0);
  EXPECT_EQ(first.cards(), cards("J0 J3 40 61 92"));
  EXPECT_EQ(first.docInt("//betId"), 2);
  EXPECT_EQ(first.docInt("//totalBet"), 3);
  EXPECT_EQ(first.docInt("//credits"), 9997);
  EXPECT_EQ(first.json("_user")["fichas"], 9997);
  EXPECT_EQ(first.json("_reto")["retoActual"], 1);

  const Reply second = ok("getSecondHand", {std::to_string(handId), codes("40 61 92")});
  EXPECT_EQ(second.number("_idPartida"), handId);
  EXPECT_EQ(second.cards(), cards("J0 J3 Q1 51 72")) << "held cards keep their slots";
  EXPECT_EQ(second.prizeId(), PrizeId::JACKS_OR_BETTER);
  EXPECT_EQ(second.prize(), 3);
  EXPECT_EQ(second.docInt("//credits"), 10000);
  EXPECT_EQ(second.json("_user")["fichas"], 10000);
  // Each win adds a quarter to the meter. Below 100 the reply carries the percentage but no game
  // data.
  EXPECT_EQ(second.json("_minijuego")["porcentajeObjetivo"], 25);
  EXPECT_FALSE(second.json("_minijuego").contains("miniJuegoData"));
  EXPECT_EQ(second.json("_reto")["estadoActualReto"], 1);

  EXPECT_EQ(account().fichas, 10000);
  // Experience grows by the credits bet, here 3.
  EXPECT_EQ(account().puntosExperiencia, 3);
}

// An empty list replaces nothing, so the five stacked cards are both deal and result. Position 4
// bets 5 credits and the royal flush pays 4000, leaving 13995.
TEST_F(StageExtensionTest, AHandWithEveryCardHeldKeepsItsCards) {
  random->stackDeck({card("T0"), card("J0"), card("Q0"), card("K0"), card("A0")});
  const Reply first = ok("getFirstHand", {"4"});
  const Reply second = ok("getSecondHand", {std::to_string(first.number("_idPartida")), ""});
  EXPECT_EQ(second.cards(), first.cards());
  EXPECT_EQ(second.prizeId(), PrizeId::ROYAL_FLUSH);
  EXPECT_EQ(second.prize(), 4000);
  EXPECT_EQ(account().fichas, 10000 - 5 + 4000);
}

TEST_F(StageExtensionTest, RefusesWhatTheServerDidNotDealOrOffer) {
  // Asked before any deal, so that the lookup is tested with no hand stored.
  ASSERT_EQ(refusal("getSecondHand", {"0", ""}), ext::PARTIDA_NOT_FOUND) << "no hand before the first deal";
  // Two kinds of refusal: a number that parses but lies outside the five bet positions is an
  // engine error, while text that is not a number, or a wrong count of parameters, is a general
  // error.
  for (const auto& [params, code] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{"5"}, ext::POKER_ENGINE_ERROR},
           {{"-1"}, ext::POKER_ENGINE_ERROR},
           {{"x"}, ext::GENERAL_ERROR},
           {{"1", "2"}, ext::GENERAL_ERROR},
           {{}, ext::GENERAL_ERROR},
       })
    EXPECT_EQ(refusal("getFirstHand", params), code) << "position " << (params.empty() ? "" : params[0]);

  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92")});
  const Reply first = ok("getFirstHand", {"0"});
  const std::string id = std::to_string(first.number("_idPartida"));
  // Taken after the deal, so the comparison below covers the open hand as well as the balance.
  const std::string before = snapshot();
  EXPECT_EQ(refusal("getFirstHand", {"1"}), ext::FIRST_HAND_NOT_TERMINATED) << "another bet while a hand is open";
  // A well-formed list naming a card outside the hand, the same card twice or a code past 51 is an
  // engine error; a list that cannot be parsed is a general error. An unknown hand id is not
  // found, whereas a negative one is refused as malformed.
  for (const auto& [params, code] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{id, codes("Q1")}, ext::POKER_ENGINE_ERROR},  // never dealt in this hand
           {{id, codes("40 40")}, ext::POKER_ENGINE_ERROR},
           {{id, "52"}, ext::POKER_ENGINE_ERROR},
           {{id, "1,,2"}, ext::GENERAL_ERROR},
           {{id, "a"}, ext::GENERAL_ERROR},
           {{id}, ext::GENERAL_ERROR},
           {{std::to_string(first.number("_idPartida") + 1), ""}, ext::PARTIDA_NOT_FOUND},
           {{"-3", ""}, ext::GENERAL_ERROR},
       })
    EXPECT_EQ(refusal("getSecondHand", params), code) << params[0] << " " << (params.size() > 1 ? params[1] : "");
  EXPECT_EQ(refusal("setMiniJuegoResult", {id, "0"}), ext::PARTIDA_NOT_FOUND) << "nothing on offer";
  EXPECT_EQ(snapshot(), before) << "a refused request changes nothing";

  // The open hand must still be playable after all those refusals.
  ok("getSecondHand", {id, ""});

  // The hand exists, but the answer is the same as for an id that does not, so it reveals nothing
  // about other players' hands.
  const ext::Session other = newPlayer(1);
  EXPECT_EQ(refusal("getSecondHand", {id, ""}, &other), ext::PARTIDA_NOT_FOUND) << "another player's hand";
}

// The answer was lost on the way (the connection dropped): the same request, on this connection or the
// next, gets what the hand was, and nothing is charged or paid again.
TEST_F(StageExtensionTest, AHandAskedForAgainIsAnsweredAsItWasAndChangesNothing) {
  // The same account under another connection number stands for a player who has reconnected.
  ext::Session later = session;
  later.connectionId = 99;
  const ext::Session* next = &later;
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
  const Reply first = ok("getFirstHand", {"0"});
  const std::string id = std::to_string(first.number("_idPartida"));
  std::string before = snapshot();
  // Asks once on the original connection and once on the new one. The scripted source has run dry
  // by now, so dealing afresh instead of repeating the stored hand would fail.
  for (const ext::Session* as : {static_cast<const ext::Session*>(nullptr), next}) {
    const Reply again = ok("getFirstHand", {"0"}, as);
    EXPECT_EQ(again.number("_idPartida"), first.number("_idPartida"));
    EXPECT_EQ(again.cards(), first.cards());
    EXPECT_EQ(again.json("_user")["fichas"], first.json("_user")["fichas"]);
  }
  EXPECT_EQ(snapshot(), before) << "the bet is taken once";

  const Reply second = ok("getSecondHand", {id, codes("40 61 92")});
  // Taken again because the draw has changed the rows; from here on the finished hand must stay as
  // it is.
  before = snapshot();
  for (const ext::Session* as : {static_cast<const ext::Session*>(nullptr), next}) {
    const Reply again = ok("getSecondHand", {id, codes("40 61 92")}, as);
    EXPECT_EQ(again.cards(), second.cards());
    EXPECT_EQ(again.prize(), second.prize());
    EXPECT_EQ(again.json("_user")["fichas"], second.json("_user")["fichas"]);
  }
  EXPECT_EQ(snapshot(), before) << "the prize is paid once";

  // A new deal makes the earlier hand no longer the latest, and its draw is then refused as a
  // duplicate instead of being answered again.
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  ok("getFirstHand", {"0"});
  EXPECT_EQ(refusal("getSecondHand", {id, codes("40 61 92")}), ext::DUPLICATED_SECOND_HAND)
      << "only the latest hand is answered again";
}

// Position 3 costs 4 credits, one more than the player has. Position 2 costs exactly 3 and empties
// the balance, which is allowed.
TEST_F(StageExtensionTest, ABetTheCreditsDoNotCoverIsRefused) {
  setCredits(3);
  EXPECT_EQ(refusal("getFirstHand", {"3"}), ext::SALDO_INSUFICIENTE);
  EXPECT_EQ(account().fichas, 3);
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  ok("getFirstHand", {"2"});  // a bet equal to the credits is taken
  EXPECT_EQ(account().fichas, 0);
}

TEST_F(StageExtensionTest, ABetWhosePrizeCouldPassTheBalanceCapIsRefusedBeforeItIsDealt) {
  const std::int64_t cap = server::accounts::Account::MAX_CREDITS;
  // Bet position 4: the top prize at that bet, doubled five times in the mini-game, must still fit.
  const server::game::PayTable& table = *server::game::StagePayTables::find(stage.id);
  // The most one hand can add: with a top prize of 4000, five doublings give 4000 << 5 = 128000.
  const std::int64_t best = std::int64_t{table.topPrize(4)} << server::game::MiniGameOffer::MAX_STEPS;
  const std::int64_t bet = *table.betAt(4);
  // The bet leaves the balance before a prize is added, so the limit is cap - best + bet. One
  // credit above it could end one past the cap and is refused; exactly at it, the largest outcome
  // lands on the cap.
  setCredits(cap - best + bet + 1);
  EXPECT_EQ(refusal("getFirstHand", {"4"}), ext::GENERAL_ERROR);
  EXPECT_EQ(account().fichas, cap - best + bet + 1) << "nothing is taken";
  setCredits(cap - best + bet);
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  ok("getFirstHand", {"4"});
  EXPECT_EQ(account().fichas, cap - best);
}

// Each of three wins adds 25 to the meter and the fourth fills it. That fourth prize is held back
// as the stake of the game and reaches the balance only through the settlement.
TEST_F(StageExtensionTest, TheFourthWinOffersTheGameAndItsSettlementPaysTheDoubledPrize) {
  for (int meter : {25, 50, 75}) EXPECT_EQ(winHand().json("_minijuego")["porcentajeObjetivo"], meter);
  const std::int64_t before = account().fichas;
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
  const Reply first = ok("getFirstHand", {"4"});
  // Queued after the deal, which has used up the deck's words, since the offer is drawn while the
  // second request is handled. It describes class 1, layout 2, two won steps and then a lost one.
  random->stackOffer(1, 2, 2, 5);
  const Reply second = ok("getSecondHand", {std::to_string(first.number("_idPartida")), codes("40 61 92")});
  const auto minijuego = second.json("_minijuego");
  EXPECT_EQ(minijuego["porcentajeObjetivo"], 100);
  EXPECT_EQ(minijuego["miniJuegoData"]["claseMiniJuego"], 1);
  EXPECT_EQ(minijuego["miniJuegoData"]["tipo"], 2);
  EXPECT_EQ(minijuego["miniJuegoData"]["dat"], 2);
  EXPECT_EQ(minijuego["miniJuegoData"]["pi"], 5);
  // The hand document still shows the prize of 5, although the balance has not received it yet.
  EXPECT_EQ(second.prize(), 5);
  EXPECT_EQ(account().fichas, before - 5) << "the prize waits for the game";

  const std::string id = std::to_string(second.number("_idPartida"));
  // With two steps to win, the counts 0 to 2 and the losing count 4 are possible. These are not,
  // and refusing them leaves the game open for the settlement below.
  for (const char* steps : {"3", "5", "-1", "x"})
    EXPECT_NE(refusal("setMiniJuegoResult", {id, steps}), 0) << steps << " steps";
  EXPECT_EQ(refusal("setMiniJuegoResult", {"0", "2"}), ext::PARTIDA_NOT_FOUND);

  const Reply settled = ok("setMiniJuegoResult", {id, "2"});
  EXPECT_EQ(settled.number("_idPartida"), second.number("_idPartida"));
  // The stake of 5 doubled twice gives 20, and settling empties the meter.
  EXPECT_EQ(settled.json("_minijuego")["miniJuegoData"]["mjRes"]["pf"], 20);
  EXPECT_EQ(settled.json("_minijuego")["porcentajeObjetivo"], 0);
  EXPECT_EQ(settled.json("_user")["fichas"], before - 5 + 20);
  EXPECT_EQ(account().fichas, before - 5 + 20);
  // Asked for again, its answer lost: the same settlement, paid once; another count is refused.
  const Reply again = ok("setMiniJuegoResult", {id, "2"});
  EXPECT_EQ(again.json("_minijuego"), settled.json("_minijuego"));
  EXPECT_EQ(again.json("_user")["fichas"], before - 5 + 20);
  EXPECT_EQ(account().fichas, before - 5 + 20);
  EXPECT_EQ(refusal("setMiniJuegoResult", {id, "4"}), ext::PARTIDA_NOT_FOUND) << "another count";
  // Once the next hand is dealt, the game is over for good.
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  ok("getFirstHand", {"0"});
  EXPECT_EQ(refusal("setMiniJuegoResult", {id, "2"}), ext::PARTIDA_NOT_FOUND) << "only the latest hand";
}

// The client reports the count; only a count its game can end with is settled, and a forged one changes nothing.
TEST_F(StageExtensionTest, AForgedDoubleOrNothingCountIsRefusedAndChangesNothing) {
  // Each row is a game with a start prize of 1, the counts it must refuse, the one then reported
  // and the credits that count pays.
  struct Case {
    int clase, dat;
    std::vector<const char*> forged;
    const char* played;
    std::int64_t pf;  // pi is 1
  };
  const Case cases[] = {
      {1, 2, {"3", "5", "-1", "2147483647", "1.5", "", "x"}, "2", 4},  // stood after two wins
      {1, 2, {"3", "5"}, "4", 0},                                      // lost the third step
      {1, 0, {"1", "3"}, "2", 0},                                      // the first step lost
      {2, 1, {"2", "3"}, "1", 2},                                      // the one step won
      {2, 0, {"1", "3"}, "2", 0},                                      // the one step lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.clase) + " dat " + std::to_string(c.dat));
    // Settling a game sets the meter back to 0, so three wins bring each round to the edge of an
    // offer again.
    for (int i = 0; i < 3; ++i) winHand();
    random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
    const Reply first = ok("getFirstHand", {"0"});
    // The last argument is the most steps the class allows: five for class 1, one for class 2. It
    // decides whether a losing word must be queued after the won steps.
    random->stackOffer(c.clase, 1, c.dat, c.clase == 1 ? 5 : 1);
    const Reply second = ok("getSecondHand", {std::to_string(first.number("_idPartida")), codes("40 61 92")});
    ASSERT_EQ(second.json("_minijuego")["miniJuegoData"]["dat"], c.dat);
    const std::string id = std::to_string(second.number("_idPartida"));
    const std::string before = snapshot();
    const std::int64_t credits = account().fichas;
    // Tried while the game is still open, where a wrongly accepted count would change the stored
    // rows.
    for (const char* steps : c.forged) {
      EXPECT_NE(refusal("setMiniJuegoResult", {id, steps}), 0) << "count \"" << steps << "\"";
      EXPECT_EQ(snapshot(), before) << "count \"" << steps << "\"";
    }
    const Reply settled = ok("setMiniJuegoResult", {id, c.played});
    EXPECT_EQ(settled.json("_minijuego")["miniJuegoData"]["mjRes"]["pf"], c.pf);
    EXPECT_EQ(account().fichas, credits + c.pf);
    // Repeating the settled count returns the same settlement, while the other counts stay refused
    // even after the game is over.
    EXPECT_EQ(ok("setMiniJuegoResult", {id, c.played}).json("_minijuego"), settled.json("_minijuego"))
        << "answered again";
    EXPECT_EQ(account().fichas, credits + c.pf) << "paid once";
    for (const char* steps : c.forged) EXPECT_NE(refusal("setMiniJuegoResult", {id, steps}), 0) << "count " << steps;
  }
}

// No step can be won here, so the count 2 reports the first one lost. The balance is read after
// the draw, when the bet is already gone and the prize withheld, and must not move again.
TEST_F(StageExtensionTest, ALostGamePaysNothing) {
  for (int i = 0; i < 3; ++i) winHand();
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
  const Reply first = ok("getFirstHand", {"0"});
  random->stackOffer(1, 1, 0, 5);
  const Reply second = ok("getSecondHand", {std::to_string(first.number("_idPartida")), codes("40 61 92")});
  const std::int64_t before = account().fichas;
  const Reply settled = ok("setMiniJuegoResult", {std::to_string(second.number("_idPartida")), "2"});
  EXPECT_EQ(settled.json("_minijuego")["miniJuegoData"]["mjRes"]["pf"], 0);
  EXPECT_EQ(account().fichas, before);
}

// What a deal does to an open hand depends on who asks and for what. The same bet position is
// answered with the same hand, another position on the same connection is refused, and another
// position on a later connection closes the old hand with its cards as dealt and then deals anew.
TEST_F(StageExtensionTest, AHandAnEarlierConnectionLeftIsFinishedAsItStands) {
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92")});
  ok("getFirstHand", {"1"});
  ext::Session later = session;
  later.connectionId = 99;
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  const Reply next = ok("getFirstHand", {"0"}, &later);
  // Bet 2, the pair of jacks as dealt pays 2, then bet 1.
  EXPECT_EQ(next.json("_user")["fichas"], 10000 - 2 + 2 - 1);
  EXPECT_EQ(account().fichas, 10000 - 2 + 2 - 1);
  EXPECT_NE(logText.str().find("left open was closed"), std::string::npos);
}

// In a group a hand's request has no savepoint: a deal that closes a hand left open and is then refused for
// its credits undoes the closing in a savepoint of its own, so the group stays fit to commit.
TEST_F(StageExtensionTest, ADealRefusedAfterClosingAHandLeftOpenLeavesItsGroupFitToCommit) {
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92")});
  const Reply first = ok("getFirstHand", {"1"});
  // Emptied after the first bet, so the credits paid by closing the hand are the only ones
  // available to the new deal.
  setCredits(0);
  ext::Session later = session;
  later.connectionId = 99;
  // Opens the group by hand, so that the refusal happens inside it and its effect on the group can
  // be observed.
  ASSERT_TRUE(database.beginGroup(std::chrono::milliseconds(0)));
  // Closed as it stands, the hand pays its pair of jacks, 2 credits: too few for the bet of position 3.
  EXPECT_EQ(refusal("getFirstHand", {"3"}, &later), ext::SALDO_INSUFICIENTE);
  EXPECT_FALSE(database.spoiled());
  ASSERT_TRUE(database.endGroup(true));
  // The 2 credits from closing the hand must have been undone with the refused deal; otherwise
  // committing the group would have kept them.
  EXPECT_EQ(account().fichas, 0);
  auto state = database.prepare("SELECT state FROM vp_hands WHERE id = ?");
  ASSERT_TRUE(state);
  state->bind(1, first.number("_idPartida"));
  ASSERT_TRUE(*state->step());
  EXPECT_EQ(state->columnInt(0), static_cast<int>(HandRecord::State::Dealt)) << "the hand is still open";
}

// Connection numbers start again at 1 when the server starts again: the same number then is another connection.
TEST_F(StageExtensionTest, AfterARestartTheSameConnectionNumberTakesTheHandOver) {
  // The session keeps its connection number here, so that number alone cannot tell the old run
  // from the new one.
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92")});
  ok("getFirstHand", {"1"});
  clock.advanceMs(60'000);  // the server starts again a minute later; its run is told apart by the clock
  // Has to be created after the clock has moved, or both runs would look the same and the open
  // hand would count as belonging to the current connection.
  StageExtension restarted(stage, random);
  // Points the fixture's calls at the restarted extension, which works on the same stored hands as
  // the first one.
  active = &restarted;
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  ok("getFirstHand", {"0"});
  EXPECT_EQ(account().fichas, 10000 - 2 + 2 - 1);
}

// Covers a game offered but not settled. The script would let its one step be won, yet the next
// deal pays just the undoubled prize of 1, and the old game can then no longer be settled.
TEST_F(StageExtensionTest, APrizeLeftOnOfferIsPaidWhenTheNextHandIsDealt) {
  for (int i = 0; i < 3; ++i) winHand();
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
  const Reply first = ok("getFirstHand", {"0"});
  random->stackOffer(2, 3, 1, 1);
  const Reply second = ok("getSecondHand", {std::to_string(first.number("_idPartida")), codes("40 61 92")});
  const std::int64_t before = account().fichas;
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  ok("getFirstHand", {"0"});
  EXPECT_EQ(account().fichas, before + 1 - 1) << "the offer's start prize is paid, then the bet taken";
  EXPECT_EQ(refusal("setMiniJuegoResult", {std::to_string(second.number("_idPartida")), "1"}), ext::PARTIDA_NOT_FOUND);
}

// Repeats each of the three requests with a simulated storage fault placed one operation later
// each time, until the request gets through. Each failed attempt must report a database error and
// leave the stored rows as they were.
TEST_F(StageExtensionTest, AStorageFailureAtAnyStepLeavesNothingHalfApplied) {
  for (int i = 0; i < 3; ++i) winHand();
  // Parameters are functions because the hand id is unknown until the deal succeeds; arm queues
  // the random words again before each attempt.
  struct Step {
    const char* command;
    std::function<std::vector<std::string>()> params;
    std::function<void()> arm;
  };
  std::string handId;
  const std::vector<Step> steps = {
      {"getFirstHand", [] { return std::vector<std::string>{"0"}; },
       [&] {
         random->stackDeck(
             {card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
       }},
      {"getSecondHand",
       [&] {
         return std::vector<std::string>{handId, codes("40 61 92")};
       },
       [&] { random->stackOffer(1, 1, 3, 5); }},
      {"setMiniJuegoResult",
       [&] {
         return std::vector<std::string>{handId, "3"};
       },
       [] {}},
  };
  // The order matters: each request continues the hand its predecessor left, so a request has to
  // succeed before the next one is tried.
  for (const Step& step : steps) {
    int failures = 0;
    for (int fault = 0;; ++fault) {
      const std::string before = snapshot();
      step.arm();
      database.simulateFaultAfter(fault);
      auto reply = call(step.command, step.params());
      // Cleared before the snapshot is taken, which reads the same database and could run into the
      // fault itself.
      database.clearFault();
      if (reply) {
        handId = std::to_string(reply->number("_idPartida"));
        break;
      }
      ++failures;
      EXPECT_EQ(reply.error().code, storage::DATABASE_ERROR);
      EXPECT_EQ(snapshot(), before) << step.command << " failing at step " << fault;
      *random = test::ScriptedRandom();  // drop the draws the failed attempt left
    }
    // Proves that the faults really fell inside the work: three or more different points failed
    // before the request got through.
    EXPECT_GT(failures, 2) << step.command << " writes in several steps";
  }
  // The three wins before it returned their bets, so the balance still stood at 10000 when this
  // hand began.
  EXPECT_EQ(account().fichas, 10000 - 1 + 8) << "paid once: the bet of 1, then its prize of 1 doubled three times";
}

// The deal alone can raise the level: the bet of 1 credit brings 999 points to 1000, so the unlock
// is announced with the first hand, not the second.
TEST_F(StageExtensionTest, ALevelReachedUnlocksItsStages) {
  auto a = account();
  a.puntosExperiencia = 999;  // level 2 starts at 1000
  ASSERT_TRUE(accounts.save(a));
  random->stackDeck({card("20"), card("71"), card("92"), card("J3"), card("K2")});
  const Reply first = ok("getFirstHand", {"0"});
  // The unlocked stage is JSON text held as a string inside the reply's JSON, hence the second
  // parse.
  const auto unlocked = nlohmann::json::parse(first.json("_reto")["_newUnlockedStage"].get<std::string>());
  EXPECT_EQ(unlocked["stage"]["idStage"], 2);
  EXPECT_EQ(first.json("_user")["nivelExperiencia"]["nivel"], 2);
  EXPECT_TRUE(*accounts.stage(session.accountId, 2));
}

TEST_F(StageExtensionTest, TheLastStarUnlocksTheNextStage) {
  // Starts one win short of the third star, so a single hand takes 49 to the 50 needed.
  auto progress = **accounts.stage(session.accountId, 1);
  progress.estadoReto = 49;  // the first stage's stars: 10, 25 and 50 winning hands
  progress.retosConseguidos = 2;
  ASSERT_TRUE(accounts.saveStage(progress));
  const Reply won = winHand();
  const auto reto = won.json("_reto");
  EXPECT_EQ(reto["estadoActualReto"], 50);
  EXPECT_EQ(reto["retoActual"], 3);
  const auto unlocked = nlohmann::json::parse(reto["_newUnlockedStage"].get<std::string>());
  EXPECT_EQ(unlocked["stage"]["idStage"], 2);
  // The reason stored with the unlock tells a stage earned by stars from one opened in another
  // way.
  EXPECT_EQ((*accounts.stage(session.accountId, 2))->razonDesbloqueo, accounts::UNLOCK_CHALLENGE);
  EXPECT_FALSE(winHand().json("_reto").contains("_newUnlockedStage")) << "announced once";
}

class LastStageTest : public test::StageFixture {
 protected:
  // Builds the fixture on stage 8, which has no stage after it to unlock.
  LastStageTest() : StageFixture(8) {}
};

TEST_F(LastStageTest, FinishingTheLastChallengeSaysNothingIsLeft) {
  auto progress = **accounts.stage(session.accountId, 8);
  // One credit short of the target, which the pair of jacks at the smallest bet supplies.
  progress.estadoReto = 249'999;  // the last stage's stars count credits won: 250000 for the third
  progress.retosConseguidos = 2;
  ASSERT_TRUE(accounts.saveStage(progress));
  random->stackDeck({card("J0"), card("J3"), card("40"), card("61"), card("92"), card("Q1"), card("51"), card("72")});
  const Reply first = ok("getFirstHand", {"0"});
  const Reply second = ok("getSecondHand", {std::to_string(first.number("_idPartida")), codes("40 61 92")});
  // The field is present but holds an empty object as text, unlike an ordinary hand, where it is
  // missing altogether.
  EXPECT_EQ(second.json("_reto")["_newUnlockedStage"], "{}");
}

TEST_F(StageExtensionTest, StageInfoCarriesThePayTableAndTheRanking) {
  const ext::Session rival = newPlayer(1);
  // The rival bets 5 credits and the asking player 2, so the rival must come first in the ranking.
  winHand("4", &rival);
  winHand("1");
  const Reply info = ok("getStageInfo", {"en"});
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(info.text("_resultXML").c_str()));
  EXPECT_STREQ(doc.select_node("//premio").node().attribute("name").value(), "Jacks or Better");
  const auto ranking = info.json("_rankingByStage");
  ASSERT_EQ(ranking.size(), 2u);
  EXPECT_EQ(ranking[0]["idUser"], 0) << "another player's user id stays on the server";
  EXPECT_EQ(ranking[0]["rankValue"], 5);
  EXPECT_EQ(ranking[1]["idUser"], session.accountId);
  EXPECT_EQ(ranking[1]["rankPosition"], 2);
  EXPECT_FALSE(ranking[1].contains("fbRankData"));

  // Has played no hand, yet must be listed last with a value of 0.
  const ext::Session newcomer = newPlayer(1);
  const auto withNewcomer = ok("getStageInfo", {"es"}, &newcomer).json("_rankingByStage");
  ASSERT_EQ(withNewcomer.size(), 3u) << "the asking player is always listed";
  EXPECT_EQ(withNewcomer[2]["rankPosition"], 3);
  EXPECT_EQ(withNewcomer[2]["rankValue"], 0);
  EXPECT_EQ(refusal("getStageInfo", {}), ext::GENERAL_ERROR);
}

// A guest's name is rewritten in each language the client reports, until the player has a name of
// their own; after that only the stored language changes.
TEST_F(StageExtensionTest, TheStageInfosLanguageIsKeptAndNamesTheGuest) {
  const std::string id = std::to_string(session.accountId);
  EXPECT_EQ(account().nombre, "Invitado " + id) << "before the client has said its language";
  // The order of the rows matters: the unknown code follows English, so name and language must
  // still be the English ones when it has been handled.
  const std::pair<const char*, const char*> asked[] = {
      {"de", "Gast "}, {"en", "Guest "}, {"xx", "Guest "}, {"fr", "Invité "}, {"pt", "Convidado "}};
  for (const auto& [lang, name] : asked) {
    ok("getStageInfo", {lang});
    EXPECT_EQ(account().nombre, name + id) << lang;
    EXPECT_EQ(account().idIdioma, std::string(lang) == "xx" ? "en" : lang) << "an unknown code changes nothing";
  }
  auto named = account();
  named.nombre = "Lucía";
  ASSERT_TRUE(accounts.save(named));
  ok("getStageInfo", {"en"});
  EXPECT_EQ(account().nombre, "Lucía") << "a name the player chose stays";
  EXPECT_EQ(account().idIdioma, "en");
}

}  // namespace
}  // namespace server::game
