#pragma once

#include <string>
#include <vector>

#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/screens/MachineScreens.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace screenstest {

/** One prize of a test pay table. */
struct TestPrize {
  int id;
  std::string name;
};

/**
 * A pay-table document with these prizes (lowest first), each paying id x column, bets 10 to 50, and
 * an instructions text.
 */
inline std::string payTableXml(const std::vector<TestPrize>& prizes) {
  std::string xml = "<payTable><instructions><![CDATA[<b>Jacks</b> or better pays.]]></instructions><premios>";
  for (const auto& p : prizes) {
    xml += "<premio id=\"" + std::to_string(p.id) + "\" name=\"" + p.name + "\" desc=\"About " + p.name + "\">";
    for (int c = 1; c <= 5; ++c) xml += "<bet>" + std::to_string(p.id * c) + "</bet>";
    xml += "</premio>";
  }
  xml += "</premios><bets>";
  for (int c = 0; c < 5; ++c) xml += "<bet id=\"" + std::to_string(c) + "\">" + std::to_string(10 * (c + 1)) + "</bet>";
  return xml + "</bets></payTable>";
}

/** The first `n` prizes of a classic table, ids 1 to n. */
inline std::vector<TestPrize> classicPrizes(int n) {
  static const char* names[] = {"Jacks or Better", "Tens or Better", "Two Pair",       "Three of a Kind",
                                "Straight",        "Flush",          "Full House",     "Four of a Kind",
                                "Straight Flush",  "Royal Flush",    "Four Jacks",     "Four 2s to 4s",
                                "Four Deuces",     "Four Low",       "Four Low Kicked"};
  std::vector<TestPrize> prizes;
  for (int i = 1; i <= n; ++i) prizes.push_back({i, names[(i - 1) % 15]});
  return prizes;
}

/** The machine screen with the machine's own screens, on the virtual clock. */
class MachineScreensTest : public machinetest::MachineViewTest {
 protected:
  using MachineViewTest::MachineViewTest;
  using M = games::videopoker::view::VideoPokerMainActions;

  /** Loads the pay table, builds the screen with the card images in and fills the table. */
  void buildWith(const std::vector<TestPrize>& prizes, bool background = false) {
    ASSERT_TRUE(games::videopoker::model::serverdata::TableData::parse(payTableXml(prizes)).ok());
    build(games::videopoker::view::screens::machineScreens(), background);
    loadCards();
    view->handle(M::INIT_TABLE);
    advance(600);
  }
};

}  // namespace screenstest
