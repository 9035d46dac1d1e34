/*
 * Checks how unlocked stages are read from server JSON and then queried by id, zone, star count
 * and player level. The list holds its stages by shared pointer, so a change made through one
 * lookup is seen by later ones until a refill replaces the records. The query for the last
 * playable level also reads the signed-in user from the shared data model, so that test sets the
 * user and clears it at the end.
 */
#include <gtest/gtest.h>

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/VideoPokerStageList.hpp"
#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using namespace games::videopokercontainer::model;
using nlohmann::json;

// Works on its own copy, so the caller's JSON keeps its order.
json reversed(json items) {
  std::reverse(items.begin(), items.end());
  return items;
}

// The smallest item the list accepts here: the record sits under "stage", with the zone and the
// unlock level each one object deeper.
json stageItem(int id, int zone, int level) {
  return {{"stage", {{"idStage", id}, {"fase", {{"idFase", zone}}}, {"nivelDesbloqueo", {{"nivel", level}}}}}};
}

TEST(VideoPokerStageList, FillsStagesFromTheUnlockedItems) {
  // The fixture's items are handed over back to front; stage 1 must come out first and stage 3
  // last.
  const VideoPokerStageList list(reversed(model_fixtures::json("unlocked_stages.json")));
  ASSERT_EQ(list.length(), 3);
  EXPECT_EQ(list.items()[0]->id(), 1);
  EXPECT_EQ(list.getLastUnlockedLevel()->id(), 3);

  const auto montecarlo = list.getStageById(3);
  EXPECT_EQ(montecarlo->nombre(), "Montecarlo");
  EXPECT_EQ(montecarlo->entensionName(), "VIDEO_POKER_3");
  EXPECT_EQ(montecarlo->roomId(), 13);
  EXPECT_EQ(montecarlo->fase().id(), 1);
  EXPECT_EQ(montecarlo->fase().nombre(), "Europa");
  EXPECT_EQ(montecarlo->skill().nivel(), 7);
  EXPECT_EQ(montecarlo->skill().puntosDesde(), 1200);
  EXPECT_EQ(montecarlo->skill().puntosHasta(), 1600);
  EXPECT_EQ(montecarlo->tipoReto(), 2);
  EXPECT_EQ(montecarlo->unlockItemID(), -1);
  EXPECT_EQ(list.getStageById(2)->unlockItemID(), 21);
  EXPECT_EQ(list.getStageById(1)->unlockItemID(), 0) << "absent reads 0";
  EXPECT_FALSE(montecarlo->celebrate());
  // An unknown id gives a null pointer, so callers must check before they use the stage.
  EXPECT_EQ(list.getStageById(9), nullptr);
}

TEST(VideoPokerStageList, StarsCountTheHighestKeyPresent) {
  // Stars follow the highest key, not the number of keys or their values: keys 1 and 3 without 2
  // give 3, and a null or false value still counts.
  const struct {
    json item;
    int stars;
  } cases[] = {
      {json::object(), 0},
      {{{"objetivoReto1", 1}}, 1},
      {{{"objetivoReto1", 1}, {"objetivoReto3", 1}}, 3},
      {{{"objetivoReto2", nullptr}}, 2},
      {{{"objetivoReto3", false}}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(VideoPokerStage::starCount(c.item), c.stars) << c.item;
  const VideoPokerStageList list(model_fixtures::json("unlocked_stages.json"));
  EXPECT_EQ(list.getStageById(1)->unlockedAchievements(), 2);
  EXPECT_EQ(list.getStageById(2)->unlockedAchievements(), 3);
  EXPECT_EQ(list.getStageById(3)->unlockedAchievements(), 0);
}

TEST(VideoPokerStage, EarnedStarsNeverPassThree) {
  VideoPokerStage stage;
  // Starting from 2, the first unlock reaches 3 and the second changes nothing. fill keeps the
  // same range: 7 becomes 3 and -1 becomes 0.
  stage.fill(json::object(), 2);
  stage.unlockAchievement();
  stage.unlockAchievement();  // a repeated "show-achievement" alert
  EXPECT_EQ(stage.unlockedAchievements(), 3);
  stage.fill(json::object(), 7);
  EXPECT_EQ(stage.unlockedAchievements(), 3);
  stage.fill(json::object(), -1);
  EXPECT_EQ(stage.unlockedAchievements(), 0);
}

TEST(VideoPokerStage, ChallengeTargetsInDocumentOrder) {
  const VideoPokerStageList list(model_fixtures::json("unlocked_stages.json"));
  const auto montecarlo = list.getStageById(3);
  // The targets are XML nodes parsed from the stage's retoConfig text. Indexes start at 0, so
  // getObjetivo(1) is the second target, and an index outside the list gives an empty node.
  const auto targets = montecarlo->getObjetivos();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_STREQ(targets[0].child_value(), "100");
  EXPECT_STREQ(targets[2].child_value(), "600");
  EXPECT_STREQ(targets[2].attribute("modificador").value(), "2");
  EXPECT_STREQ(montecarlo->getObjetivo(1).child_value(), "250");
  EXPECT_FALSE(montecarlo->getObjetivo(3)) << "no target is read past the last star";
  EXPECT_FALSE(montecarlo->getObjetivo(-1));
  EXPECT_TRUE(list.getStageById(1)->getObjetivos().empty()) << "no retoConfig";

  // The XML is cut off before its closing tags. Its targets are lost, but the id and the rest of
  // the stage are still read.
  VideoPokerStage broken;
  broken.fill({{"idStage", 8}, {"retoConfig", "<reto><objetivo>1"}});
  EXPECT_TRUE(broken.getObjetivos().empty());
  EXPECT_EQ(broken.id(), 8);
}

TEST(VideoPokerStage, StagesFreeToPlayCostNothingToTravelTo) {
  VideoPokerStageList list(model_fixtures::json("unlocked_stages.json"));
  // Both stages get the same price, but stage 3 is free to play and so still reports 0, while
  // stage 2 reports the 500.
  list.getStageById(3)->setTravelPrize(500);  // never entered
  list.getStageById(2)->setTravelPrize(500);
  EXPECT_EQ(list.getStageById(3)->travelPrize(), 0);
  EXPECT_EQ(list.getStageById(2)->travelPrize(), 500);
  // Filling from an empty object also resets the id to 0, which is why the next line looks the
  // same stage up under 0.
  list.getStageById(2)->fill(json::object(), 0, 5);
  EXPECT_EQ(list.getStageById(0)->travelPrize(), 500) << "fill leaves the travel price alone";

  list.fill(model_fixtures::json("unlocked_stages.json"));
  EXPECT_EQ(list.getStageById(2)->travelPrize(), 0) << "a refill builds new records";
  // A value of the wrong type is ignored as a whole instead of emptying the list.
  list.fill(json("not a list"));
  EXPECT_EQ(list.length(), 3) << "a value that is no list keeps the stages";
}

TEST(VideoPokerStageList, ZonesAndTheNewZoneRule) {
  // A new zone counts only while the newest stage is the single one in its zone and an earlier
  // zone exists: three stages in zone 1 give false, the first in zone 2 gives true, the second
  // there false again.
  VideoPokerStageList list(json::array({stageItem(1, 1, 1), stageItem(2, 1, 1), stageItem(3, 1, 1)}));
  EXPECT_FALSE(list.newZoneUnlocked());
  list.push(std::make_shared<VideoPokerStage>(VideoPokerStage().fill(stageItem(4, 2, 1)["stage"])));
  EXPECT_TRUE(list.newZoneUnlocked());
  EXPECT_EQ(list.getStagesByZone(1)->length(), 3);
  EXPECT_EQ(list.getStagesByZone(2)->items()[0]->id(), 4);
  // The result is an optional, so a zone without stages must be tested for before it is
  // dereferenced.
  EXPECT_FALSE(list.getStagesByZone(3).has_value()) << "none, not an empty list";
  list.push(std::make_shared<VideoPokerStage>(VideoPokerStage().fill(stageItem(5, 2, 1)["stage"])));
  EXPECT_FALSE(list.newZoneUnlocked());
  EXPECT_FALSE(VideoPokerStageList().newZoneUnlocked());
  EXPECT_EQ(VideoPokerStageList().getLastUnlockedLevel(), nullptr);

  // A zone's list shares its stages with the whole list.
  list.getStagesByZone(2)->items()[0]->unlockAchievement();
  EXPECT_EQ(list.getStageById(4)->unlockedAchievements(), 1);
}

TEST(VideoPokerStageList, LastPlayableLevelFollowsTheSignedInUser) {
  // The unlock levels are 1, 3 and 7. A user at level 5 reaches stage 2, an explicit 7 reaches
  // stage 3 because the limit is inclusive, and 0 reaches none.
  const VideoPokerStageList list(json::array({stageItem(1, 1, 1), stageItem(2, 1, 3), stageItem(3, 1, 7)}));
  auto& model = VideoPokerNorvelDataModel::me();
  model.setUserData(nullptr);
  EXPECT_EQ(list.getLastPlayableLevel(), nullptr) << "no user, no level";
  model.setUserData(std::make_shared<VideoPokerNorvelDataModel::UserData>(
      json{{"userStateData", {{"nivelExperiencia", {{"nivel", 5}}}}}}));
  EXPECT_EQ(list.getLastPlayableLevel()->id(), 2);
  EXPECT_EQ(list.getLastPlayableLevel(7)->id(), 3);
  EXPECT_EQ(list.getLastPlayableLevel(0), nullptr);
  EXPECT_EQ(VideoPokerStageList().getLastPlayableLevel(9), nullptr);
  // The model is shared by the whole process, so the level 5 user must not stay signed in for
  // later tests.
  model.setUserData(nullptr);
}

}  // namespace
