/*
 * Checks the user record that is filled from the server's user object and then changed by partial
 * updates. State updates merge field by field, while updates to friends and stages replace the
 * whole list and ignore input that is not a list. A refill starts over with the lists and the
 * listeners but keeps the clock difference. Missing or odd input reads as empty values and does
 * not fail.
 */
#include "games/videopoker/model/entities/UserData.hpp"

#include <gtest/gtest.h>

#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using games::videopoker::model::entities::ExperienceLevel;
using games::videopoker::model::entities::UserData;
using games::videopoker::model::entities::UserState;
using nlohmann::json;

TEST(UserData, FillsEveryRecordFromTheUserObject) {
  const UserData user(model_fixtures::json("user.json"));
  EXPECT_EQ(user.id(), 4711);
  EXPECT_EQ(user.idFacebook(), "100004567890123456");
  EXPECT_EQ(user.idSession(), 88);
  EXPECT_EQ(user.idUsuario(), 9001);
  EXPECT_EQ(user.fechaAlta(), 1700000000);
  EXPECT_EQ(user.origen(), "android");
  EXPECT_TRUE(user.userConfig().sonido());
  EXPECT_EQ(user.userPerfil().nombre(), "Ana");
  EXPECT_EQ(user.userPerfil().lang(), "es");
  EXPECT_EQ(user.userPerfil().email(), "ana@example.org");
  EXPECT_EQ(user.userPerfil().descripcion(), "hola");
  EXPECT_FALSE(user.userPerfil().admin());
  const UserState& state = user.userState();
  EXPECT_EQ(state.bonusTime(), 3600);
  EXPECT_EQ(state.bonusCredit(), 500);
  EXPECT_EQ(state.secondsToNextBonus(), 120);
  EXPECT_EQ(state.fichas(), 12500);
  EXPECT_EQ(state.gemas(), 3);
  EXPECT_EQ(state.nivelExperiencia(), (ExperienceLevel{5, 400, 800}));
  EXPECT_EQ(state.puntosExperiencia(), 450);
  EXPECT_EQ(state.currentStage(), 2);
  EXPECT_EQ(state.maxActiveStage(), 3);
  EXPECT_FALSE(state.tutorial());
  EXPECT_TRUE(state.tutorialDobleNada());
  EXPECT_EQ(state.ultimoAcceso(), 1700000500);
  EXPECT_EQ(state.freeBonusGames(), 1);
  // These three do not come from the user object: friends, stages and the time difference start
  // empty and are set by later calls.
  EXPECT_EQ(user.userFriends().length(), 0);
  EXPECT_TRUE(user.userStages().items().empty());
  EXPECT_EQ(user.timeDifference(), 0);
}

TEST(UserData, MissingSubObjectsAndFieldsReadEmpty) {
  // The null idFacebook stands for a field that is sent without a value; it reads the same as one
  // that is missing.
  const UserData user(json{{"id", 7}, {"idFacebook", nullptr}});
  EXPECT_EQ(user.id(), 7);
  EXPECT_EQ(user.idFacebook(), "");
  EXPECT_EQ(user.userState(), UserState());
  EXPECT_EQ(user.userState().fichas(), 0);
  // The level is optional, so a level the server never sent can be told apart from one made of
  // zeros.
  EXPECT_FALSE(user.userState().nivelExperiencia().has_value());
  EXPECT_FALSE(user.userConfig().sonido());
  EXPECT_EQ(user.userPerfil().nombre(), "");
  // Something that is not an object at all gives an empty record, not a crash.
  EXPECT_EQ(UserData(json::array({1, 2})).id(), 0);
}

TEST(UserData, StateUpdatesReplaceOnlyWhatTheServerSent) {
  UserData user(model_fixtures::json("user.json"));
  // The bonus seconds go from 120 to an explicit 0. A merge that treated 0 as missing would keep
  // the old value.
  user.updateUserState(json{{"fichas", 13000}, {"secondsToNextBonus", 0}});
  EXPECT_EQ(user.userState().fichas(), 13000);
  EXPECT_EQ(user.userState().secondsToNextBonus(), 0);
  EXPECT_EQ(user.userState().gemas(), 3) << "fields the update did not carry keep their values";

  // Regression: a state update without credits (a time bonus, a whole-user payment answer) used to
  // zero the balance.
  user.updateUserState(json{{"bonusCredit", 700}});
  EXPECT_EQ(user.userState().fichas(), 13000);
  user.updateUserState(json{{"id", 4711}, {"userStateData", {{"fichas", 20000}, {"gemas", 9}}}});
  EXPECT_EQ(user.userState().fichas(), 20000) << "a whole-user object is read through its userStateData";
  EXPECT_EQ(user.userState().gemas(), 9);
  // A JSON string is neither a state nor a user, so the update changes nothing.
  user.updateUserState(json("garbage"));
  EXPECT_EQ(user.userState().fichas(), 20000);
}

TEST(UserData, CopyingAStateTransfersAllThirteenFields) {
  const UserData source(model_fixtures::json("user.json"));
  // The target starts with tutorial true where the source has false. The copy must therefore
  // overwrite with false and zero values too, unlike the JSON update, which skips what is missing.
  UserData target(json{{"id", 1}, {"userStateData", {{"fichas", 1}, {"tutorial", true}}}});
  target.updateUserState(source.userState());
  EXPECT_EQ(target.userState(), source.userState());
}

TEST(UserData, RefillDropsFriendsProgressAndListenersButKeepsTheClockDifference) {
  UserData user(model_fixtures::json("user.json"));
  int heard = 0;
  user.sigFriendsUpdated().add([&] { ++heard; });
  user.updateUserFriends(model_fixtures::json("friends.json"));
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(user.updateUserStageList(model_fixtures::json("unlocked_stages.json")));
  user.updateTimeDifference(-1234.5);

  // Only the time difference survives the refill. Listeners have to be attached again afterwards,
  // or they miss every later friends update.
  user.fill(model_fixtures::json("user.json"));
  EXPECT_EQ(user.userFriends().length(), 0);
  EXPECT_TRUE(user.userStages().items().empty());
  EXPECT_EQ(user.timeDifference(), -1234.5);
  // Even an empty list counts as an update, so an old listener that was still attached would raise
  // the count to 2 here.
  user.updateUserFriends(json::array());
  EXPECT_EQ(heard, 1) << "listeners attached before a refill are not carried over";
}

TEST(UserData, FriendsKeepLongIdsAndFilterByStage) {
  UserData user(model_fixtures::json("user.json"));
  user.updateUserFriends(model_fixtures::json("friends.json"));
  const auto& friends = user.userFriends();
  ASSERT_EQ(friends.length(), 3);
  EXPECT_EQ(friends.items()[0].idFacebook(), "100000000000000011");
  // With 24 digits this id fits no integer type, so it has to stay text from parsing to accessor.
  EXPECT_EQ(friends.items()[1].idFacebook(), "123456789012345678901234");
  EXPECT_EQ(friends.items()[2].idFacebook(), "");
  EXPECT_EQ(friends.items()[0].profileImage(), "https://pictures.example/11.jpg");
  EXPECT_EQ(friends.items()[0].gananciaAcumulada(), 5000);
  EXPECT_EQ(friends.items()[1].gastoAcumulado(), 900);

  // The filter returns a list of its own and keeps the order of the friends; friend 12's place
  // between 11 and 13 is simply skipped.
  const auto onStage2 = friends.getFriendsByStage(2);
  ASSERT_EQ(onStage2.length(), 2);
  EXPECT_EQ(onStage2.items()[0].id(), 11);
  EXPECT_EQ(onStage2.items()[1].id(), 13);
  EXPECT_EQ(friends.getFriendsByStage(9).length(), 0);

  user.updateUserFriends(json{{"not", "a list"}});
  EXPECT_EQ(user.userFriends().length(), 3) << "a friends answer that is no list keeps the friends";
}

TEST(UserData, StageProgressReportsWhetherTheCountChanged) {
  UserData user(model_fixtures::json("user.json"));
  const json stages = model_fixtures::json("unlocked_stages.json");
  EXPECT_TRUE(user.updateUserStageList(stages));
  json reordered = json::array({stages[2], stages[0], stages[1]});
  // False means only that the count is the same. The items were still replaced, as the next check
  // shows, so a caller must not take false as nothing having changed.
  EXPECT_FALSE(user.updateUserStageList(reordered)) << "same count, different items";
  EXPECT_EQ(user.userStages().items()[0].idStage(), 1);
  // The first stage now appears twice. Duplicates are kept and counted, so the length goes from 3
  // to 4 and the update reports a change.
  reordered.push_back(stages[0]);
  EXPECT_TRUE(user.updateUserStageList(reordered));
  EXPECT_FALSE(user.updateUserStageList(json("broken")));
  EXPECT_EQ(user.userStages().items().size(), 4u);

  // Index 2 holds the fixture's second stage, because the reordered list began with the third and
  // the first.
  const auto& lasVegas = user.userStages().items()[2];
  EXPECT_EQ(lasVegas.idStage(), 2);
  EXPECT_EQ(lasVegas.razonDesbloqueo(), 2);
  EXPECT_EQ(lasVegas.fechaDesbloqueo(), 1700000100);
  EXPECT_DOUBLE_EQ(lasVegas.gananciaAcumulada(), 1500.5);
  EXPECT_DOUBLE_EQ(lasVegas.gastoAcumulado(), 1200.25);
  EXPECT_EQ(lasVegas.numJugadasPremiadasParaMinijuego(), 4);
  EXPECT_EQ(lasVegas.estadoReto(), 1);
}

}  // namespace
