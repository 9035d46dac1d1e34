/*
 * Checks how a container keeps its children: their order, their single parent, their lifetime and
 * the events they get on joining or leaving a stage. The plain tests build small trees of named
 * sprites and compare the order as a string of names. Those on the fixture attach the tree to a
 * real stage, whose pointer calls start the clicks. Ownership runs from parent to child through
 * shared pointers, so several tests watch what happens when the last holder lets go.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/MouseEvent.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"

using namespace platform::display;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

std::shared_ptr<Sprite> named(const std::string& n) {
  auto s = std::make_shared<Sprite>();
  s->setName(n);
  return s;
}

// Joins the names from index 0 upwards, so the last letter is the topmost child.
std::string order(const DisplayObjectContainer& c) {
  std::string out;
  for (const auto& child : c.children()) out += child->name();
  return out;
}

// The loop refers to the clock and the stage to the loop, so the members must stay in this order:
// they are built top down and destroyed in reverse.
struct TreeOnStage : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock, 10.0};
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
};

}  // namespace

TEST(DisplayObjectContainer, KeepsChildOrderThroughAddRemoveSwapAndIndex) {
  auto root = std::make_shared<Sprite>();
  auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
  root->addChild(a);
  root->addChild(b);
  root->addChildAt(c, 0);
  EXPECT_EQ(order(*root), "cab");
  root->addChild(c);  // re-adding moves to the top
  EXPECT_EQ(order(*root), "abc");
  EXPECT_TRUE(root->swapChildren(a.get(), c.get()));
  EXPECT_EQ(order(*root), "cba");
  // Moves a from index 2 to 0 and shifts the others up: "cba" becomes "acb".
  EXPECT_TRUE(root->setChildIndex(a.get(), 0));
  EXPECT_EQ(order(*root), "acb");
  EXPECT_EQ(root->getChildIndex(b.get()), 2);
  EXPECT_EQ(root->getChildIndex(d.get()), -1);
  EXPECT_EQ(root->getChildByName("c"), c);
  EXPECT_EQ(root->getChildByName("zz"), nullptr);
  // In "acb" index 1 is c. The removed child is handed back, with its parent cleared.
  EXPECT_EQ(root->removeChildAt(1), c);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(order(*root), "ab");
  // Out-of-range and foreign arguments change nothing.
  EXPECT_EQ(root->removeChildAt(7), nullptr);
  EXPECT_EQ(root->removeChild(d.get()), nullptr);
  EXPECT_EQ(root->addChildAt(d, 9), nullptr);
  EXPECT_FALSE(root->swapChildrenAt(0, 5));
  EXPECT_EQ(order(*root), "ab");
}

TEST(DisplayObjectContainer, MovesAChildBetweenParentsAndRefusesCycles) {
  auto p1 = named("p1"), p2 = named("p2"), kid = named("kid");
  p1->addChild(kid);
  // Adding to a second parent takes the child out of the first, so it is never listed twice.
  p2->addChild(kid);
  EXPECT_EQ(p1->numChildren(), 0);
  EXPECT_EQ(kid->parent(), p2.get());
  p1->addChild(p2);
  EXPECT_EQ(kid->addChild(p1), nullptr);  // an ancestor cannot go below its descendant
  EXPECT_EQ(p2->addChild(p2), nullptr);
  EXPECT_TRUE(p1->contains(kid.get()));
  // A container counts as containing itself, which is also why adding p2 to p2 is refused as a
  // cycle.
  EXPECT_TRUE(p1->contains(p1.get()));
  EXPECT_FALSE(kid->contains(p1.get()));
  EXPECT_EQ(p1->getChildByPath("p2/kid"), kid);
  EXPECT_EQ(p1->getChildByPath("p2/none"), nullptr);
}

TEST(DisplayObjectContainer, ChildOutlivesItsParentWhenSomeoneHoldsIt) {
  auto kid = named("kid");
  {
    auto parent = named("parent");
    parent->addChild(kid);
  }
  // The parent died at the closing brace while kid was still held here; its parent pointer must
  // have been cleared, or it would dangle.
  EXPECT_EQ(kid->parent(), nullptr);
}

TEST_F(TreeOnStage, SendsAddedAndRemovedEventsToTheSubtree) {
  auto outer = named("outer"), inner = named("inner");
  outer->addChild(inner);
  std::vector<std::string> seen;
  for (auto* o : {outer.get(), inner.get()}) {
    // Copied into both listeners, because n ends with each turn of the loop while the listeners
    // run later.
    const std::string n = o->name();
    o->addEventListener(Event::ADDED_TO_STAGE, [&seen, n](Event&) { seen.push_back("+" + n); });
    o->addEventListener(Event::REMOVED_FROM_STAGE, [&seen, n](Event&) { seen.push_back("-" + n); });
  }
  stage->addChild(outer);
  EXPECT_TRUE(inner->stage() == stage.get());
  stage->removeChild(outer.get());
  EXPECT_EQ(inner->stage(), nullptr);
  // The parent hears before its child, on the way in and on the way out. inner was never added to
  // the stage itself; it gets the events through outer.
  EXPECT_EQ(seen, (std::vector<std::string>{"+outer", "+inner", "-outer", "-inner"}));
}

TEST_F(TreeOnStage, ListenerMayRemoveAndDropTheObjectItListensTo) {
  auto holder = named("holder");
  stage->addChild(holder);
  std::weak_ptr<Sprite> watch;
  {
    auto victim = named("victim");
    victim->graphics().beginFill(0xFF0000);
    victim->graphics().drawRect(0, 0, 50, 50);
    holder->addChild(victim);
    // A weak pointer sees the object die without keeping it alive. After this block holder's child
    // list is what keeps victim.
    watch = victim;
    // The listener owns holder and holder owns victim, a cycle that ends when the click removes
    // victim. The object then loses its owner in the middle of its own dispatch, which has to
    // finish regardless.
    victim->addEventListener(MouseEvent::CLICK,
                             [holder](Event& e) { holder->removeChild(e.targetAs<DisplayObject>()); });
  }
  int bubbled = 0;
  holder->addEventListener(MouseEvent::CLICK, [&](Event&) { ++bubbled; });
  stage->pointerDown(10, 10);
  stage->pointerUp(10, 10);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(bubbled, 1);  // the path was fixed when the click started
  EXPECT_EQ(holder->numChildren(), 0);
}
