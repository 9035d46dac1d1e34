#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace rankingtest {

using games::videopoker::model::entities::RankingUserList;

/** One ranking entry as the server sends it; a social-network id makes it a social-network player. */
inline nlohmann::json entry(int position, int value, const std::string& name, const std::string& facebookId = "",
                            const std::string& picture = "") {
  nlohmann::json e{{"rankPosition", position}, {"rankValue", value}, {"idUser", 0}, {"nombre", name}};
  if (!facebookId.empty()) e["fbRankData"] = {{"idFacebook", facebookId}, {"isFriend", true}, {"fbPicture", picture}};
  return e;
}

/** A list of `count` players whose values fall by 100 from 1000. */
inline std::shared_ptr<RankingUserList> players(int count) {
  nlohmann::json array = nlohmann::json::array();
  for (int i = 0; i < count; ++i)
    array.push_back(entry(i + 1, 1000 - 100 * i, "Player " + std::to_string(i + 1), std::to_string(100 + i)));
  return std::make_shared<RankingUserList>(array);
}

/** The machine screen's fixture, with the social-network hub cleared before and after each test. */
class RankingTest : public machinetest::MachineViewTest {
 protected:
  void SetUp() override {
    MachineViewTest::SetUp();
    clearSignals();
  }
  void TearDown() override {
    MachineViewTest::TearDown();
    clearSignals();
  }
  static void clearSignals() {
    auto& s = framework::facebook::FacebookSignals::me();
    s.invite.removeAll();
    s.inviteResponse.removeAll();
    s.pokeResponse.removeAll();
  }
  static std::size_t armedResponses() {
    auto& s = framework::facebook::FacebookSignals::me();
    return s.inviteResponse.numListeners() + s.pokeResponse.numListeners();
  }

  fakes::FakeLoader pictures;
};

}  // namespace rankingtest
