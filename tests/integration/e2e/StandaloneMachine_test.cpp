// Twenty hands on the standalone machine, as a player plays them: the input script bets, deals, holds
// two cards and draws, against a real videopoker-server on loopback. After each hand the balance the
// program shows must be the balance the server stored; the last hand is saved as a screenshot. A
// player who is offered the double-or-nothing game plays it to its settlement, and the balance shown
// afterwards is the stored one too.
//
// The program runs on a virtual clock that stands still while an answer is awaited from the server,
// so the script's timing and the session's time-outs hold however slowly the server answers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/MainVideoPoker.hpp"
#include "games/videopoker/minigame/MiniGameMachine.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/view/ranking/VideoPokerSocialRankingPop.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "server/storage/Database.hpp"
#include "shells/StandaloneShell.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerPacedPump.hpp"
#include "support/ServerProcess.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopoker::MainVideoPoker;
using games::videopoker::serverconn::VideoPokerProxy;

constexpr int kHands = 20;
/** Script cycles beyond the hands counted: a deal pressed while a double-or-nothing game runs is not taken. */
constexpr int kSpareHands = 12;
/** Virtual milliseconds from one deal press to the next; a hand takes a little over four seconds. */
constexpr int kHandPeriod = 5000;
constexpr int kFirstDeal = 1500;

// Stage points of the machine's 960 x 640 area below the balance strip: the deal button, the card
// slots and the tutorial's skip button.
constexpr int kTop = shells::StandaloneShell::BAR_HEIGHT;
constexpr int kDealX = 878, kDealY = kTop + 586;
constexpr int kCardY = kTop + 410;
int cardX(int slot) { return 91 + 190 * slot; }
// A player who has seen the tutorial is not shown it again; a click where its skip button stood
// changes nothing.
constexpr int kSkipX = 729, kSkipY = kTop + 426, kSkipAt = 1000;

/** Deal; hold the cards in slots 1 and 3 once they are up; draw. The first deal of a later hand clears the table first. */
std::string handScript() {
  std::ostringstream script;
  script << "# skip the tutorial, then " << kHands << " hands: deal, hold two cards, draw\n";
  script << kSkipAt << " click " << kSkipX << "," << kSkipY << "\n";
  for (int hand = 0; hand < kHands + kSpareHands; ++hand) {
    const int deal = kFirstDeal + hand * kHandPeriod;
    const int up = deal + (hand == 0 ? 0 : 700) + 1800;  // the clear, then the deal and the cards turning up
    script << deal << " click " << kDealX << "," << kDealY << "\n";
    script << up << " click " << cardX(1) << "," << kCardY << "\n";
    script << up + 200 << " click " << cardX(3) << "," << kCardY << "\n";
    script << up + 600 << " click " << kDealX << "," << kDealY << "\n";
  }
  return script.str();
}

class StandaloneMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch = fs::temp_directory_path() / ("vp-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(scratch);
    fs::create_directories(scratch / "app");
    fs::create_directories(scratch / "data");
    platform::runtime::Trace::setSink([this](std::string_view line) { log << line << "\n"; });

    server = std::make_unique<testsupport::ServerProcess>("xml");
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
    // The connection file beside the program: the test's server and the room of stage 1.
    std::ofstream(scratch / "app" / "config.xml")
        << "<SmartFoxClient><ip>127.0.0.1</ip><port>" << server->port()
        << "</port><zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
           "<options><lang>en</lang></options></SmartFoxClient>";
    std::ofstream(scratch / "hands.script") << handScript();

    platform::store::DataFolder::setPath(scratch / "data");
    // A player who has seen the tutorial.
    auto& store = platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE);
    store.set("passed", 1);
    ASSERT_TRUE(store.flush());
    framework::sfs::SmartfoxFactory::init(loop);
  }

  void TearDown() override {
    shell.reset();
    processState.resetAll();  // the client goes before the server it talks to
    fs::remove_all(scratch);
  }

  void start() {
    shells::StandaloneShell::Options options;
    options.headless = true;
    options.applicationUrl = "file://" + (scratch / "app" / "videopoker").string();
    shell = std::make_unique<shells::StandaloneShell>(loop, options);
    auto& proxy = *shell->machine().gameconn;
    proxy.sigError.add([this](int code, const std::string&, const std::string& text) {
      errors.push_back(std::to_string(code) + " " + text);
    });
    proxy.sigLogin.add([this](const auto& user) { userId = user->id(); });
  }

  /** Turns the loop, moving the virtual clock only while nothing is awaited from the server. */
  bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) { return pump.until(done, limit); }
  bool awaitingServer() const {
    const auto* proxy = shell ? shell->machine().gameconn.get() : nullptr;
    return proxy && proxy->sfox() && proxy->sfox()->awaitingServer();
  }

  std::int64_t storedCredits() {
    if (!store)
      store = std::make_unique<server::storage::Database>(
          server::storage::Database::open(server->dataDir() / "server.sqlite3").value());
    auto query = store->prepare("SELECT fichas FROM users WHERE id = ?");
    EXPECT_TRUE(query);
    query->bind(1, static_cast<std::int64_t>(userId));
    EXPECT_TRUE(*query->step());
    return query->columnInt(0);
  }

  void clickOn(const platform::display::DisplayObject& target) {
    const auto b = target.getBounds(nullptr);
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    shell->stage().pointerMove(x, y);
    shell->stage().pointerDown(x, y);
    shell->stage().pointerUp(x, y);
  }

  void clickButton(const char* name) {
    clickOn(*platform::assets::child<platform::display::DisplayObject>(*shell->machine().gameview->layout(),
                                                                       std::string("bottomBarUI/") + name));
  }
  /** Lets virtual time pass (answers are waited for without it). */
  void pass(int ms) { pump.pass(ms, std::chrono::seconds(30)); }
  bool pumpUntilStatus(const char* status) {
    auto& machine = *shell->machine().gamemachine;
    return pumpUntil([&] { return machine.currentState() == status; }, std::chrono::seconds(30));
  }
  /** Signed in and at the machine, the first bet placed. */
  void signedIn() {
    start();
    auto& machine = shell->machine();
    ASSERT_TRUE(pumpUntil([&] { return machine.gamemachine && machine.gamemachine->currentLadder() >= 0; },
                          std::chrono::seconds(30)))
        << context();
    // The machine tutorial comes over the table for this player: skipped, as the scripted player does.
    pass(kSkipAt);
    shell->stage().pointerMove(kSkipX, kSkipY);
    shell->stage().pointerDown(kSkipX, kSkipY);
    shell->stage().pointerUp(kSkipX, kSkipY);
    pass(500);
    ASSERT_TRUE(!machine.gameview->tutorial || !machine.gameview->tutorial->parent()) << "skipped";
  }
  /** The cards of a hand as the server stored them, in slot order. */
  std::string storedCards(int handId) {
    storedCredits();  // opens the database
    auto query = store->prepare("SELECT cards FROM vp_hands WHERE id = ?");
    EXPECT_TRUE(query);
    query->bind(1, static_cast<std::int64_t>(handId));
    EXPECT_TRUE(*query->step());
    return query->columnText(0);
  }

  /** Hands, keeping the cards whose rank comes twice or more, until the server offers the double-or-nothing game. */
  void playUntilOffered() {
    using games::videopoker::model::constants::VideoPokerStatus;
    auto& machine = shell->machine();
    auto deal =
        platform::assets::child<platform::display::DisplayObject>(*machine.gameview->layout(), "bottomBarUI/btnDeal");
    const auto state = [&] { return machine.gamemachine->currentState(); };
    for (int hand = 0; hand < 80 && !miniGame(); ++hand) {
      const auto settled = [&] { return state() == VideoPokerStatus::NEW_GAME || state() == VideoPokerStatus::BET; };
      ASSERT_TRUE(pumpUntil([&] { return deal->mouseEnabled() && settled(); }, std::chrono::seconds(30))) << context();
      clickOn(*deal);
      ASSERT_TRUE(pumpUntil([&] { return state() == VideoPokerStatus::HOLD && deal->mouseEnabled(); },
                            std::chrono::seconds(30)))
          << context();
      const auto cards = machine.gamemachine->firstHand().cards();
      for (std::size_t slot = 0; slot < cards.size(); ++slot) {
        const auto same = std::count_if(cards.begin(), cards.end(), [&](int c) { return c % 13 == cards[slot] % 13; });
        if (same > 1) clickOn(*machine.gameview->cards[slot]);
      }
      clickOn(*deal);
      ASSERT_TRUE(
          pumpUntil([&] { return state() == VideoPokerStatus::NEW_GAME && (deal->mouseEnabled() || miniGame()); },
                    std::chrono::seconds(30)))
          << context();
    }
  }

  /** The double-or-nothing game on the screen, or null. */
  std::shared_ptr<games::videopoker::minijuego::VideoPokerMiniGame> miniGame() {
    auto& view = shell->machine().gameview;
    return view ? std::dynamic_pointer_cast<games::videopoker::minijuego::VideoPokerMiniGame>(view->minijuego)
                : nullptr;
  }

  /**
   * Whether the game on the screen shows a reference card and waits for a choice, standing where a player
   * can press its buttons: the card may come up while the game still slides in, its buttons off the screen.
   */
  bool miniGameChoosing() {
    auto game = miniGame();
    return game && game->visible() && !game->completed() &&
           game->view().phase() == games::videopoker::minijuego::view::MiniGameViewController::Phase::Choosing &&
           !shell->tweener().isTweening(game.get());
  }

  std::string context() {
    return log.str().substr(log.str().size() > 6000 ? log.str().size() - 6000 : 0) + server->log();
  }

  fs::path scratch;
  std::unique_ptr<testsupport::ServerProcess> server;
  platform::runtime::VirtualClock clock;
  // Fewer frames than a window would draw: the run is about the hands, and the sanitizer build draws slowly.
  platform::runtime::EventLoop loop{clock, 15};
  testsupport::ServerPacedPump pump{loop, clock, [this] { return awaitingServer(); }};
  testsupport::ProcessStateGuard processState;
  std::unique_ptr<shells::StandaloneShell> shell;
  std::unique_ptr<server::storage::Database> store;
  std::ostringstream log;
  std::vector<std::string> errors;
  int userId = 0;
};

TEST_F(StandaloneMachine, TwentyScriptedHandsShowTheStoredBalance) {
  start();
  auto& machine = shell->machine();
  ASSERT_TRUE(pumpUntil([&] { return machine.gamemachine && machine.gamemachine->currentLadder() >= 0; },
                        std::chrono::seconds(30)))
      << context();
  // The player starts once the machine is up. On a loaded machine the program's start-up takes longer
  // on the loop's clock, and a script timed from the program's start would press deal in mid-hand.
  auto script = platform::input::InputScript::load((scratch / "hands.script").string());
  ASSERT_TRUE(script) << script.error().message;
  platform::input::InputScriptPlayer player(shell->stage(), std::move(*script));
  std::vector<std::string> scriptErrors;
  player.sigError.add([&](const std::string& what) { scriptErrors.push_back(what); });
  player.start();
  ASSERT_GT(userId, 0);
  ASSERT_TRUE(shell->shownCredits());
  EXPECT_EQ(*shell->shownCredits(), storedCredits()) << "the balance at sign-in";

  int hands = 0;
  std::vector<std::string> mismatches;
  machine.gamemachine->sigEndGame.add([&] {
    ++hands;
    EXPECT_EQ(machine.gamemachine->discarded().size(), 3u) << "hand " << hands << ": two cards held";
  });
  // Every balance the player is shown, after the deal and after the result, is the stored one.
  machine.sigUserState().add([&](const auto&) {
    const auto shown = shell->shownCredits();
    const auto stored = storedCredits();
    if (!shown || *shown != stored)
      mismatches.push_back("hand " + std::to_string(hands) + ": shown " + (shown ? std::to_string(*shown) : "none") +
                           ", stored " + std::to_string(stored));
  });

  int stood = 0;
  const auto handOver = [&] {
    // This player takes the prize as it is when the double-or-nothing game is offered.
    if (miniGameChoosing()) {
      clickOn(miniGame()->view().buttonClose());
      ++stood;
    }
    return hands == kHands &&
           machine.gamemachine->currentState() == games::videopoker::model::constants::VideoPokerStatus::NEW_GAME;
  };
  ASSERT_TRUE(pumpUntil(handOver, std::chrono::seconds(240))) << hands << " hands\n" << context();
  pumpUntil([] { return false; }, std::chrono::seconds(0));
  EXPECT_TRUE(mismatches.empty()) << mismatches.front();
  std::cout << "double-or-nothing games stood: " << stood << "\n";
  EXPECT_TRUE(errors.empty()) << errors.front() << "\n" << context();
  EXPECT_TRUE(scriptErrors.empty()) << scriptErrors.front() << "\n" << context();
  EXPECT_FALSE(shell->errorPopUp());
  EXPECT_EQ(*shell->shownCredits(), storedCredits());

  // Let the result settle on the screen (the drawn cards and the prize marking), then keep it.
  const auto until = clock.now() + 2500;
  pumpUntil([&] { return clock.now() >= until; }, std::chrono::seconds(20));
  const fs::path shot = fs::path(VP_BINARY_DIR) / "visual" / "e2e" / "standalone_last_hand.png";
  fs::create_directories(shot.parent_path());
  ASSERT_TRUE(shell->renderer().saveFrame(shot.string()).ok());
  EXPECT_GT(fs::file_size(shot), 10000u);
}

// The tutorial's stored completion and the server's flag agree: skipped once, it stays away.
TEST_F(StandaloneMachine, ATutorialSkippedOnceDoesNotComeBackAtTheNextStart) {
  auto& store = platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE);
  store.remove("passed");  // a new player
  ASSERT_TRUE(store.flush());
  const auto firstTable = [this] {
    auto& machine = shell->machine();
    return machine.gamemachine && machine.gamemachine->currentLadder() >= 0;
  };
  const auto tutorialShown = [this] {
    const auto& tutorial = shell->machine().gameview->tutorial;
    return tutorial && !tutorial->completed() && tutorial->parent();
  };

  start();
  ASSERT_TRUE(pumpUntil(firstTable, std::chrono::seconds(30))) << context();
  pumpUntil([&] { return tutorialShown(); }, std::chrono::seconds(5));
  ASSERT_TRUE(tutorialShown()) << "a new player is shown the tutorial";
  auto clip = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
      shell->machine().gameview->tutorial->getChildAt(0));
  ASSERT_TRUE(clip);
  auto skip = clip->getChildByName("btnSkip");
  ASSERT_TRUE(skip);
  clickOn(*skip);
  EXPECT_FALSE(tutorialShown());

  // The program started again: a new client, settings and data model; the stores stay on disk.
  shell.reset();
  framework::sfs::SmartfoxFactory::reset();
  processState.restartProgram();
  framework::sfs::SmartfoxFactory::init(loop);
  start();
  ASSERT_TRUE(pumpUntil(firstTable, std::chrono::seconds(30))) << context();
  const auto until = clock.now() + 1000;
  pumpUntil([&] { return clock.now() >= until; }, std::chrono::seconds(10));
  EXPECT_FALSE(tutorialShown()) << "the tutorial came back";
  EXPECT_EQ(framework::config::ConfigData::me().getValue("username").text(), "tp_0");

  // Input scripts reach the bar by the path the script format's example gives (InputScript.hpp).
  EXPECT_EQ(shell->stage().getChildByPath("machine/gameview/layout/bottomBarUI/btnDeal"),
            platform::assets::child<platform::display::DisplayObject>(*shell->machine().gameview->layout(),
                                                                      "bottomBarUI/btnDeal"));
}

// Hands until the server offers the game (it does on the fourth win), then higher or lower until it ends.
TEST_F(StandaloneMachine, ADoubleOrNothingGameIsPlayedToItsSettlement) {
  using games::videopoker::minigame::MiniGameMachine;
  using games::videopoker::model::constants::VideoPokerStatus;
  signedIn();
  auto& machine = shell->machine();
  const auto& layout = *machine.gameview->layout();
  auto deal = platform::assets::child<platform::display::DisplayObject>(layout, "bottomBarUI/btnDeal");

  playUntilOffered();
  auto game = miniGame();
  ASSERT_TRUE(game) << "no offer in 80 hands";
  const std::int64_t before = storedCredits();
  const int pi = game->data().pi();

  while (!game->completed()) {
    ASSERT_TRUE(pumpUntil([&] { return miniGameChoosing() || game->completed(); }, std::chrono::seconds(30)))
        << "phase " << static_cast<int>(game->view().phase()) << " visible " << game->visible() << " on stage "
        << (game->stage() != nullptr) << " awaiting " << awaitingServer() << " next "
        << game->view().nextDisplay().value() << context();
    if (game->completed()) break;
    auto& panel = game->view();
    if (game->stepsPlayed() >= 1) {
      clickOn(panel.buttonClose());  // one step won: the player takes the doubled prize
      break;
    }
    const bool higher = MiniGameMachine::numberOf(panel.referenceId()) <= 7;
    clickOn(higher ? panel.buttonMayor() : panel.buttonMenor());
    ASSERT_EQ(panel.phase(), games::videopoker::minijuego::view::MiniGameViewController::Phase::Picking);
    // A card in full view: the game may still be sliding in, and the carousel's cards come in from the right.
    std::shared_ptr<platform::display::Sprite> card;
    ASSERT_TRUE(pumpUntil(
        [&] {
          for (const auto& c : panel.faceDownCards()) {
            const auto b = c->getBounds(nullptr);
            const auto& stage = shell->stage();
            const bool inView =
                b.x > 0 && b.x + b.width < stage.stageWidth() && b.y > 0 && b.y + b.height < stage.stageHeight();
            if (b.width > 50 && inView) card = c;
          }
          return card != nullptr;
        },
        std::chrono::seconds(30)));
    const auto b = card->getBounds(nullptr);
    clickOn(*card);
    ASSERT_NE(panel.phase(), games::videopoker::minijuego::view::MiniGameViewController::Phase::Picking)
        << "layout " << panel.tipo() << ": the pick at " << b.x << "," << b.y << " " << b.width << "x" << b.height
        << " was not taken (card " << card->name() << ", enabled " << card->mouseEnabled() << ")";
  }
  const int steps = game->stepsPlayed();
  ASSERT_TRUE(pumpUntil([&] { return !miniGame() && deal->mouseEnabled(); }, std::chrono::seconds(30))) << context();

  const int pf = machine.gamemachine->miniGameResult().pf();
  EXPECT_EQ(steps, game->dat() >= 1 ? 1 : 2) << "one step won and stood on, or the first step lost";
  EXPECT_EQ(pf, steps == 1 ? 2 * pi : 0);
  EXPECT_GT(pi, 0);
  EXPECT_EQ(storedCredits(), before + pf);
  EXPECT_EQ(*shell->shownCredits(), storedCredits());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StandaloneMachine, ALostConnectionShowsAPopUpWhoseButtonReconnects) {
  start();
  auto& machine = shell->machine();
  ASSERT_TRUE(pumpUntil([&] { return machine.gamemachine && machine.gamemachine->currentLadder() >= 0; },
                        std::chrono::seconds(30)))
      << context();
  int signIns = 0;
  bool backInTheRoom = false;
  machine.gameconn->sigLogin.add([&](const auto&) { ++signIns; });
  // The stage's information comes again once the new session is back in the stage's room.
  machine.gameconn->sigRanking.add([&](const auto&) { backInTheRoom = signIns == 1; });

  EXPECT_NE(server->control("close all").find("ok close 1"), std::string::npos);
  ASSERT_TRUE(pumpUntil([&] { return shell->errorPopUp() != nullptr; }, std::chrono::seconds(20))) << context();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().substr(0, 2), "4 ") << errors.back();
  auto popUp = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(shell->errorPopUp()->getChildAt(0));
  ASSERT_TRUE(popUp);
  auto reconnect = popUp->getChildByName("btnReconnect");
  ASSERT_TRUE(reconnect && reconnect->visible());

  clickOn(*reconnect);
  EXPECT_FALSE(shell->errorPopUp()) << "the pop-up goes with the click";
  ASSERT_TRUE(pumpUntil([&] { return backInTheRoom && machine.gameconn->connected(); }, std::chrono::seconds(30)))
      << context();

  // Play goes on: a deal on the new connection.
  clickOn(
      *platform::assets::child<platform::display::DisplayObject>(*machine.gameview->layout(), "bottomBarUI/btnDeal"));
  ASSERT_TRUE(pumpUntil(
      [&] {
        return machine.gamemachine->currentState() == games::videopoker::model::constants::VideoPokerStatus::HOLD;
      },
      std::chrono::seconds(30)))
      << context();
  EXPECT_EQ(*shell->shownCredits(), storedCredits());
}

// A bet press on a finished hand clears the table; a Play press right after it is dealt once, after the
// clear, and that hand then waits for its holds: no draw comes without a press.
TEST_F(StandaloneMachine, BetOrMaxBetThenPlayInQuickSuccessionDealsAHandThatWaitsForItsHolds) {
  using games::videopoker::model::constants::VideoPokerStatus;
  signedIn();
  auto& machine = *shell->machine().gamemachine;
  int deals = 0, draws = 0;
  machine.sigStartGame.add([&] { ++deals; });
  machine.sigEndGame.add([&] { ++draws; });
  clickButton("btnDeal");
  ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::HOLD)) << context();
  clickButton("btnDeal");
  ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::NEW_GAME)) << context();
  pass(500);

  for (const char* bet : {"btnBetMax", "btnBet"}) {
    SCOPED_TRACE(bet);
    const int dealsBefore = deals, drawsBefore = draws;
    clickButton(bet);
    pass(300);
    clickButton("btnDeal");
    ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::HOLD)) << context();
    pass(3000);
    EXPECT_EQ(machine.currentState(), VideoPokerStatus::HOLD) << "the hand waits for its holds";
    EXPECT_EQ(deals, dealsBefore + 1);
    EXPECT_EQ(draws, drawsBefore) << "no draw without a press";
    EXPECT_EQ(shell->machine().gameview->cards.size(), 5u);
    clickButton("btnDeal");
    ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::NEW_GAME)) << context();
    EXPECT_EQ(draws, drawsBefore + 1);
    pass(500);
  }
  EXPECT_EQ(*shell->shownCredits(), storedCredits());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The connection is cut once the server has drawn, before its answer is out: the player reconnects from
// the pop-up, the draw goes again by itself and the server answers it with that hand as it was drawn.
TEST_F(StandaloneMachine, ADrawWhoseAnswerWasLostIsShownAfterTheReconnect) {
  using games::videopoker::model::constants::VideoPokerStatus;
  signedIn();
  auto& main = shell->machine();
  auto& machine = *main.gamemachine;
  clickButton("btnDeal");
  ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::HOLD)) << context();
  const int handId = main.gameconn->gameID();
  const auto held = main.gameview->cards[2];
  shell->stage().pointerMove(cardX(2), kCardY);
  shell->stage().pointerDown(cardX(2), kCardY);
  shell->stage().pointerUp(cardX(2), kCardY);
  pass(200);
  ASSERT_TRUE(held->hold());

  EXPECT_EQ(server->control("cut getSecondHand"), "ok cut getSecondHand");
  clickButton("btnDeal");
  ASSERT_TRUE(pumpUntil([&] { return shell->errorPopUp() != nullptr; }, std::chrono::seconds(20))) << context();
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::HOLD);
  EXPECT_EQ(main.gameview->cards[2], held) << "the held card stays through the failed draw";
  const auto drawnCredits = storedCredits();

  auto popUp = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(shell->errorPopUp()->getChildAt(0));
  ASSERT_TRUE(popUp);
  clickOn(*popUp->getChildByName("btnReconnect"));
  ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::NEW_GAME)) << context();
  pass(500);
  ASSERT_TRUE(machine.secondHand());
  EXPECT_EQ(machine.secondHand()->idPartida(), handId);
  std::string shown;
  for (const auto& card : main.gameview->cards) shown += (shown.empty() ? "" : ",") + std::to_string(card->cardId());
  EXPECT_EQ(shown, storedCards(handId)) << "that hand's result";
  EXPECT_EQ(main.gameview->cards[2], held);
  EXPECT_EQ(storedCredits(), drawnCredits) << "nothing paid twice";
  EXPECT_EQ(*shell->shownCredits(), storedCredits());
  EXPECT_NE(server->log().find("asked for again"), std::string::npos) << server->log();
}

// The connection is cut once the server has settled a double-or-nothing game, before its answer is out:
// the player reconnects from the pop-up, the settlement goes again by itself with the same count, and the
// server answers it as it was settled. The balance shown is the stored one, and the prize is paid once.
TEST_F(StandaloneMachine, ASettlementWhoseAnswerWasLostIsSentAgainAfterTheReconnect) {
  using games::videopoker::model::constants::VideoPokerStatus;
  signedIn();
  auto& main = shell->machine();
  auto& machine = *main.gamemachine;
  playUntilOffered();
  auto game = miniGame();
  ASSERT_TRUE(game) << "no offer in 80 hands";
  const std::int64_t offered = storedCredits();
  ASSERT_TRUE(pumpUntil([&] { return miniGameChoosing(); }, std::chrono::seconds(30))) << context();

  EXPECT_EQ(server->control("cut setMiniJuegoResult"), "ok cut setMiniJuegoResult");
  int settlements = 0;
  machine.sigEndMiniGame.add([&] { ++settlements; });
  clickOn(game->view().buttonClose());  // the player takes the prize as it is
  ASSERT_TRUE(pumpUntil([&] { return shell->errorPopUp() != nullptr; }, std::chrono::seconds(20))) << context();
  EXPECT_EQ(settlements, 0);
  const std::int64_t settled = storedCredits();
  EXPECT_GT(settled, offered) << "the server settled before the connection went";
  EXPECT_NE(*shell->shownCredits(), settled) << "the answer was lost";

  auto popUp = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(shell->errorPopUp()->getChildAt(0));
  ASSERT_TRUE(popUp);
  clickOn(*popUp->getChildByName("btnReconnect"));
  ASSERT_TRUE(pumpUntil([&] { return settlements == 1; }, std::chrono::seconds(30))) << context();
  pass(1000);
  const int pf = machine.miniGameResult().pf();
  EXPECT_EQ(offered + pf, settled);
  EXPECT_EQ(storedCredits(), settled) << "paid once";
  EXPECT_EQ(*shell->shownCredits(), storedCredits());
  EXPECT_EQ(machine.currentState(), VideoPokerStatus::NEW_GAME);
  EXPECT_NE(server->log().find("setMiniJuegoResult answered as before"), std::string::npos) << server->log();

  // Play goes on: the next hand is dealt on the new connection.
  clickButton("btnDeal");
  ASSERT_TRUE(pumpUntilStatus(VideoPokerStatus::HOLD)) << context();
  EXPECT_EQ(*shell->shownCredits(), storedCredits());
}

// The ranking the server keeps from the stage's stored results reaches the pop-up of the bar's ranking
// button: the leaders in their order, the player at his own place after them, invitations after that.
TEST_F(StandaloneMachine, TheRankingButtonShowsTheStageRankingTheServerKeeps) {
  auto& db = *(store = std::make_unique<server::storage::Database>(
                   server::storage::Database::open(server->dataDir() / "server.sqlite3").value()));
  for (const auto& [name, spent] : {std::pair{"Alejandra", 5400}, std::pair{"Bruno", 2100}}) {
    ASSERT_TRUE(db.exec(std::string("INSERT INTO users (kind, nombre, idIdioma, fechaAlta, ultimoAcceso, lastBonusAt, "
                                    "fichas, gemas, puntosExperiencia, currentStage, tutorial, tutorialDobleNada, "
                                    "freeBonusGames, sonido) VALUES ('guest', '") +
                        name + "', 'es', 0, 0, 0, 100, 0, 0, 1, 0, 0, 0, 1)"));
    ASSERT_TRUE(db.exec("INSERT INTO user_stages VALUES (last_insert_rowid(), 1, 0, 0, 0, 0, " + std::to_string(spent) +
                        ", 0, 0, 0)"));
  }
  start();
  auto& machine = shell->machine();
  ASSERT_TRUE(pumpUntil([&] { return machine.gameview && machine.gameview->rankingList; }, std::chrono::seconds(30)))
      << context();

  clickOn(*platform::assets::child<platform::display::DisplayObject>(*machine.gameview->layout(),
                                                                     "bottomBarUI/btnRanking"));
  const auto until = clock.now() + 1000;
  pumpUntil([&] { return clock.now() >= until; }, std::chrono::seconds(20));
  const auto pop = std::dynamic_pointer_cast<games::videopoker::view::ranking::VideoPokerSocialRankingPop>(
      machine.gameview->ranking);
  ASSERT_TRUE(pop);
  const auto text = [&](std::size_t slot, const char* field) {
    return platform::assets::child<platform::display::TextField>(*pop->items().at(slot)->view(), field)->text();
  };
  EXPECT_EQ(text(0, "txtName"), "Alejandra");
  EXPECT_EQ(text(0, "txtEarnings"), "5400XP");
  EXPECT_EQ(text(1, "txtName"), "Bruno");
  EXPECT_EQ(text(1, "txtDifference"), "-3300");
  EXPECT_EQ(text(2, "icoPosition/label"), "3") << "the player, who has bet nothing yet";
  EXPECT_EQ(text(2, "txtEarnings"), "0XP");
  for (std::size_t slot = 3; slot < pop->items().size(); ++slot) EXPECT_TRUE(pop->items()[slot]->invite()) << slot;

  clickOn(*pop->closeButton());
  EXPECT_FALSE(machine.gameview->ranking);
}

}  // namespace

namespace {

// Mended: a new player's name came in the server's first language ("Invitado ...") in an English run, as
// the login carries no language; and the busy indicator, shown from the start, kept playing under the
// machine after it was ready and through the stage information asked for every 25 s.
TEST_F(StandaloneMachine, ThePlayerIsNamedInTheRunsLanguageAndNothingStaysBusy) {
  auto& store = platform::store::LocalStore::getLocal(MainVideoPoker::STANDALONE_STORE);
  store.remove("passed");  // a new player, shown the tutorial
  ASSERT_TRUE(store.flush());
  for (const char* start : {"first start", "next start"}) {
    SCOPED_TRACE(start);
    if (shell) {
      shell.reset();
      framework::sfs::SmartfoxFactory::reset();
      processState.restartProgram();
      framework::sfs::SmartfoxFactory::init(loop);
    }
    this->start();
    auto& machine = shell->machine();
    ASSERT_TRUE(pumpUntil([&] { return machine.gamemachine && machine.gamemachine->currentLadder() >= 0; },
                          std::chrono::seconds(30)))
        << context();
    pass(1000);
    auto& layout = *machine.gameview->layout();
    const auto loading = platform::assets::child<platform::display::MovieClip>(layout, "infoUI/loading");
    const auto name = platform::assets::child<platform::display::TextField>(layout, "infoUI/txtUserName");
    EXPECT_EQ(name->text().rfind("Guest ", 0), 0u) << name->text();
    EXPECT_FALSE(loading->visible() && loading->isPlaying()) << "busy once the machine is ready";
    pass(26000);  // the stage information asked for again
    EXPECT_FALSE(loading->visible() && loading->isPlaying()) << "busy after the refresh";
  }
}

}  // namespace
