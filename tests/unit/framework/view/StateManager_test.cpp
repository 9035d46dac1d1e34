/*
 * Drives a stack of screens and windows on a virtual clock and checks what is on the display list,
 * in which order and at which millisecond. Replacing a screen runs a cross-fade through a cover:
 * the old children stay until the cover is opaque at 500 ms, are swapped there, and the cover is
 * gone at 1000 ms. The same cover also serves as the lock that takes the clicks, so several tests
 * overlap the two uses. The last test turns to the modal backdrop inside a single state.
 */
#include "framework/view/StateManager.hpp"

#include <gtest/gtest.h>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "framework/view/AbstractState.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

using framework::view::AbstractState;
using framework::view::StateManager;
using platform::display::DisplayObject;
using platform::display::Sprite;

// Counts close() calls, so a test can tell a state that was closed from one that was merely taken
// off the stack.
class CountingState : public AbstractState {
 public:
  using AbstractState::AbstractState;
  void close() override { ++closes; }
  int closes = 0;
};

class StateManagerTest : public ::testing::Test {
 protected:
  StateManagerTest() {
    stage->addChild(stack);
    // Records the alpha of the new current state at the moment of the signal, because by the time
    // a test looks, the fade may have changed it. The signal must find a current state, since the
    // pointer is used unchecked.
    stack->sigChange().add([this](const std::string& name) {
      changes.push_back(name);
      alphaAtChange = stack->currentState()->alpha();
    });
  }

  std::shared_ptr<CountingState> makeState(const std::string& id = "") {
    auto state = std::make_shared<CountingState>(tweener, id);
    // The fill gives the state a real area of the stage's size; without it clicks would find
    // nothing to hit.
    state->graphics().beginFill(0x336699);
    state->graphics().drawRect(0, 0, 960, 640);
    return state;
  }
  bool shown(const DisplayObject& object) const { return object.parent() == stack.get(); }
  // The cover hides and blocks the other children only while it is the last child, so being shown
  // is not enough.
  bool coverOnTop() const {
    return shown(*stack->cover()) && stack->getChildIndex(stack->cover().get()) == stack->numChildren() - 1;
  }
  void click(double x, double y) {
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }

  // Members are destroyed in reverse order, so the stack and the stage go before the tweener, the
  // loop and the clock they run on.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 50};
  platform::tween::Tweener tweener{loop};
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  std::shared_ptr<StateManager> stack = std::make_shared<StateManager>(tweener);
  std::vector<std::string> changes;
  // No alpha is negative, so -1 means that no change has been signalled yet.
  double alphaAtChange = -1;
};

// With nothing to replace there is no fade: the state is opaque and the cover stays off without
// the clock moving.
TEST_F(StateManagerTest, FirstSetShowsTheStateAtOnce) {
  auto first = makeState();
  stack->set(first, "main-load");
  EXPECT_TRUE(shown(*first));
  EXPECT_DOUBLE_EQ(first->alpha(), 1);
  EXPECT_FALSE(shown(*stack->cover()));
  EXPECT_EQ(first->closes, 0);
  EXPECT_EQ(changes, std::vector<std::string>{"main-load"});
}

TEST_F(StateManagerTest, SetCrossFadesOverAScreenAndItsWindows) {
  auto screen = makeState();
  auto window = makeState();
  auto plain = std::make_shared<Sprite>();  // a window that is no state
  stack->set(screen, "");
  stack->add(window, "w");
  stack->add(plain, "p");
  ASSERT_EQ(stack->states().size(), 3u);

  auto next = makeState("HudLobbySubState");
  stack->set(next, "HudLobbySubState");
  // close() runs inside set(), half a second before the closed states leave the display list. The
  // plain sprite has no close() and must simply be carried along.
  EXPECT_EQ(screen->closes, 1);
  EXPECT_EQ(window->closes, 1);
  EXPECT_EQ(changes.back(), "HudLobbySubState");
  EXPECT_DOUBLE_EQ(alphaAtChange, 0) << "sigChange comes before the new state is visible";
  EXPECT_EQ(stack->states(), std::vector<platform::display::DisplayObjectPtr>{next});
  EXPECT_TRUE(coverOnTop());

  clock.advance(250);
  // Halfway through the first 500 ms the cover is already past 0.5, so the fade is eased and not
  // linear.
  EXPECT_GT(stack->cover()->alpha(), 0.5);
  EXPECT_LT(stack->cover()->alpha(), 1);
  EXPECT_TRUE(shown(*screen) && shown(*window) && shown(*plain)) << "the swap waits for black";

  clock.advance(250);
  EXPECT_FALSE(shown(*screen) || shown(*window) || shown(*plain));
  EXPECT_DOUBLE_EQ(next->alpha(), 1);
  EXPECT_TRUE(coverOnTop());

  // 500 + 499 ms is one short of the end; the next millisecond removes the cover, which pins the
  // full length at 1000 ms.
  clock.advance(499);
  EXPECT_TRUE(shown(*stack->cover()));
  clock.advance(1);
  EXPECT_FALSE(shown(*stack->cover()));
  EXPECT_TRUE(shown(*next));
}

// The second set comes at 300 ms, before the first swap, so both a and b are still waiting to be
// removed. The fade restarts, and its swap at 300 + 500 = 800 ms has to clear both.
TEST_F(StateManagerTest, SecondSetDuringAFadeLeavesNoReplacedScreenBehind) {
  auto a = makeState(), b = makeState(), c = makeState();
  stack->set(a, "");
  stack->set(b, "");
  clock.advance(300);
  stack->set(c, "");
  EXPECT_DOUBLE_EQ(stack->cover()->alpha(), 0) << "the cover starts again from clear";
  clock.advance(500);
  EXPECT_FALSE(shown(*a));
  EXPECT_FALSE(shown(*b));
  EXPECT_DOUBLE_EQ(c->alpha(), 1);
  clock.advance(500);
  // The one child left is c; the cover has gone as well.
  EXPECT_EQ(stack->numChildren(), 1);
  EXPECT_EQ(b->closes, 1);
}

TEST_F(StateManagerTest, AddAndRemoveNeitherCloseNorFade) {
  auto screen = makeState(), window = makeState(), other = makeState();
  stack->set(screen, "");
  stack->add(window, "w");
  EXPECT_FALSE(shown(*stack->cover()));
  changes.clear();
  stack->remove(window.get());
  // A pointer that is not on the stack and the indexes 7 and -1 are ignored, while index 0 then
  // takes the last state and leaves currentState() null.
  stack->remove(other.get());  // not on the stack
  stack->remove(7);
  stack->remove(-1);
  EXPECT_FALSE(shown(*window));
  stack->remove(0);
  EXPECT_FALSE(shown(*screen));
  EXPECT_EQ(stack->currentState(), nullptr);
  EXPECT_EQ(screen->closes + window->closes, 0);
  EXPECT_TRUE(changes.empty());
}

struct ClickCounter {
  void onClick(platform::display::Event&) { ++clicks; }
  int clicks = 0;
};

// A click travels through the stage's hit test, so it lands on whatever is topmost at that point.
// With the lock on that is the cover; with it off the same point reaches the screen again.
TEST_F(StateManagerTest, LockCoversEverythingAndTakesTheClicks) {
  auto screen = makeState();
  int screenClicks = 0;
  screen->addEventListener(platform::display::MouseEvent::CLICK, [&](platform::display::Event&) { ++screenClicks; });
  stack->set(screen, "");
  ClickCounter owner;
  stack->lock(false, &owner, &ClickCounter::onClick);  // registered while hidden
  stack->lock(true, &owner, &ClickCounter::onClick);   // the same handler again: once
  EXPECT_DOUBLE_EQ(stack->cover()->alpha(), StateManager::LOCK_ALPHA);
  EXPECT_TRUE(coverOnTop());
  click(100, 100);
  EXPECT_EQ(owner.clicks, 1);
  EXPECT_EQ(screenClicks, 0);

  stack->lock(false);
  EXPECT_FALSE(shown(*stack->cover()));
  click(100, 100);
  EXPECT_EQ(screenClicks, 1);
  stack->lock(false);  // hidden already: nothing else
  EXPECT_FALSE(shown(*stack->cover()));
}

TEST_F(StateManagerTest, UnlockDuringACrossFadeStillSwaps) {
  auto a = makeState(), b = makeState();
  stack->set(a, "");
  stack->set(b, "");
  clock.advance(100);
  // Unlocking takes the cover away at 100 ms but must not cancel the pending swap, which still
  // comes at 100 + 400 = 500 ms. The end of the fade must not bring the cover back either.
  stack->lock(false);
  EXPECT_FALSE(shown(*stack->cover()));
  clock.advance(400);
  EXPECT_FALSE(shown(*a));
  EXPECT_DOUBLE_EQ(b->alpha(), 1);
  clock.advance(500);
  EXPECT_FALSE(shown(*stack->cover()));
}

TEST_F(StateManagerTest, LockDuringACrossFadeEndsWithTheFade) {
  auto a = makeState(), b = makeState();
  stack->set(a, "");
  stack->lock(true);
  stack->set(b, "");  // a set while locked takes the cover over
  clock.advance(200);
  // This lock falls inside the running fade, whose end at 200 + 800 = 1000 ms still removes the
  // cover.
  stack->lock(true);
  clock.advance(800);
  EXPECT_FALSE(shown(*stack->cover()));
  EXPECT_FALSE(shown(*a));
}

TEST_F(StateManagerTest, SizeDefaultsToTheStageAndASetSizeTakesThePointer) {
  EXPECT_EQ(stack->size(), (platform::display::Rectangle{0, 0, 960, 640}));
  // An empty stack without a set size has no area of its own, so the pointer falls through to the
  // stage.
  EXPECT_EQ(stage->hitTarget(500, 300), stage.get());
  stack->setSize(std::nullopt);
  EXPECT_EQ(stack->size(), (platform::display::Rectangle{0, 0, 960, 640}));
  stack->setSize(platform::display::Rectangle{0, 0, 800, 600});
  EXPECT_EQ(stack->size(), (platform::display::Rectangle{0, 0, 800, 600}));
  EXPECT_EQ(stage->hitTarget(500, 700), stack.get()) << "the area reaches 120 px below the stage";
  stack->lock(true);
  // The cover overlaps the stage by 140 px on each side, 960 + 280 = 1240, and a set size makes it
  // 640 + 120 = 760 high.
  EXPECT_EQ(stack->cover()->getBounds(stack.get()), (platform::display::Rectangle{-140, -20, 1240, 760}));
}

TEST_F(StateManagerTest, CoverIsDrawnWhenTheStackIsFirstPlaced) {
  auto sized = std::make_shared<StateManager>(tweener, platform::display::Rectangle{0, 0, 10, 10});
  stage->addChild(sized);
  EXPECT_EQ(sized->size(), (platform::display::Rectangle{0, 0, 10, 10}));
  sized->lock(true);
  // The 10 x 10 size given at construction changes size() but not the cover, which follows the
  // stage: 640 + 20 above + 20 below = 680.
  EXPECT_EQ(sized->cover()->getBounds(sized.get()), (platform::display::Rectangle{-140, -20, 1240, 680}));
}

TEST_F(StateManagerTest, ModalBackdropVeilsTheChildrenItFinds) {
  auto state = makeState();
  stack->set(state, "");
  auto before = std::make_shared<Sprite>();
  state->addChild(before);
  state->showModalBG();
  auto after = std::make_shared<Sprite>();
  state->addChild(after);
  ASSERT_EQ(state->numChildren(), 3);
  // The backdrop sits at index 1: over the child that was there when it was shown, under the one
  // added later.
  auto backdrop = std::dynamic_pointer_cast<Sprite>(state->getChildAt(1));
  ASSERT_TRUE(backdrop);
  EXPECT_DOUBLE_EQ(backdrop->alpha(), 0);
  EXPECT_EQ(backdrop->getBounds(state.get()), (platform::display::Rectangle{-130, 0, 1220, 640}));
  clock.advance(300);
  EXPECT_DOUBLE_EQ(backdrop->alpha(), 1);
  state->showModalBG();
  EXPECT_EQ(state->numChildren(), 3) << "the same backdrop is drawn again";

  state->hideModalBG();
  EXPECT_EQ(state->numChildren(), 2);
  // The capture starts after the first hide, so the message can only come from the second, which
  // finds no backdrop to remove.
  fakes::TraceCapture trace;
  state->hideModalBG();
  EXPECT_TRUE(trace.contains("hubo un problema con el removeChild de esta ventana"));
  state->showModalBG();
  EXPECT_EQ(state->getChildIndex(after.get()), 1) << "a new backdrop goes on top of the children now";
}

}  // namespace
