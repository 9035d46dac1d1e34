/*
 * Puts a mini-game on a machine screen that runs on a virtual clock, so tests can press, wait and
 * read back without real time passing. SetUp builds the view with the scripted random; offer()
 * then hands over the data, keeps the game the view made and starts the slide, and
 * waitForReference() and pick() carry a step forward. The analytics recorder is shared by the
 * whole process, so SetUp empties it, while statuses and completions add up over the offers of one
 * test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fakes/platform/random/ScriptedRandom.hpp"
#include "framework/analytics/QuentaAnalytics.hpp"
#include "games/videopoker/minigame/MiniGameMachine.hpp"
#include "games/videopoker/minijuego/MiniGameScreens.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "games/videopoker/model/serverdata/MiniJuegoData.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace minigametest {

using games::videopoker::minigame::MiniGameMachine;
using games::videopoker::minijuego::VideoPokerMiniGame;
using Panel = games::videopoker::minijuego::view::MiniGameViewController;
using Phase = Panel::Phase;

/** Every analytics event as "category|action|label". */
class RecordingAnalytics : public platform::analytics::AnalyticsService {
 public:
  bool isSupported() const override { return true; }
  void trackPage(const std::string&, const std::string&) override {}
  void trackEvent(const std::string&, const platform::analytics::AnalyticsEvent& e) override {
    events.push_back(e.category + "|" + e.action + "|" + e.label.value_or(""));
  }
  std::vector<std::string> events;
};

inline RecordingAnalytics& analytics() {
  // The initialiser runs on the first call alone: it registers the recorder once and keeps it
  // alive for the tests that follow.
  static auto service = [] {
    auto s = std::make_shared<RecordingAnalytics>();
    framework::analytics::QuentaAnalytics::useService(s);
    return s;
  }();
  return *service;
}

/** A machine screen with the mini-game screens, on the virtual clock, and one offer at a time. */
class MiniGameTest : public machinetest::MachineViewTest {
 protected:
  explicit MiniGameTest(int width = 1024, int height = 768) : MachineViewTest(width, height) {}

  void SetUp() override {
    MachineViewTest::SetUp();
    analytics().events.clear();
    games::videopoker::view::VideoPokerScreens screens;
    // The screens go in before build(), which takes the collection over by move.
    games::videopoker::minijuego::addMiniGameScreens(screens, random);
    build(std::move(screens));
    loadCards();
  }

  /** Makes the offer and slides the game in. */
  void offer(int clase, int dat, int pi, int tipo = 1) {
    const nlohmann::json data{{"id", 7}, {"claseMiniJuego", clase}, {"tipo", tipo}, {"dat", dat}, {"pi", pi}};
    view->handleData("minigame-info", games::videopoker::model::serverdata::MiniJuegoData(data));
    game = std::dynamic_pointer_cast<VideoPokerMiniGame>(view->minijuego);
    // A failure here leaves offer() but not the test that called it.
    ASSERT_TRUE(game);
    // Both listeners are attached before the show, so nothing the game reports from then on is
    // missed.
    game->sigDisplay.add([this](const std::string& status) { statuses.push_back(status); });
    game->sigCompleted.add([this] { ++completions; });
    view->handle("showMiniGame");
  }

  Panel& panel() { return game->view(); }

  /** Lets the slide and the counts run until the reference card is shown. */
  bool waitForReference(int limitMs = 4000) {
    // The default limit allows 200 steps of 20 ms; a game that ends or stalls gives false instead
    // of hanging the test.
    for (int t = 0; t < limitMs && panel().phase() != Phase::Choosing; t += 20) advance(20);
    if (panel().phase() != Phase::Choosing) return false;
    advance(600);  // the slide and the card's turn are over
    return true;
  }

  void pick(std::size_t card = 0) { click(*panel().faceDownCards().at(card)); }

  std::shared_ptr<testfakes::ScriptedRandom> random = std::make_shared<testfakes::ScriptedRandom>();
  std::shared_ptr<VideoPokerMiniGame> game;
  std::vector<std::string> statuses;
  int completions = 0;
};

}  // namespace minigametest
