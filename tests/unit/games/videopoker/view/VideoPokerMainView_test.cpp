/*
 * Drives the machine's main view the way its controller and its player would: commands, data and
 * hands go in through its methods, and clicks arrive as pointer events on the stage. Results are
 * read from the controller's recorded actions, from the reports in ready and alerts, and from the
 * display tree. A hand runs through startGame, discard, endGame and newGame, and the virtual clock
 * is often stepped to just before and then exactly onto an expected moment to pin an animation's
 * length. Windows the view would open are replaced through VideoPokerScreens by scripted actions,
 * so a test decides when one ends. Cards appear only once their images are loaded, which
 * buildLoaded() takes care of.
 */
#include <gtest/gtest.h>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/audio/SoundManager.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "games/videopoker/view/actions/VideoPokerCover.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

namespace {

using games::videopoker::view::VideoPokerMainActions;
using games::videopoker::view::VideoPokerScreens;
using games::videopoker::view::actions::IVideoPokerAction;
using games::videopoker::view::cards::VideoPokerCard;
using platform::display::MovieClip;
using M = VideoPokerMainActions;

// Card codes by slot. The two hands share no code, so a card's id alone tells which hand filled
// its slot.
const std::vector<int> kFirstHand{0, 13, 26, 39, 12};
const std::vector<int> kSecondHand{1, 14, 27, 40, 25};

/** A screen's action that ends when the test says so (or at once). */
class ScriptedAction : public games::videopoker::view::actions::VideoPokerAction {
 public:
  explicit ScriptedAction(std::function<void()> onExecute = {}, bool endAtOnce = false)
      : _onExecute(std::move(onExecute)), _endAtOnce(endAtOnce) {}
  // The callback runs before the end is reported, so whatever it puts on the view is there when
  // the view reacts to the end. With neither argument given, the action stays open until finish().
  void execute() override {
    if (_onExecute) _onExecute();
    if (_endAtOnce) reportEnd();
  }
  void finish() { reportEnd(); }

 private:
  std::function<void()> _onExecute;
  bool _endAtOnce;
};

class MainView : public machinetest::MachineViewTest {
 protected:
  // Builds without the background picture, which these tests do not look at, and turns the loop
  // once so that a hand can be dealt straight away.
  void buildLoaded(VideoPokerScreens screens = {}) {
    build(std::move(screens), false);
    loadCards();
  }
  /** Deals the first hand and lets its animation end. */
  void dealt() {
    view->startGame(kFirstHand);
    advance(1600);  // every flip has ended
    // Drops the deal's own "cards-ready", so that a test sees only the reports it causes itself.
    ready.clear();
  }
  std::shared_ptr<MovieClip> barPart(const std::string& name) const {
    return layoutChild<MovieClip>("bottomBarUI/" + name);
  }
  // Looks at the view's direct children only and tells covers by their type; a cover nested deeper
  // would not be counted.
  int covers() const {
    int n = 0;
    for (const auto& child : view->children())
      n += dynamic_cast<games::videopoker::view::actions::VideoPokerCover*>(child.get()) != nullptr;
    return n;
  }
  std::string infoLine() const { return view->info()->txtDisplay()->text(); }
  // Keeps the order in which the actions were sent, each with its flag.
  std::vector<std::pair<std::string, bool>> actionsNamed(const std::string& name) const {
    std::vector<std::pair<std::string, bool>> found;
    for (const auto& a : controller.actions)
      if (a.first == name) found.push_back(a);
    return found;
  }
};

TEST_F(MainView, DealEndsWithCardsReadyThenSwitchesDealOn) {
  buildLoaded();
  // Switched off first, so that finding the button enabled at the end proves the deal's end
  // switched it on.
  view->handle(M::DISABLE_DEAL);
  view->startGame(kFirstHand);
  ASSERT_EQ(view->cards.size(), 5u);
  // The clock has not moved yet: cards get their ids and their parent inside startGame(), and only
  // the animation takes time.
  for (std::size_t slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(view->cards[slot]->cardId(), kFirstHand[slot]);
    EXPECT_EQ(view->cards[slot]->parent(), view->cardsContainer().get());
  }
  // Five cards at 200 ms each plus 600 ms make 1600 ms, so one millisecond earlier nothing may
  // have been reported.
  advance(1599);
  EXPECT_TRUE(ready.empty()) << "the fifth card is still turning";
  advance(1);
  ASSERT_EQ(readyValues(), std::vector<std::string>{"cards-ready"});
  EXPECT_EQ(ready[0].second, 1600);
  EXPECT_TRUE(barPart("btnDeal")->mouseEnabled());
  // The end of the deal goes beyond enabling the button: it also starts the wait for the next-game
  // arrow.
  EXPECT_TRUE(view->arrowPending());
}

TEST_F(MainView, NextGameArrowFiveSecondsAfterDealIsSwitchedOn) {
  buildLoaded();
  auto arrow = barPart("icoNextGame");
  view->handle(M::ENABLE_DEAL);
  advance(4999);
  EXPECT_FALSE(arrow->visible());
  advance(1);
  EXPECT_TRUE(arrow->visible());
  view->handle(M::DISABLE_DEAL);
  EXPECT_FALSE(arrow->visible());
  // Runs past the whole five seconds again, so a timer that outlived DISABLE_DEAL would show the
  // arrow here.
  advance(6000);
  EXPECT_FALSE(arrow->visible()) << "switched off, the deal button has no arrow";

  // The setting is shared by the whole process; SetUp() puts it back to false before the next test
  // builds a view.
  framework::config::ConfigData::me().setValue("tutorial", true);
  view->handle(M::ENABLE_DEAL);
  advance(6000);
  EXPECT_FALSE(arrow->visible()) << "not during the tutorial";
}

TEST_F(MainView, HoldsToggleOnceACardHasTurned) {
  buildLoaded();
  view->startGame(kFirstHand);
  advance(1000);  // the last card has landed and is still turning
  // A card that is still turning ignores the click: it is not held, and no action reaches the
  // controller, as the list below confirms.
  click(*view->cards[4]);
  EXPECT_FALSE(view->cards[4]->hold());
  click(*view->cards[0]);
  advance(300);  // the third card has turned
  // Two clicks on the same card switch its hold on and then off, which gives the last two entries,
  // true and false.
  click(*view->cards[2]);
  click(*view->cards[2]);
  EXPECT_EQ(controller.actions,
            (std::vector<std::pair<std::string, bool>>{{"hold", true}, {"hold", true}, {"hold", false}}));
  // Only slot 0 is still held, so its code 0 is missing and the other four codes follow in slot
  // order.
  EXPECT_EQ(view->discardArray(), (std::vector<int>{13, 26, 39, 12}));
}

TEST_F(MainView, DrawReplacesTheCardsNotHeld) {
  buildLoaded();
  dealt();
  click(*view->cards[1]);
  click(*view->cards[3]);
  // Kept so that the draw can be shown to leave this very object in its slot, not an equal card
  // built anew.
  auto held = view->cards[1];
  view->discard();
  EXPECT_TRUE(ready.empty()) << "cards went: the draw's end reports";
  // Discarded slots become null but the list keeps its five places, so an index is still a slot
  // number and endGame() can tell which slots to fill.
  EXPECT_FALSE(view->cards[0] || view->cards[2] || view->cards[4]);
  EXPECT_EQ(held->type(), VideoPokerCard::TYPE_LOCKED);
  EXPECT_FALSE(held->hold());
  advance(500);
  // The 500 ms since the discard do not count towards the draw, so its length is measured from
  // here.
  const auto start = clock.now();
  view->endGame(kSecondHand);
  // endGame() is given a whole hand but uses only the codes of the empty slots: here 1, 27 and 25.
  // The codes 14 and 40 for the held slots are ignored.
  for (std::size_t slot : {0u, 2u, 4u}) EXPECT_EQ(view->cards[slot]->cardId(), kSecondHand[slot]);
  EXPECT_EQ(view->cards[1], held);
  advance(1200);
  ASSERT_EQ(readyValues(), std::vector<std::string>{"cards-ready"});
  // Three drawn cards at 200 ms each plus 600 ms make 1200 ms; the length follows the number of
  // cards drawn, not the size of the hand.
  EXPECT_EQ(ready[0].second - start, 3 * 200 + 600);
  for (std::size_t slot : {0u, 2u, 4u})
    EXPECT_EQ(view->cards[slot]->type(), VideoPokerCard::TYPE_LOCKED) << "a drawn card cannot be held";
  EXPECT_EQ(actionsNamed("deal").size(), 0u);
}

TEST_F(MainView, EveryCardHeldDrawsNothingAndReportsAtOnce) {
  buildLoaded();
  dealt();
  for (auto& card : view->cards) click(*card);
  view->discard();
  // With no card to remove there is no animation to wait for, so the report comes inside discard()
  // itself, without the clock moving.
  EXPECT_EQ(readyValues(), std::vector<std::string>{"cards-ready"});
  view->endGame(kSecondHand);
  // endGame() finds no empty slot and reports at once as well, which makes the second entry.
  EXPECT_EQ(readyValues(), (std::vector<std::string>{"cards-ready", "cards-ready"}));
  EXPECT_EQ(view->cardsContainer()->numChildren(), 5);
}

TEST_F(MainView, DealPressedOnAFinishedHandClearsTheTableThenDealsAgain) {
  buildLoaded();
  dealt();
  view->discard();
  view->endGame(kSecondHand);
  // No card was held, so all five are drawn and the draw takes as long as a full deal.
  advance(1600);
  ready.clear();
  view->handle(M::ENABLE_DEAL);
  // Betting is switched off so that the check after the clear shows that the clear itself switches
  // it on again.
  view->handle(M::DISABLE_BET);
  controller.onActionHook = [this](const std::string& action) {
    // Restricts the check to the first deal. The one the view sends after the clear comes when a
    // deal is already on record.
    if (action == "deal" && actionsNamed("deal").empty()) {
      EXPECT_FALSE(barPart("btnDeal")->mouseEnabled()) << "deal is off before the controller sees it";
    }
  };
  click(*barPart("btnDeal"));
  ASSERT_EQ(actionsNamed("deal").size(), 1u);

  // The fake controller only records the press, so the test makes the call that a controller would
  // answer it with.
  view->newGame();
  EXPECT_EQ(view->info()->value(), 0);
  // Clearing the table takes 700 ms, and until then neither the report nor the second deal may
  // appear.
  advance(699);
  EXPECT_TRUE(ready.empty());
  advance(1);
  EXPECT_EQ(readyValues(), std::vector<std::string>{"cards-ready"});
  EXPECT_TRUE(view->cards.empty());
  EXPECT_EQ(view->cardsContainer()->numChildren(), 0);
  EXPECT_TRUE(barPart("btnDeal")->mouseEnabled());
  EXPECT_TRUE(barPart("btnBet")->mouseEnabled());
  EXPECT_EQ(actionsNamed("deal").size(), 2u) << "the deal pressed on the finished hand follows the clear";
}

// A clear started by a bet press deals nothing by itself; a deal pressed while any clear runs is kept
// and taken once, after the clear, so the hand is dealt on a clear table and then waits for its holds.
TEST_F(MainView, ADealPressedWhileTheTableClearsIsTakenOnceAfterTheClear) {
  for (const char* startedBy : {"btnBet", "btnBetMax", "btnDeal"}) {
    SCOPED_TRACE(startedBy);
    buildLoaded();
    dealt();
    view->handle(M::ENABLE_DEAL);
    controller.actions.clear();
    click(*barPart(startedBy));
    view->newGame();  // what the controller does with a press on a finished hand
    // Removes the press that started the clear, so the counts below cover only deals sent after
    // this point.
    controller.actions.clear();
    // The two presses fall 300 ms into the clear; the 400 ms further on complete its 700 ms.
    advance(300);
    click(*barPart("btnDeal"));
    click(*barPart("btnDeal"));
    EXPECT_TRUE(actionsNamed("deal").empty()) << "not while the cards go";
    // Asked for at 300 ms, this must not restart the clear either: it still has to be over at 700
    // ms, not at 1000 ms.
    view->newGame();  // a second clear request adds nothing
    advance(400);
    EXPECT_FALSE(view->clearing());
    EXPECT_EQ(actionsNamed("deal").size(), 1u);
    // Leaves ample time for the second of the two presses to come through late, had it been queued
    // separately.
    advance(2000);
    EXPECT_EQ(actionsNamed("deal").size(), 1u) << "and once only";
  }
  buildLoaded();
  dealt();
  click(*barPart("btnBet"));
  view->newGame();
  controller.actions.clear();
  advance(700);
  EXPECT_TRUE(actionsNamed("deal").empty()) << "a bet press clears and waits";
}

TEST_F(MainView, BetClicksReachTheControllerAndStopThePrizeMarking) {
  buildLoaded();
  dealt();
  view->handleData("prize-info", games::videopoker::view::VideoPokerMainView::Prize{100, {0, 1, 2}, 600, "Trio", 2});
  // No prize window is supplied, so the command goes straight on to marking the winning cards.
  view->handle(M::SHOW_PRIZE);
  EXPECT_TRUE(view->highlightRunning());
  // A bet press stops the marking by itself, before any answer from the controller.
  click(*barPart("btnBetMax"));
  EXPECT_FALSE(view->highlightRunning());
  click(*barPart("btnBet"));
  EXPECT_EQ(controller.actions, (std::vector<std::pair<std::string, bool>>{{"betall", true}, {"bet", true}}));
  EXPECT_EQ(view->lastUserAction(), "bet");
}

// One run of the marking: combo holds the slots the prize names, lit the slots that must carry a
// win animation afterwards, and ticks the number of "showPrize" reports expected.
struct MarkingCase {
  const char* name;
  std::vector<int> combo;
  std::vector<int> lit;
  int ticks;
};

// The marking takes one entry of the combo per tick, and the tick that finds nothing to light
// reports and ends it. For {1, 3} slot 1 is lit at 800 ms and slot 3 at 1600 ms, and the tick at
// 2400 ms is the last. For {0, 7, 2} the 7 is no slot of the hand, so the second tick stops and
// slot 2 is never lit.
TEST_F(MainView, PrizeMarkingLightsOneWinningCardEvery800Ms) {
  const MarkingCase cases[] = {
      {"two slots", {1, 3}, {1, 3}, 3},
      {"no slot", {}, {}, 1},
      {"an empty slot stops it", {0, 7, 2}, {0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buildLoaded();
    dealt();
    view->handleData("prize-info", games::videopoker::view::VideoPokerMainView::Prize{150, c.combo, 650, "Pair", 1});
    view->handle(M::SHOW_PRIZE);
    EXPECT_EQ(infoLine(), "You won 150 credits!");
    const auto start = clock.now();
    // Four periods are one more than the longest case needs, so a marking that failed to stop
    // would show as an extra report.
    advance(800 * 4);
    // Stops the test on a mismatch, because the loop below reads ready by index.
    ASSERT_EQ(static_cast<int>(ready.size()), c.ticks);
    for (int k = 0; k < c.ticks; ++k) {
      EXPECT_EQ(ready[k].first, "showPrize");
      EXPECT_EQ(ready[k].second - start, 800 * (k + 1));
    }
    for (int slot = 0; slot < 5; ++slot) {
      const bool expected = std::find(c.lit.begin(), c.lit.end(), slot) != c.lit.end();
      EXPECT_EQ(view->cards[slot]->winAnim() != nullptr, expected) << "slot " << slot;
    }
    // The next case builds a new view on the same stage and appends to the same list, so the old
    // view and its reports have to go first.
    stage->removeChildren();
    view.reset();
    ready.clear();
  }
}

TEST_F(MainView, APopUpEndingAfterAClickMarksNoPrize) {
  std::shared_ptr<ScriptedAction> popUp;
  VideoPokerScreens screens;
  // Hands the view the action and keeps a second pointer to it, through which the test closes the
  // pop-up later.
  screens.actions[VideoPokerScreens::SHOW_PRIZE] = [&](auto&) { return popUp = std::make_shared<ScriptedAction>(); };
  buildLoaded(std::move(screens));
  dealt();
  view->handleData("prize-info", games::videopoker::view::VideoPokerMainView::Prize{150, {0, 1}, 650, "Pair", 1});
  view->handleData("current-step", std::string("new-game"));
  view->handle(M::SHOW_PRIZE);
  ASSERT_TRUE(popUp);
  EXPECT_TRUE(view->showPrizeFlag());
  // The player moves on while the pop-up is still open. Its end, reported next, must then neither
  // start the marking nor write the win text over the current step's line.
  click(*barPart("btnDeal"));
  popUp->finish();
  // Long enough for three ticks of 800 ms, so a marking started by mistake would have reported.
  advance(3000);
  EXPECT_TRUE(ready.empty());
  EXPECT_EQ(infoLine(), "PLAY AGAIN");
  EXPECT_FALSE(view->cards[0]->winAnim());
}

TEST_F(MainView, CoversAndWindowsStayOneAtATime) {
  std::vector<std::shared_ptr<ScriptedAction>> guides;
  int tables = 0;
  std::vector<int> openedOn;
  VideoPokerScreens screens;
  screens.actions[VideoPokerScreens::SHOW_GUIDE] = [&](games::videopoker::view::VideoPokerMainView& v) {
    // Read when the action is asked for, so the view must have set the item before it opens the
    // guide.
    openedOn.push_back(v.currentGuideItem);
    auto guide = std::make_shared<platform::display::Sprite>();
    auto action = std::make_shared<ScriptedAction>([&v, guide] {
      // The view knows an open guide by this field, which is why the scripted action sets it as
      // well as adding the sprite.
      v.guide = guide;
      v.addChild(guide);
    });
    guides.push_back(action);
    return action;
  };
  screens.actions[VideoPokerScreens::SHOW_TABLE] = [&](auto&) {
    ++tables;
    return std::make_shared<ScriptedAction>();
  };
  platform::signals::Signal<int> guideRequests;
  // The view receives a pointer to a signal it does not own, so the signal has to live for as long
  // as the view listens to it; dispose() ends the listening.
  screens.guideRequests = &guideRequests;
  buildLoaded(std::move(screens));

  // Hiding a cover that is not there is allowed and must not leave the count off for the next one.
  view->handle(M::HIDE_COVER);
  EXPECT_EQ(covers(), 0);
  click(*layoutChild("helpButton"));
  EXPECT_EQ(covers(), 1);
  EXPECT_EQ(openedOn, std::vector<int>{0}) << "the help button opens the guide on the first prize";
  // With the guide open, asking again for a cover, for the guide or for the pay table must add
  // nothing: one cover, one guide action and no table action.
  view->handle(M::SHOW_COVER);
  view->handle(M::SHOW_GUIDE);
  view->handle(M::SHOW_TABLE);
  EXPECT_EQ(covers(), 1);
  EXPECT_EQ(guides.size(), 1u);
  EXPECT_EQ(tables, 0) << "no pay-table window over the guide";

  guides[0]->finish();  // the guide closes
  // The end of the action makes the view let go of the guide and take its cover away; the action
  // itself does neither.
  EXPECT_FALSE(view->guide);
  EXPECT_EQ(covers(), 0);

  guideRequests.dispatch(4);  // a touched prize name
  EXPECT_EQ(openedOn, (std::vector<int>{0, 4}));
  EXPECT_EQ(covers(), 1);
  view->dispose();
  guideRequests.dispatch(5);
  EXPECT_EQ(openedOn.size(), 2u) << "a disposed view no longer listens";
}

TEST_F(MainView, CommandsWithoutTheirScreensEndAndLeaveNoCover) {
  buildLoaded();
  dealt();
  view->handleData("prize-info", games::videopoker::view::VideoPokerMainView::Prize{80, {4}, 580, "Pair", 0});
  for (const char* command : {M::SHOW_GUIDE, M::SHOW_TABLE, M::SHOW_RANKING}) {
    // The cover goes up first, so that finding none afterwards shows the command took it down
    // although no window ever opened.
    view->handle(M::SHOW_COVER);
    view->handle(command);
    EXPECT_EQ(covers(), 0) << command;
  }
  view->handle(M::SHOW_MINIGAME);
  // Without a minigame screen the view reports its end at once, so that whoever waits for that
  // report is not left hanging.
  EXPECT_EQ(readyValues(), std::vector<std::string>{"hideMiniGame"});
  view->handle(M::SHOW_PRIZE);
  // Slot 4 is the only entry of the combo and is lit by the first tick at 800 ms; 1700 ms also
  // covers the tick that ends the marking.
  advance(1700);
  EXPECT_TRUE(view->cards[4]->winAnim()) << "an unshown pop-up still leads to the marking";
}

TEST_F(MainView, UnknownAndIgnoredCommandsChangeNothing) {
  buildLoaded();
  const int children = view->numChildren(), layoutChildren = view->layout()->numChildren();
  for (const char* command : {M::HIDE_PRIZE, M::HIDE_RANKING, "noSuchCommand", ""}) view->handle(command);
  view->handleData("user-credits", 500);
  view->handleData("stage-unlocked", std::string("2"));
  // The same type takes the number 40 in another test; text that is no number has to be ignored
  // and not shown as a value.
  view->handleData("minijuego-progress", std::string("not a number"));
  EXPECT_EQ(view->numChildren(), children);
  EXPECT_EQ(view->layout()->numChildren(), layoutChildren);
  EXPECT_TRUE(controller.actions.empty());
  EXPECT_TRUE(ready.empty());
  EXPECT_TRUE(alerts.empty());
}

TEST_F(MainView, StarBurstCommandAlertsWithTheUnlockedCount) {
  buildLoaded();
  view->handle(M::ACHIEVEMENT_COMPLETED);
  advance(1000);
  EXPECT_TRUE(alerts.empty()) << "nothing earned, nothing to burst";

  auto config = games::videopoker::model::entities::ServerXml::parse(
      "<c><objetivo>10</objetivo><objetivo>20</objetivo><objetivo>40</objetivo></c>");
  ASSERT_TRUE(config);
  // The targets and the completed count arrive separately, and the burst needs them: the same
  // command sent before either came gave no alert.
  view->handleData("achievements-config", std::shared_ptr<const pugi::xml_document>(*config));
  view->handleData("achievements-completed", 2);
  // Compares addresses: the shared data model must hold the very document that was passed in.
  EXPECT_EQ(games::videopokercontainer::model::VideoPokerNorvelDataModel::me().currentAchievementConfig().get(),
            config->get());
  view->handle(M::ACHIEVEMENT_COMPLETED);
  // The alert follows the command after 800 ms, not at once.
  advance(799);
  EXPECT_TRUE(alerts.empty());
  advance(1);
  ASSERT_EQ(alerts.size(), 1u);
  // The number is the completed count of 2, not the three targets in the config.
  EXPECT_EQ(alerts[0], std::make_pair(std::string("show-achievement"), nlohmann::json(2)));
}

TEST_F(MainView, BarValuesArriveThroughTheDataTypes) {
  buildLoaded();
  // The ranking button shows the player's own place, found by this stored id. It has to be there
  // before the ranking arrives, and 77 matches the second entry, so the button reads 9 and not 1.
  platform::store::LocalStore::getLocal("sovideopokernorvel").set("tmp_uid", "77");
  auto ranking = std::make_shared<games::videopoker::model::entities::RankingUserList>(nlohmann::json::parse(
      R"([{"rankPosition":1,"rankValue":900,"idUser":5},{"rankPosition":9,"rankValue":300,"idUser":77}])"));
  view->handleData("machine-ranking", ranking);
  EXPECT_EQ(view->rankingList, ranking);
  EXPECT_EQ(view->bottomBar()->rankingButton().value(), 9);
  view->handleData("minijuego-progress", 40);
  // The bar moves to its new length over time: 40 per cent ends as a scale of 0.4.
  advance(800);
  EXPECT_DOUBLE_EQ(layoutChild("bottomBarUI/miniJuegoProgress/progressBar")->scaleX(), 0.4);
  view->handleData("user-info", "tp_1");
  EXPECT_EQ(std::dynamic_pointer_cast<platform::display::TextField>(layoutChild("infoUI/txtUserName"))->text(), "tp_1");
  view->handleData("current-step", std::string("hold"));
  EXPECT_EQ(infoLine(), "HOLD");
}

TEST_F(MainView, RankingAndSoundClicksRunTheirCommands) {
  std::shared_ptr<ScriptedAction> pop;
  VideoPokerScreens screens;
  screens.actions[VideoPokerScreens::SHOW_RANKING] = [&](games::videopoker::view::VideoPokerMainView& v) {
    // The field is set when the action runs, not when it is created, so the view must have
    // executed the action by the time the click returns.
    return pop = std::make_shared<ScriptedAction>([&v] {
             v.ranking = std::make_shared<platform::display::Sprite>();
             v.addChild(v.ranking);
           });
  };
  buildLoaded(std::move(screens));
  click(*barPart("btnRanking"));
  ASSERT_TRUE(pop);
  EXPECT_TRUE(view->ranking);
  pop->finish();
  EXPECT_FALSE(view->ranking);
  EXPECT_EQ(covers(), 0) << "the ranking's cover is its action's own, so the view hides none";

  click(*barPart("btnSound"));
  // Muting is state of the whole process; the second click below both tests the way back and
  // leaves the sound on.
  EXPECT_TRUE(framework::audio::SoundManager::mute());
  EXPECT_EQ(barPart("btnSound")->currentFrameLabel(), "true");
  click(*barPart("btnSound"));
  EXPECT_FALSE(framework::audio::SoundManager::mute());
}

TEST_F(MainView, TutorialCommandsShowStepAndRemoveTheRunner) {
  buildLoaded();
  view->handle(M::NEXT_TUTORIAL_STEP);  // no tutorial: nothing
  view->handle(M::SHOW_TUTORIAL);
  ASSERT_TRUE(view->tutorial);
  // Last in the child list means drawn above everything else on the view.
  EXPECT_EQ(view->children().back(), view->tutorial);
  EXPECT_EQ(view->tutorial->currentStep(), 1);
  view->handle(M::NEXT_TUTORIAL_STEP);
  advance(3000);
  // One command and three seconds lead from step 1 to step 3, so the tutorial also moves on
  // without a command.
  EXPECT_EQ(view->tutorial->currentStep(), 3);
  // Keeps the runner alive after the view has dropped it, so that its removal from the display
  // tree can be checked.
  auto runner = view->tutorial;
  view->handle(M::HIDE_TUTORIAL);
  EXPECT_FALSE(view->tutorial);
  EXPECT_EQ(runner->parent(), nullptr);

  view->handle(M::SHOW_TUTORIAL);
  view->tutorial->end();
  view->handle(M::HIDE_TUTORIAL);  // already gone from the screen: only the field is cleared
  EXPECT_FALSE(view->tutorial);
}

TEST_F(MainView, SlotButtonShowsTheLanguageAndTellsTheController) {
  buildLoaded();
  int slots = 0;
  // The slot button speaks through a signal of its own, so this test counts calls and does not
  // look in the action list.
  controller.sigSlot().add([&] { ++slots; });
  auto slot = layoutChild<MovieClip>("btnSlot");
  EXPECT_EQ(slot->currentFrameLabel(), "en");
  click(*slot);
  EXPECT_EQ(slots, 1);
}

TEST_F(MainView, ADealBeforeTheCardImagesWaitsForThem) {
  build({}, false);
  // The hand is remembered, not refused: it is dealt as soon as the images are in, and its 1600 ms
  // run from then, not from this call.
  view->startGame(kFirstHand);
  EXPECT_TRUE(view->cards.empty());
  int loaded = 0;
  view->sigCardsLoaded.add([&] { ++loaded; });
  loadCards();
  EXPECT_EQ(loaded, 1);
  ASSERT_EQ(view->cards.size(), 5u);
  advance(1600);
  EXPECT_EQ(readyValues(), std::vector<std::string>{"cards-ready"});
}

// A card image that cannot be read is asked for again, so the machine is not left covered for ever.
TEST_F(MainView, AFailedCardImageIsAskedForAgain) {
  fakes::FakeLoader files;
  const auto folder = std::filesystem::path(VP_APP_DIR);
  for (int code = 0; code < 52; ++code)
    if (code != 6) {
      const auto path = games::videopoker::view::cards::VideoPokerCardShapes::pathOf("default", code);
      files.answer(path, machinetest::readFile(folder / path));
    }
  // Finishing requests can lead to new ones, so this repeats until none is waiting.
  auto finish = [&] {
    while (files.pending()) files.finishAll();
  };
  // Built by hand because the fixture's build() would pass its own loader instead of the fake one.
  view = std::make_shared<games::videopoker::view::VideoPokerMainView>(
      games::videopoker::view::VideoPokerViewContext{*library, loop, tweener, files, {}, {}}, controller);
  stage->addChild(view);
  int loaded = 0;
  view->sigCardsLoaded.add([&] { ++loaded; });
  finish();
  // Codes 0 to 5 are in, and 6 of 52 is 11.5 per cent, shown rounded as 12. The images after the
  // failed one do not count yet, although their answers are ready.
  EXPECT_EQ(infoLine(), "Mixing cards 12%");
  EXPECT_EQ(view->cardShapes()->loadedCount(), 6);

  const auto path = games::videopoker::view::cards::VideoPokerCardShapes::pathOf("default", 6);
  files.answer(path, machinetest::readFile(folder / path));
  // The retry comes 2000 ms after the failure, so one millisecond before that no request may be
  // waiting.
  advance(1999);
  EXPECT_EQ(files.pending(), 0u);
  advance(1);
  finish();
  // The signal fires once for the complete set; the failed attempt before it gave none.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(infoLine(), "Mixing cards 100%");
}

/** The in-machine pay table as the view drives it. */
class RecordingTable : public games::videopoker::view::IVideoPokerTableSmall {
 public:
  explicit RecordingTable(std::shared_ptr<platform::display::Sprite> clip) : _clip(std::move(clip)) {}
  void rows(IVideoPokerAction&) override { calls.push_back("rows"); }
  void selectColumn(int column) override { calls.push_back("column " + std::to_string(column)); }
  // Only x is written down, since that is where the prize's row number shows up in the test below.
  void highlight(platform::display::Point prize) override { calls.push_back("prize " + std::to_string(int(prize.x))); }
  void stopAnimation() override { calls.push_back("stop"); }
  std::shared_ptr<platform::display::Sprite> view() const override { return _clip; }
  std::vector<std::string> calls;

 private:
  std::shared_ptr<platform::display::Sprite> _clip;
};

TEST_F(MainView, ThePayTableFollowsBetsPrizesAndTheClear) {
  std::shared_ptr<RecordingTable> table;
  VideoPokerScreens screens;
  screens.smallTable = [&](auto&, std::shared_ptr<platform::display::Sprite> clip) {
    EXPECT_EQ(clip->name(), "prizeTableUI");
    return table = std::make_shared<RecordingTable>(clip);
  };
  screens.actions[VideoPokerScreens::FILL_PRIZE_TABLE] = [](auto&) {
    // Has no callback and ends at once, so filling the table is over before the next command
    // arrives.
    return std::make_shared<ScriptedAction>(nullptr, true);
  };
  buildLoaded(std::move(screens));
  ASSERT_TRUE(table);
  EXPECT_EQ(view->table(), table);
  view->handle(M::INIT_TABLE);
  view->setCurrentBet(25, 3);
  dealt();
  view->handleData("prize-info", games::videopoker::view::VideoPokerMainView::Prize{50, {0}, 550, "Pair", 6});
  view->handle(M::SHOW_MINIGAME);
  view->handle(M::SHOW_PRIZE);
  view->newGame();
  // In order: INIT_TABLE fills the rows, the bet selects column 3, the minigame and the prize each
  // highlight row 6, taken from the last value of the Prize, and the clear stops the animation.
  EXPECT_EQ(table->calls, (std::vector<std::string>{"rows", "column 3", "prize 6", "prize 6", "stop"}));
}

TEST_F(MainView, ADisposedViewHandlesNothing) {
  buildLoaded();
  dealt();
  // Starts the wait for the arrow, so that dispose() has a running timer to cancel.
  view->handle(M::ENABLE_DEAL);
  view->dispose();
  EXPECT_FALSE(view->arrowPending());
  EXPECT_TRUE(view->cards.empty());
  view->handle(M::SHOW_COVER);
  view->handleData("current-step", std::string("hold"));
  view->startGame(kFirstHand);
  view->newGame();
  // Longer than the arrow's five seconds, the deal's 1600 ms and the clear's 700 ms, so anything
  // still scheduled would have shown itself.
  advance(6000);
  EXPECT_EQ(covers(), 0);
  EXPECT_TRUE(ready.empty());
  // The disposed view is still on the stage and its button can still be found, but a press must no
  // longer reach the controller.
  click(*barPart("btnDeal"));
  EXPECT_TRUE(controller.actions.empty());
}

}  // namespace
