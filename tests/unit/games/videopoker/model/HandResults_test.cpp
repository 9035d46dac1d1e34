/*
 * Feeds server answers, built from JSON fixtures, to the fromAnswer factories of the first hand,
 * second hand and mini game results. Each factory returns either a result to read through
 * accessors or an error with a code and a message. The success tests start from a recorded answer
 * and check the decoded values, then remove or replace single fields to show which ones may be
 * absent. The last test damages a good second hand one key at a time and expects a refusal each
 * time.
 */
#include <gtest/gtest.h>

#include "framework/error/Errors.hpp"
#include "games/videopoker/model/serverdata/FirstHandResult.hpp"
#include "games/videopoker/model/serverdata/MiniGameResult.hpp"
#include "games/videopoker/model/serverdata/SecondHandResult.hpp"
#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using games::videopoker::model::entities::ServerJson;
using games::videopoker::model::serverdata::FirstHandResult;
using games::videopoker::model::serverdata::MiniGameResult;
using games::videopoker::model::serverdata::SecondHandResult;
using nlohmann::json;

TEST(FirstHandResult, ReadsTheHandTheStateAndTheChallenge) {
  auto result = FirstHandResult::fromAnswer(model_fixtures::json("first_hand.json"));
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->idPartida(), 5001);
  EXPECT_EQ(result->idBet(), 2);
  EXPECT_EQ(result->ammount(), 3);
  EXPECT_EQ(result->credits(), 9997);
  EXPECT_EQ(result->cards(), (std::vector<int>{12, 25, 0, 13, 51}));
  EXPECT_EQ(result->userState().fichas(), 9997);
  EXPECT_EQ(result->userState().nivelExperiencia()->nivel, 2);
  EXPECT_EQ(ServerJson::intOf(result->reto(), "retoActual"), 2);
  EXPECT_EQ(ServerJson::intOf(result->reto(), "estadoActualReto"), 120);
  // reto() leaves the nested unlock as the text the server sent, while newUnlockedStage() hands
  // out the parsed object. Code that reads the stage has to go through the second accessor.
  EXPECT_TRUE(ServerJson::get(result->reto(), "_newUnlockedStage").is_string()) << "the object keeps the text";
  EXPECT_EQ(ServerJson::intOf(ServerJson::get(result->newUnlockedStage(), "stage"), "idStage"), 4);
}

TEST(FirstHandResult, ChallengeWithoutUnlockAndAnswersWithoutChallenge) {
  json answer = model_fixtures::json("first_hand.json");
  // The replacement challenge is JSON inside a string and carries no _newUnlockedStage, so the
  // challenge must still parse while the unlock stays null.
  answer["_reto"] = R"({"estadoActualReto":5,"retoActual":1})";
  auto withoutUnlock = FirstHandResult::fromAnswer(answer);
  ASSERT_TRUE(withoutUnlock.ok());
  EXPECT_TRUE(withoutUnlock->reto().is_object());
  EXPECT_TRUE(withoutUnlock->newUnlockedStage().is_null());
  // This goes on with the already changed answer. Without _reto both accessors give null, and the
  // answer is still accepted.
  answer.erase("_reto");
  auto withoutReto = FirstHandResult::fromAnswer(answer);
  ASSERT_TRUE(withoutReto.ok());
  EXPECT_TRUE(withoutReto->reto().is_null());
  EXPECT_TRUE(withoutReto->newUnlockedStage().is_null());
}

TEST(SecondHandResult, WinningSlotsKeepTheirLightingOrder) {
  auto result = SecondHandResult::fromAnswer(model_fixtures::json("second_hand_win.json"));
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->cards(), (std::vector<int>{12, 25, 38, 13, 1}));
  ASSERT_TRUE(result->prizeData().has_value());
  EXPECT_EQ(result->prizeData()->credits, 150);
  EXPECT_EQ(result->prizeData()->prizeId, 4);
  // The order 3, 0, 2 is deliberately unsorted: sorting the slots on the way in would break the
  // lighting sequence. Slots count from 0, so with five cards they run from 0 to 4.
  EXPECT_EQ(result->prizeData()->slots, (std::vector<int>{3, 0, 2}));
  ASSERT_TRUE(result->minijuego().has_value());
  EXPECT_EQ(result->minijuego()->porcentajeObjetivo(), 60);
  const auto& offer = result->minijuego()->miniJuegoData();
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->id(), 7);
  EXPECT_EQ(offer->clase(), 1);
  EXPECT_EQ(offer->tipo(), 2);
  EXPECT_EQ(offer->count(), 2);
  EXPECT_EQ(offer->pi(), 150);
  EXPECT_EQ(offer->pf(), 0);
}

TEST(SecondHandResult, PremioWithoutCreditsWonNothing) {
  auto result = SecondHandResult::fromAnswer(model_fixtures::json("second_hand_no_credits.json"));
  ASSERT_TRUE(result.ok()) << result.error().message;
  // The fixture has a premio element without credits. It is the credits that make a prize, so the
  // optional stays empty even though the element has children.
  EXPECT_FALSE(result->prizeData().has_value()) << "combi and card children do not make a prize";
  // Here the mini game record exists but holds no offer. That differs from the answer below, where
  // _minijuego is erased and the outer optional itself is empty.
  EXPECT_FALSE(result->minijuego()->miniJuegoData().has_value());
  EXPECT_TRUE(result->reto().is_null());

  // A fresh copy of the fixture, now with a hand that has no premio element at all. Five valid
  // cards are enough for the answer to be accepted.
  json withoutPremio = model_fixtures::json("second_hand_no_credits.json");
  withoutPremio["_resultXML"] =
      "<mano><cards><card>2</card><card>17</card><card>32</card><card>47</card><card>9</card></cards></mano>";
  withoutPremio.erase("_minijuego");
  auto lost = SecondHandResult::fromAnswer(withoutPremio);
  ASSERT_TRUE(lost.ok());
  EXPECT_FALSE(lost->prizeData().has_value());
  EXPECT_FALSE(lost->minijuego().has_value());
}

TEST(MiniGameResult, ReadsTheFinalPrize) {
  auto result = MiniGameResult::fromAnswer(model_fixtures::json("mini_game_result.json"));
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->pi(), 150);
  EXPECT_EQ(result->pf(), 600);
  // The balance agrees with the first hand's fixture: 9997 credits plus the final prize of 600
  // gives 10597.
  EXPECT_EQ(result->userState().fichas(), 10597);
  // An unlock object without a stage is passed on as it is and not turned into null, so callers
  // must look for the stage key and not only for null.
  EXPECT_TRUE(result->newUnlockedStage().is_object());
  EXPECT_FALSE(ServerJson::has(result->newUnlockedStage(), "stage")) << "nothing left to unlock";

  json answer = model_fixtures::json("mini_game_result.json");
  // Both values are JSON strings holding text, so they take the same parsing path as a server
  // answer. The first has no miniJuegoData and the second has one without pf; either way the final
  // prize reads as 0 and the answer is not refused.
  for (const json& minijuego : {json("{}"), json(R"({"miniJuegoData":{"pi":150}})")}) {
    answer["_minijuego"] = minijuego;
    EXPECT_EQ(MiniGameResult::fromAnswer(answer)->pf(), 0) << minijuego;
  }
  answer.erase("_minijuego");
  EXPECT_EQ(MiniGameResult::fromAnswer(answer)->pf(), 0);
}

TEST(HandResults, MalformedAnswersAreRefusedWithTheFormatError) {
  const json good = model_fixtures::json("second_hand_win.json");
  // Returns a copy of the good answer with one key changed, so a refusal can only come from that
  // key. Passing the discarded value erases the key instead of setting it.
  const auto with = [&](const char* key, json value) {
    json answer = good;
    if (value.is_discarded())
      answer.erase(key);
    else
      answer[key] = std::move(value);
    return answer;
  };
  // A discarded value serves as the marker for erasing, because null is a legal JSON value and
  // could not be told apart from a field meant to be null.
  const json gone = json(json::value_t::discarded);
  // The cases go from the outside in: the answer itself, its fields, the texts nested in them,
  // then the ranges. Four cards are one too few, card 52 lies just past the last code 51, and slot
  // 5 just past the last slot 4.
  const struct {
    const char* what;
    json answer;
  } cases[] = {
      {"not an object", json::array()},
      {"no _resultXML", with("_resultXML", gone)},
      {"_resultXML not XML", with("_resultXML", "<mano><cards>")},
      {"_resultXML a number", with("_resultXML", 5)},
      {"no _user", with("_user", gone)},
      {"_user not JSON", with("_user", "{fichas:1}")},
      {"_user an array", with("_user", "[1,2]")},
      {"_reto not JSON", with("_reto", "{")},
      {"_newUnlockedStage not JSON", with("_reto", R"({"retoActual":1,"_newUnlockedStage":"{oops"})")},
      {"_minijuego not JSON", with("_minijuego", "nope")},
      {"four cards",
       with("_resultXML", "<m><cards><card>1</card><card>2</card><card>3</card><card>4</card></cards></m>")},
      {"card 52",
       with("_resultXML",
            "<m><cards><card>1</card><card>2</card><card>3</card><card>4</card><card>52</card></cards></m>")},
      {"slot 5", with("_resultXML",
                      "<m><cards><card>1</card><card>2</card><card>3</card><card>4</card><card>5</card></cards>"
                      "<premio credits='5'><combi id='1'/><card id='5'/></premio></m>")},
  };
  for (const auto& c : cases) {
    auto result = SecondHandResult::fromAnswer(c.answer);
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error().code, framework::error::Errors::SPIN_RESULT_FORMAT_ERROR) << c.what;
    // The message has to name getSecondHand, so that a log shows which answer was refused.
    EXPECT_NE(result.error().message.find("getSecondHand"), std::string::npos) << result.error().message;
  }
  // The other two factories also refuse an answer that lacks a required field. Only the hand
  // results insist on cards: for the mini game a bare root element is enough.
  EXPECT_FALSE(FirstHandResult::fromAnswer(with("_user", gone)).ok());
  EXPECT_FALSE(MiniGameResult::fromAnswer(with("_resultXML", gone)).ok());
  EXPECT_TRUE(MiniGameResult::fromAnswer(with("_resultXML", "<m/>")).ok()) << "a settlement needs no cards";
}

}  // namespace
