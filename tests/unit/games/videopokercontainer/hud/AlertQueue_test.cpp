// The HUD's alert queue and its alert commands on the virtual clock: order, blockers over the backdrop
// and passing toasts, the earned-star rule, abort and end, the notifications waiting in the model, and
// the rate-the-app poll.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "fakes/platform/random/ScriptedRandom.hpp"
#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/commands/ShowNativePoll.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/browser/RecordingBrowser.hpp"
#include "platform/native/ScriptedNativeAlert.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::model::VideoPokerAlertData;
using games::videopokercontainer::view::commands::ShowAlertCommand;
using games::videopokercontainer::view::commands::ShowNativePoll;
using games::videopokercontainer::view::hud::HudAlertLayerController;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

class AlertQueueTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    signIn(userState(1000, 5, 0, 1), json::array({stageJson(1, 1), stageJson(2, 7)}));
    loader.answer("assets/machines/stage1.jpg", "not a picture");
  }

  std::shared_ptr<HudState> showHud() {
    HudState::Services services{*controller, *library, loop, tweener, loader};
    services.nativeAlert = &nativeAlert;
    services.random = &random;
    services.browser = &browser;
    services.storePages = {{"android", "https://play.test/details?id=vp"}, {"ios", "https://apps.test/vp"}};
    auto hud = std::make_shared<HudState>(services);
    stage->addChild(hud);
    run(1000);
    return hud;
  }

  HudAlertLayerController& layer(HudState& hud) { return *hud.alertLayer(); }
  std::vector<std::string> queuedTypes(HudState& hud) {
    std::vector<std::string> types;
    for (const auto& command : layer(hud).queue()) types.push_back(command->alertType());
    return types;
  }
  static std::any text(const char* value) { return std::any(std::string(value)); }
  static std::any lockedAlert() { return std::any(VideoPokerAlertData("locked", "Locked", "Reach level 7")); }

  platform::native::ScriptedNativeAlert nativeAlert{loop};
  testfakes::ScriptedRandom random;
  platform::browser::RecordingBrowser browser;
};

TEST_F(AlertQueueTest, AlertsRaisedWhileIdleShowOneAfterAnotherInTheirOrder) {
  auto hud = showHud();
  auto& queue = layer(*hud);
  hud->notify("generic", text("first"));
  hud->notify("xp-level", text("6"));
  hud->notify("generic", text("third"));
  ASSERT_EQ(queuedTypes(*hud), (std::vector<std::string>{"generic", "xp-level", "generic"}));
  const auto second = queue.queue()[1];
  EXPECT_TRUE(queue.queue()[0]->executed());
  EXPECT_FALSE(second->executed());
  run(2499);
  EXPECT_FALSE(second->executed());
  run(1);
  EXPECT_TRUE(second->executed());
  run(2 * 2500);
  EXPECT_TRUE(queue.queue().empty());
  EXPECT_FALSE(queue.running());
}

// A toast is a picture of its view that rises from the centre to a quarter of the height while fading
// in (1 s), stays (1 s), then fades and grows on Android (0.5 s); it takes no clicks.
TEST_F(AlertQueueTest, AToastRisesWaitsAndFadesIn2500Milliseconds) {
  auto hud = showHud();
  const int childrenBefore = hud->numChildren();
  hud->notify("generic", text("Reach level 7 to play"));
  auto command = layer(*hud).queue().front();
  auto copy = command->alertView();
  ASSERT_TRUE(copy);
  EXPECT_EQ(hud->getChildAt(hud->numChildren() - 1), copy);
  EXPECT_FALSE(copy->mouseEnabled());
  EXPECT_DOUBLE_EQ(copy->alpha(), 0);
  EXPECT_DOUBLE_EQ(copy->y(), 320);
  run(1000);
  EXPECT_DOUBLE_EQ(copy->alpha(), 1);
  EXPECT_DOUBLE_EQ(copy->y(), 160);
  EXPECT_DOUBLE_EQ(copy->x(), 480);
  run(1000);
  EXPECT_DOUBLE_EQ(copy->alpha(), 1);
  run(500);
  EXPECT_TRUE(command->ended());
  EXPECT_DOUBLE_EQ(copy->scaleX(), 2);
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(hud->numChildren(), childrenBefore);
}

TEST_F(AlertQueueTest, ToastEndScaleDependsOnThePlatform) {
  const std::vector<std::pair<const char*, double>> cases{
      {"web", 3}, {"ipad", 0}, {"ios", 0}, {"android", 2}, {"desktop", 2}};
  for (const auto& [platform, scale] : cases) EXPECT_EQ(ShowAlertCommand::toastEndScale(platform), scale) << platform;
}

// A blocker slides from the top to the middle over the half-dark backdrop and stays until closed; the
// next alert shows only then.
TEST_F(AlertQueueTest, ABlockerStaysOverItsBackdropUntilItsWindowCloses) {
  auto hud = showHud();
  const int childrenBefore = hud->numChildren();
  hud->notify("xp-required", lockedAlert());
  hud->notify("generic", text("next"));
  auto& queue = layer(*hud);
  auto window = std::dynamic_pointer_cast<VideoPokerAlertWindow>(queue.queue().front()->alertView());
  ASSERT_TRUE(window);
  EXPECT_EQ(hud->numChildren(), childrenBefore + 2);  // the backdrop, then the window above it
  EXPECT_EQ(hud->getChildAt(hud->numChildren() - 1), window);
  EXPECT_DOUBLE_EQ(window->y(), 0);
  run(800);
  EXPECT_DOUBLE_EQ(window->y(), 320);
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
  run(60000);
  EXPECT_EQ(queue.queue().size(), 2u);
  EXPECT_FALSE(queue.queue()[1]->executed());
  window->hide(VideoPokerAlertWindow::RESULT_CLOSE);
  run(VideoPokerAlertWindow::HIDE_SECONDS * 1000);
  EXPECT_EQ(window->parent(), nullptr);
  ASSERT_EQ(queuedTypes(*hud), (std::vector<std::string>{"generic"}));
  EXPECT_TRUE(queue.queue()[0]->executed());
  EXPECT_EQ(hud->numChildren(), childrenBefore + 1);  // the backdrop is gone; the toast shows
}

TEST_F(AlertQueueTest, TravelToStageAndTypesWithoutAViewNeverHoldTheQueue) {
  auto hud = showHud();
  auto& queue = layer(*hud);
  hud->notify("travel-to-stage", text("4"));
  EXPECT_TRUE(queue.queue().empty());
  EXPECT_FALSE(queue.running());
  hud->notify("general-ranking", std::any());  // no view: ends at once, the next follows
  hud->notify("generic", text("shown"));
  ASSERT_EQ(queuedTypes(*hud), (std::vector<std::string>{"generic"}));
  EXPECT_TRUE(queue.queue()[0]->executed());
  hud->notify("travel-to-stage", text("5"));
  EXPECT_EQ(queuedTypes(*hud), (std::vector<std::string>{"generic"}));
  EXPECT_TRUE(queue.running());
}

// The earned-star alert keeps only the best one waiting: a better one takes the place of the one
// waiting, an equal or lower one is dropped, a value that is no number counts as 0.
TEST_F(AlertQueueTest, AnEarnedStarWaitsOnlyAsTheBestOne) {
  struct Case {
    std::vector<std::any> values;
    std::vector<int> waiting;
  };
  const std::vector<Case> cases{
      {{std::any(1), std::any(2)}, {2}},  {{std::any(2), std::any(1)}, {2}}, {{std::any(2), std::any(2)}, {2}},
      {{text("many"), std::any(1)}, {1}}, {{text("3"), std::any(2)}, {3}},
  };
  for (const auto& c : cases) {
    auto hud = showHud();
    hud->notify("xp-required", lockedAlert());  // shown while the stars arrive
    for (const auto& value : c.values) hud->notify("unlocked-achievement", value);
    std::vector<int> waiting;
    for (std::size_t i = 1; i < layer(*hud).queue().size(); ++i) {
      const auto& data = layer(*hud).queue()[i]->alertData();
      waiting.push_back(std::any_cast<int>(&data) ? std::any_cast<int>(data)
                                                  : std::stoi(std::any_cast<std::string>(data)));
    }
    EXPECT_EQ(waiting, c.waiting);
    hud->close();
    stage->removeChild(hud.get());
  }
}

// Mended: a better star that arrives while a star is shown follows it instead of replacing it unseen.
TEST_F(AlertQueueTest, ABetterStarWhileAStarIsShownIsShownAfterIt) {
  auto hud = showHud();
  auto& queue = layer(*hud);
  hud->notify("unlocked-achievement", std::any(1));
  auto shown = queue.queue().front();
  hud->notify("unlocked-achievement", std::any(2));
  hud->notify("unlocked-achievement", std::any(1));  // no better than the one waiting: dropped
  ASSERT_EQ(queue.queue().size(), 2u);
  EXPECT_EQ(queue.queue().front(), shown);
  run(2500);
  ASSERT_EQ(queue.queue().size(), 1u);
  EXPECT_TRUE(queue.queue().front()->executed());
  EXPECT_EQ(std::any_cast<int>(queue.queue().front()->alertData()), 2);
}

// An abort drops every alert waiting; the shown one still closes. Mended: its end then removes itself,
// not the alert a later notify has put at the head meanwhile.
TEST_F(AlertQueueTest, AnAbortEmptiesTheQueueAndTheAbortingAlertsEndRemovesOnlyItself) {
  auto hud = showHud();
  auto& queue = layer(*hud);
  hud->notify("xp-required", lockedAlert());
  hud->notify("generic", text("never shown"));
  auto aborting = queue.queue().front();
  auto window = std::dynamic_pointer_cast<VideoPokerAlertWindow>(aborting->alertView());
  aborting->abortQueue();
  EXPECT_TRUE(queue.queue().empty());
  EXPECT_FALSE(queue.running());
  hud->notify("generic", text("after the abort"));
  auto later = queue.queue().front();
  EXPECT_TRUE(later->executed());
  window->hide(VideoPokerAlertWindow::RESULT_CLOSE);
  run(400);
  EXPECT_TRUE(aborting->ended());
  ASSERT_EQ(queue.queue().size(), 1u);
  EXPECT_EQ(queue.queue().front(), later);
  run(2500);
  EXPECT_TRUE(queue.queue().empty());
  EXPECT_FALSE(queue.running());
}

TEST_F(AlertQueueTest, AWindowsPurchaseReachesTheHudsBuying) {
  auto hud = showHud();
  hud->notify("xp-required", lockedAlert());
  layer(*hud).queue().front()->relayBuy(7);
  layer(*hud).queue().front()->relayBuy(-1);
  EXPECT_EQ(controller->bought, (std::vector<int>{7}));
  EXPECT_EQ(controller->logins, (std::vector<std::string>{"login-with-facebook"}));
}

// Notifications that arrived before the HUD are shown first, oldest first, and leave the model's
// list. Mended: one shown live is taken out of the list too, so a later HUD does not show it again;
// and those still waiting when the HUD is replaced (a re-login) are not lost: the next HUD shows them,
// in their order, while the one already shown and the HUD's other alerts go with the old HUD.
TEST_F(AlertQueueTest, ANotificationIsShownOnceAcrossHudsAndThoseWaitingOutliveTheirHud) {
  auto& pending = VideoPokerNorvelDataModel::me().pendingNotifications();
  pending.push(json{{"imageURL", "a.png"}, {"type", "shop"}});
  pending.push(json{{"imageURL", "b.png"}, {"type", "rank"}});
  const auto urls = [](HudAlertLayerController& layer) {
    std::vector<std::string> found;
    for (const auto& command : layer.queue())
      if (command->alertType() == "server-notification")
        found.push_back(std::any_cast<json>(command->alertData())["imageURL"].get<std::string>());
    return found;
  };
  auto first = showHud();
  EXPECT_EQ(pending.length(), 0);
  EXPECT_EQ(urls(layer(*first)), (std::vector<std::string>{"a.png", "b.png"}));
  const json live{{"imageURL", "c.png"}, {"type", "shop"}};
  pending.push(live);
  proxy->sigNotification.dispatch(live);
  EXPECT_EQ(pending.length(), 0);
  layer(*first).notify("xp-level", text("6"));
  ASSERT_TRUE(layer(*first).queue().front()->executed());  // a.png is on screen
  first->close();
  EXPECT_EQ(pending.length(), 2);
  layer(*first).notify("generic", text("too late"));
  EXPECT_TRUE(layer(*first).queue().empty()) << "a closed HUD's layer takes no more alerts";
  stage->removeChild(first.get());
  auto second = showHud();
  EXPECT_EQ(urls(layer(*second)), (std::vector<std::string>{"b.png", "c.png"}));
  EXPECT_TRUE(layer(*second).queue().front()->executed());
  EXPECT_EQ(pending.length(), 0);
}

// The poll asks only by chance and only until answered; "OK" opens the platform's store page, and
// either answer is stored.
TEST_F(AlertQueueTest, TheRatingPollAsksByChanceUntilAnswered) {
  auto hud = showHud();
  games::videopokercontainer::view::commands::AlertServices services{
      *library,     loop,    tweener,
      loader,       {},      &browser,
      &nativeAlert, &random, {{"android", "https://play.test/details?id=vp"}, {"ios", "https://apps.test/vp"}}};
  random.push({30});
  ShowNativePoll(services).execute();  // 30 is not below 25
  EXPECT_TRUE(nativeAlert.open().empty());
  random.push({24});
  ShowNativePoll(services).execute();
  ASSERT_EQ(nativeAlert.open().size(), 1u);
  const auto asked = nativeAlert.open()[0];
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(asked.text.find("$1"), std::string::npos);
  EXPECT_NE(asked.text.find("Google Play"), std::string::npos) << asked.text;
  ASSERT_TRUE(nativeAlert.answer("OK").ok());
  run();
  EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://play.test/details?id=vp"}));
  EXPECT_EQ(VideoPokerNorvelDataModel::me().getFromSO("voted"), json(true));
  random.push({0});
  ShowNativePoll(services, 100).execute();
  EXPECT_TRUE(nativeAlert.open().empty());
}

TEST_F(AlertQueueTest, TheRatingPollStoresACancelAndNamesTheStoreOfThePlatform) {
  framework::config::ConfigData::me().setValue("platform", "ios");
  games::videopokercontainer::view::commands::AlertServices services{
      *library, loop, tweener, loader, {}, &browser, &nativeAlert, &random, {{"ios", "https://apps.test/vp"}}};
  ShowNativePoll(services, 0).execute();
  EXPECT_TRUE(nativeAlert.open().empty());
  ShowNativePoll(services, 100).execute();
  ASSERT_EQ(nativeAlert.open().size(), 1u);
  EXPECT_NE(nativeAlert.open()[0].text.find("App Store"), std::string::npos);
  ASSERT_TRUE(nativeAlert.answer("Cancel").ok());
  run();
  EXPECT_TRUE(browser.opened().empty());
  EXPECT_EQ(VideoPokerNorvelDataModel::me().getFromSO("voted"), json(true));
  EXPECT_EQ(ShowNativePoll::storeName("web"), "");
}

}  // namespace
}  // namespace hudtest
