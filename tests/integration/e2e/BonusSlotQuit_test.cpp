// Quitting the application while a bonus spin waits for the server's answer: the whole application
// headless against a real videopoker-server. The bonus window lets go of its wait through the controller
// as it closes, so the screens must close while the controller still stands.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/crypto/QuentaCrypt.hpp"
#include "games/videopokercontainer/bonus/VideoPokerNorvelBonus.hpp"
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "integration/e2e/DailyBonusSteps.hpp"
#include "support/ServerProcess.hpp"
#include "support/WholeApplicationTest.hpp"

namespace {

using games::videopokercontainer::bonus::VideoPokerNorvelBonus;
using games::videopokercontainer::bonus::slot::VideoPokerBonusSlotController;
using State = games::videopokercontainer::bonus::slot::constats::VideoPokerBonusSlotState;

class BonusSlotQuit : public testsupport::WholeApplicationTest {
 protected:
  BonusSlotQuit() : WholeApplicationTest("bonus-quit") {}

  void SetUp() override {
    WholeApplicationTest::SetUp();
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server.cipherKey()).ok());
  }

  testsupport::ServerProcess server{"xml"};
};

TEST_F(BonusSlotQuit, QuittingWhileASpinWaitsForItsAnswerClosesTheWindowFirst) {
  processState.restartProgram();
  shells::ContainerShell::Options options;
  options.webHost = server.webHost();
  options.parameters = {{"lang", "en"}, {"platform", "ipad"}};
  launch(std::move(options), server.port());
  ASSERT_TRUE(pumpUntil([&] { return hud() && hud()->topBar(); })) << context();
  ASSERT_TRUE(e2etest::collectDailyBonus(
      shell->stage(), [this] { return hud(); }, [this](const auto& done) { return pumpUntil(done); }))
      << context();
  pumpFor(1500);

  hud()->onAction("bonus-game", std::any());
  pumpFor(500);
  std::weak_ptr<VideoPokerNorvelBonus> bonusWindow;
  {
    const auto& queue = hud()->alertLayer()->queue();
    ASSERT_FALSE(queue.empty());
    const auto window = std::dynamic_pointer_cast<VideoPokerNorvelBonus>(queue.front()->alertView());
    ASSERT_TRUE(window);
    const auto slot = std::dynamic_pointer_cast<VideoPokerBonusSlotController>(window->game());
    ASSERT_TRUE(slot);
    slot->doSpin();
    ASSERT_EQ(slot->currentState(), State::SPINNING) << "the play is out, its answer not yet read";
    bonusWindow = window;
  }
  shell.reset();  // the player quits before the loop reads the answer
  EXPECT_TRUE(bonusWindow.expired());
}

}  // namespace
