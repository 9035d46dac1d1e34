// The container's alert window: its buttons and icon per alert type, its answer and the order of its
// signals, on the virtual clock with the real asset library.

#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopokercontainer::model::VideoPokerAlertData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::windows::AbstractWindow;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;
using platform::assets::child;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

// The stage and the tweener share one event loop on one virtual clock, so a window grows or
// shrinks only when a test advances that clock.
class AlertWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { stage->removeChildren(); }

  // The 500 ms carry the window past its growing tween, which is complete at 400 ms, so the caller
  // gets it at full size and ready to be clicked.
  std::shared_ptr<VideoPokerAlertWindow> shown(const std::string& type) {
    auto window = std::make_shared<VideoPokerAlertWindow>(*library, tweener);
    window->show(VideoPokerAlertData(type, "Title <b>", "Text & more"));
    stage->addChild(window);
    clock.advance(500);
    return window;
  }
  // The parts hang below the window's view, not the window itself, so the lookup starts there.
  std::shared_ptr<Sprite> part(const std::shared_ptr<VideoPokerAlertWindow>& window, const char* name) {
    return child<Sprite>(std::dynamic_pointer_cast<Sprite>(window->view()), name);
  }
  // Aims at the middle of the button's bounds, used as stage coordinates: x 100 and width 40 give
  // 120. The window must have grown first, because at scale 0 its buttons have no area to hit.
  void click(const std::shared_ptr<Sprite>& button) {
    const auto b = button->getBounds(nullptr);
    stage->pointerMove(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  platform::tween::Tweener tweener{loop};
  // An ASSERT macro returns without a value and so cannot stand in this lambda, which must give a
  // library. ADD_FAILURE records the error instead, and the pointer stays null.
  std::shared_ptr<platform::assets::AssetLibrary> library = [] {
    auto loaded = platform::assets::AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }();
};

TEST_F(AlertWindowTest, EachTypeShowsItsButtonsAndIcon) {
  // The table holds the accept text alone. This is what makes the other label of the yes-no window
  // a missing key, and so an empty string in the case table.
  ASSERT_TRUE(framework::language::LangParser::me().withLang("en").readTable(
      R"(<xliff><file><body><trans-unit resname="IDS_ACEPTAR"><source>Accept</source></trans-unit>
         </body></file></xliff>)"));
  struct Case {
    const char* type;
    bool yes, no;
    int icon;
    const char* yesLabel;
    const char* noLabel;
  };
  // "as drawn": both buttons shown, the notice icon, the drawn labels "OK" and "Cancel".
  for (const Case& c : std::vector<Case>{{"critical", false, false, 1, "OK", "Cancel"},
                                         {"yes-no", true, true, 1, "Accept", ""},  // a missing key: an empty label
                                         {"success", true, false, 2, "OK", "Cancel"},
                                         {"locked", true, false, 3, "OK", "Cancel"},
                                         {"error", true, false, 1, "OK", "Cancel"},
                                         {"something-else", true, true, 1, "OK", "Cancel"}}) {
    // Names the alert type in each failure message, since all cases share the same expectations
    // below.
    SCOPED_TRACE(c.type);
    auto window = shown(c.type);
    EXPECT_EQ(window->type(), c.type);
    EXPECT_EQ(part(window, "btnYes")->visible(), c.yes);
    EXPECT_EQ(part(window, "btnNo")->visible(), c.no);
    EXPECT_TRUE(part(window, "btnClose")->visible());
    EXPECT_EQ(child<MovieClip>(std::dynamic_pointer_cast<Sprite>(window->view()), "mc_ico")->currentFrame(), c.icon);
    EXPECT_EQ(child<TextField>(part(window, "btnYes"), "label")->text(), c.yesLabel);
    EXPECT_EQ(child<TextField>(part(window, "btnNo"), "label")->text(), c.noLabel);
    // Title and text verbatim.
    EXPECT_EQ(child<TextField>(std::dynamic_pointer_cast<Sprite>(window->view()), "txt_title")->text(), "Title <b>");
    EXPECT_EQ(child<TextField>(std::dynamic_pointer_cast<Sprite>(window->view()), "txt_content")->text(),
              "Text & more");
    // Takes this case's window off, so that the next one is shown on an empty stage.
    stage->removeChild(window.get());
  }
}

TEST_F(AlertWindowTest, ItGrowsAtTheMiddleOfTheDesignSizeAndShrinksAwayBeforeItAnswers) {
  // The design size differs from the 960 by 640 stage on purpose: its middle is 512, 384, while
  // the stage's would be 480, 320. The expected position therefore shows which of the two sizes
  // counts.
  VideoPokerNorvelDataModel::me().setOriginalSize(platform::display::Rectangle{0, 0, 1024, 768});
  auto window = std::make_shared<VideoPokerAlertWindow>(*library, tweener);
  window->show(VideoPokerAlertData("error", "t", "c"));
  // Showing the window sets it to scale 0 before it has a parent, so it does not flash at full
  // size once added.
  EXPECT_EQ(window->scaleX(), 0);
  stage->addChild(window);
  EXPECT_EQ(window->x(), 512);
  EXPECT_EQ(window->y(), 384);
  // Exactly the length of the growing tween: the scale must be 1 now, and the window is cached as
  // a bitmap.
  clock.advance(400);
  EXPECT_EQ(window->scaleX(), 1);
  EXPECT_TRUE(window->cacheAsBitmap());
  // A later parent does not move it.
  window->setPosition(10, 10);
  // Adding it a second time must not centre it again, or the position set by hand would jump back
  // to 512, 384.
  stage->addChild(window);
  EXPECT_EQ(window->x(), 10);
}

TEST_F(AlertWindowTest, AButtonAnswersOnceWithItsResultBeforeTheCloseSignal) {
  struct Case {
    const char* type;
    const char* button;
    const char* result;
  };
  // Covers one button per result. The close case uses the critical type, which shows neither of
  // the other two buttons.
  for (const Case& c :
       std::vector<Case>{{"yes-no", "btnYes", "yes"}, {"yes-no", "btnNo", "no"}, {"critical", "btnClose", "close"}}) {
    SCOPED_TRACE(c.button);
    auto window = shown(c.type);
    // Callback and both signals write to the same list, so one comparison checks their order as
    // well as their number.
    std::vector<std::string> order;
    int callbacks = 0;
    window->withCallback([&](VideoPokerAlertWindow&, const std::string& result) {
      ++callbacks;
      order.push_back("callback " + result);
    });
    window->sigResult().add([&](VideoPokerAlertWindow& w, const std::string& result) {
      EXPECT_EQ(&w, window.get());
      order.push_back("result " + result);
    });
    window->sigClose().add([&](AbstractWindow& w) {
      EXPECT_EQ(&w, window.get());
      order.push_back("close");
    });
    // The first click settles the result and starts the shrinking; nothing is reported yet, as the
    // empty list below shows.
    click(part(window, c.button));
    click(part(window, "btnNo"));  // while it shrinks: no second answer
    EXPECT_TRUE(order.empty()) << "the answer comes once the window has shrunk";
    // The shrinking takes 400 ms as well, and the answer comes at its end, with the callback
    // first, then the result signal, then the close signal.
    clock.advance(400);
    EXPECT_EQ(order, (std::vector<std::string>{std::string("callback ") + c.result, std::string("result ") + c.result,
                                               "close"}));
    EXPECT_EQ(window->result(), c.result);
    EXPECT_EQ(window->scaleX(), 0);
    EXPECT_TRUE(window->parent()) << "its owner takes it off";
    EXPECT_EQ(callbacks, 1);
    // The closed window is still a child of the stage at scale 0, so the test takes it off as an
    // owner would.
    stage->removeChild(window.get());
  }
}

TEST_F(AlertWindowTest, AWindowWithoutAViewIsRefused) {
  try {
    AbstractWindow window(nullptr);
    // Reached only if the constructor does not throw. An exception of another type is not caught
    // below and fails the test too.
    FAIL() << "made without a view";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), AbstractWindow::NO_VIEW);
  }
}

}  // namespace
