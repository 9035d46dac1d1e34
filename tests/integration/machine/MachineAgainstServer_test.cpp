// A thousand complete hands, double-or-nothing games included, played through the machine and its
// proxy against a real videopoker-server on loopback; every balance the client sees must be the one
// the server stored, and no credit may appear or vanish.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/controller/VideoPokerMachine.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "server/storage/Database.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"

namespace {

using games::videopoker::controller::VideoPokerMachine;
using games::videopoker::model::constants::VideoPokerStatus;
using games::videopoker::serverconn::VideoPokerProxy;

// Also the exact number of rows expected in vp_hands at the end, so the account must start without
// any hands.
constexpr int kHands = 1000;

// Joins one machine and its proxy to a server process of their own. The signal handlers only
// record: they note the user, count answers and failures and collect error texts, and the test
// reads these between turns of the loop.
class MachineAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server starts first because the cipher key and the port in the connection file are taken
    // from it.
    server = std::make_unique<testsupport::ServerProcess>("xml");
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
    dataDir = std::filesystem::temp_directory_path() / ("vp-machine-it-" + std::to_string(::getpid()));
    platform::store::DataFolder::setPath(dataDir);
    platform::runtime::Trace::setSink([](std::string_view) {});
    framework::language::LangParser::me().setCurrentLanguage("en");
    framework::sfs::SmartfoxFactory::init(loop);

    auto& settings = framework::config::ConfigData::me();
    settings.setValue("username", "tp_0");
    loader.answer("/machine/config.xml", "<SmartFoxClient><ip>127.0.0.1</ip><port>" + std::to_string(server->port()) +
                                             "</port><zone>videoPokerNorvelLobby</zone><room>VIDEO_POKER_1</room>"
                                             "</SmartFoxClient>");
    proxy = std::make_unique<VideoPokerProxy>(true, loop.scheduler());
    machine = std::make_unique<VideoPokerMachine>();
    machine->init(*proxy);
    proxy->sigLogin.add([this](const auto& user) {
      userId = user->id();
      startCredits = user->userState().fichas();
    });
    proxy->sigError.add([this](int code, const std::string&, const std::string& text) {
      errors.push_back(std::to_string(code) + " " + text);
    });
    proxy->sigCompleted.add([this] { ready = true; });
    // Three kinds of answer share one counter, as the test has only one request out at a time;
    // nextAnswer() need not know which kind it waits for.
    machine->sigStartGame.add([this] { ++answered; });
    machine->sigEndGame.add([this] { ++answered; });
    machine->sigEndMiniGame.add([this] { ++answered; });
    machine->sigHandFailed.add([this] { ++failed; });
  }

  void TearDown() override {
    // The machine was initialised with a reference to the proxy, so it is destroyed first.
    machine.reset();
    proxy.reset();
    processState.resetAll();  // the client goes before the server it talks to
    std::filesystem::remove_all(dataDir);
  }

  /** Runs the loop until the machine has one more answer (or a failure). */
  bool nextAnswer() {
    // Call this right after the request, without turning the loop in between, or the answer is
    // already in the count. A failure also ends the wait at once, and since failed is never
    // cleared, every later call returns false too.
    const int before = answered + failed;
    return loop.runUntil([&] { return answered + failed > before; }, std::chrono::seconds(10)) && failed == 0;
  }

  std::int64_t storedCredits() {
    // Opened on first use and then kept; the closing query of the test uses this same connection
    // and relies on an earlier call here.
    if (!store)
      store = std::make_unique<server::storage::Database>(
          server::storage::Database::open(server->dataDir() / "server.sqlite3").value());
    auto query = store->prepare("SELECT fichas FROM users WHERE id = ?");
    EXPECT_TRUE(query);
    query->bind(1, static_cast<std::int64_t>(userId));
    EXPECT_TRUE(*query->step());
    return query->columnInt(0);
  }

  /** Keeps pairs and high cards, as a cautious player would. */
  std::vector<int> discards(const std::vector<int>& cards) {
    std::map<int, int> ranks;
    for (int c : cards) ++ranks[c % 13];
    std::vector<int> out;
    for (int c : cards) {
      const int rank = c % 13;
      // Ranks 0 and 10 to 12 count as high. Of the cards 3, 16, 20, 0 and 12, the first two share
      // rank 3 and the last two are high, so only 20 is thrown away.
      if (ranks[rank] < 2 && rank != 0 && rank < 10) out.push_back(c);
    }
    return out;
  }

  /** A count the player could report: stand after some won steps, or lose the step after the last. */
  int stepsPlayed(int clase, int dat) {
    // With dat 3 the pick is 0 to 4: 0 to 3 are returned as they are and 4 becomes 5, which is
    // above dat and so loses. Class 2 has at most one step to win: it gives 0 or 1, or 2 for a
    // loss when dat is 0.
    std::uniform_int_distribution<int> pick(0, dat + 1);
    if (clase == 2) return pick(random) == 0 ? 0 : (dat >= 1 ? 1 : 2);
    const int s = pick(random);
    return s == dat + 1 ? dat + 2 : s;
  }

  // Members are destroyed in reverse order, so the server, declared first, outlives the loop and
  // the client objects.
  std::unique_ptr<testsupport::ServerProcess> server;
  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  std::unique_ptr<VideoPokerProxy> proxy;
  std::unique_ptr<VideoPokerMachine> machine;
  std::unique_ptr<server::storage::Database> store;
  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  // The fixed seed repeats the bets and step counts drawn here; it has no say in the cards the
  // server deals.
  std::mt19937 random{20260101};
  int userId = 0;
  int startCredits = 0;
  bool ready = false;
  int answered = 0;
  int failed = 0;
};

TEST_F(MachineAgainstServer, ThousandHandsKeepEveryCredit) {
  proxy->setLocalPath("/machine/videopoker");
  proxy->connect(loader);
  // The answer can only be delivered once the proxy has asked for its connection file, so the loop
  // turns until that request is pending.
  loop.runUntil([&] { return loader.pending() > 0; }, std::chrono::seconds(1));
  loader.finishAll();
  ASSERT_TRUE(loop.runUntil([&] { return ready; }, std::chrono::seconds(20))) << server->log();
  machine->updateValues();
  ASSERT_GT(userId, 0);
  ASSERT_EQ(storedCredits(), startCredits);

  std::int64_t bets = 0, prizes = 0, seen = startCredits;
  int miniGames = 0;
  std::uniform_int_distribution<int> position(0, 4);
  for (int hand = 0; hand < kHands; ++hand) {
    SCOPED_TRACE("hand " + std::to_string(hand));
    // With fewer than five credits left the lowest ladder position is taken; otherwise any of the
    // five is drawn.
    const int wanted = seen >= 5 ? position(random) : 0;
    while (machine->currentLadder() != wanted) machine->placeBet();
    ASSERT_TRUE(machine->startGame()) << "credits " << seen;
    ASSERT_TRUE(nextAnswer()) << errors.back() << server->log();
    const auto& first = machine->firstHand();
    bets += first.ammount();
    // The first answer already shows the bet taken off: 1000 credits and a bet of 3 must give 997.
    EXPECT_EQ(first.credits(), seen - first.ammount());
    seen = machine->userState().fichas();
    ASSERT_EQ(seen, storedCredits());

    machine->startGame();  // the deal is on the table
    machine->setDiscarded(discards(first.cards()));
    // The same call now asks for the second hand, so the discards have to be set before it.
    ASSERT_TRUE(machine->startGame());
    ASSERT_TRUE(nextAnswer()) << server->log();
    ASSERT_EQ(machine->currentState(), VideoPokerStatus::END);
    const auto& second = *machine->secondHand();
    const bool offered = second.minijuego() && second.minijuego()->miniJuegoData();
    const int clase = offered ? second.minijuego()->miniJuegoData()->clase() : 0;
    const int dat = offered ? second.minijuego()->miniJuegoData()->count() : 0;
    // These are copies, taken before finishGame() and restart(), because the mini game below still
    // needs them.
    const int pi = offered ? second.minijuego()->miniJuegoData()->pi() : 0;
    const int won = machine->winPrize() ? machine->winPrize()->credits : 0;
    EXPECT_EQ(machine->userState().fichas(), seen + (offered ? 0 : won)) << "a prize on offer waits for the game";
    seen = machine->userState().fichas();
    ASSERT_EQ(seen, storedCredits());
    machine->finishGame();
    machine->restart();

    if (offered) {
      ++miniGames;
      EXPECT_EQ(pi, won);
      const int steps = stepsPlayed(clase, dat);
      machine->endMiniGame(steps);
      ASSERT_TRUE(nextAnswer()) << "class " << clase << " dat " << dat << " steps " << steps;
      const int pf = machine->miniGameResult().pf();
      // Each won step doubles the prize: 10 credits after 3 steps give 10 << 3 = 80. A count above
      // dat is a lost game and pays nothing.
      EXPECT_EQ(pf, steps <= dat ? won << steps : 0);
      prizes += pf;
      EXPECT_EQ(machine->userState().fichas(), seen + pf);
      seen = machine->userState().fichas();
      ASSERT_EQ(seen, storedCredits());
    } else {
      // Each hand adds to prizes once, either here or as pf above; adding won for an offered game
      // as well would break the final sum.
      prizes += won;
    }
    machine->newGame();
  }
  // For example, a start of 10000 with 900 won and 1000 bet must end at 9900.
  EXPECT_EQ(startCredits + prizes - bets, seen);
  EXPECT_EQ(storedCredits(), seen);
  // Without this floor the test could pass with the mini game branch hardly ever run.
  EXPECT_GT(miniGames, 20) << "the hands should have offered the double-or-nothing game often";
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The server's own records of the hands agree with what the client counted.
  auto totals = store->prepare(
      "SELECT COUNT(*), SUM(bet), SUM(CASE WHEN state = 3 THEN finalPrize ELSE prize END) FROM vp_hands WHERE userId = "
      "?");
  // A hand in state 3 counts its final prize and any other its plain prize, which mirrors how the
  // loop added pf or won.
  ASSERT_TRUE(totals);
  totals->bind(1, static_cast<std::int64_t>(userId));
  ASSERT_TRUE(*totals->step());
  EXPECT_EQ(totals->columnInt(0), kHands);
  EXPECT_EQ(totals->columnInt(1), bets);
  EXPECT_EQ(totals->columnInt(2), prizes);
}

}  // namespace
