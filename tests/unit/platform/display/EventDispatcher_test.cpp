/*
 * Checks how listeners are registered, told apart and run by a bare dispatcher with no display
 * tree. One test covers identity on adding and removing; the others change the listener list, or
 * destroy the dispatcher, from inside a running dispatch. Together they fix the rule that a
 * dispatch runs the listeners present at its start, less those removed on the way.
 */
#include "platform/display/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::display;

namespace {

// Both methods feed one counter and differ in identity alone, which is what removal has to tell
// apart.
struct Handler {
  int calls = 0;
  void onClick(Event&) { ++calls; }
  void onOther(Event&) { ++calls; }
};

}  // namespace

TEST(EventDispatcher, MemberListenersHaveAnIdentityFunctionsDoNot) {
  EventDispatcher d;
  Handler h;
  const auto id = d.addEventListener("click", &h, &Handler::onClick);
  EXPECT_EQ(d.addEventListener("click", &h, &Handler::onClick), id);  // adding again is a no-op
  d.addEventListener("over", &h, &Handler::onClick);                  // another type is another listener
  int fn = 0;
  d.addEventListener("click", [&](Event&) { ++fn; });
  d.addEventListener("click", [&](Event&) { ++fn; });
  d.dispatchEvent("click");
  EXPECT_EQ(h.calls, 1);
  EXPECT_EQ(fn, 2);
  EXPECT_TRUE(d.removeEventListener("click", &h, &Handler::onClick));
  EXPECT_FALSE(d.removeEventListener("click", &h, &Handler::onOther));
  // Drops what is left for this object under any type, here "over", so the next dispatch doesn't
  // count.
  d.removeEventListenersOf(&h);
  d.dispatchEvent("over");
  EXPECT_EQ(h.calls, 1);
}

TEST(EventDispatcher, ListenersChangedDuringADispatch) {
  EventDispatcher d;
  std::vector<std::string> ran;
  // Captured by reference: the first listener is added before this id exists and reads it when it
  // runs.
  ListenerId second = 0;
  d.addEventListener("e", [&](Event&) {
    ran.push_back("first");
    d.removeEventListener("e", second);
    d.addEventListener("e", [&](Event&) { ran.push_back("late"); });
  });
  second = d.addEventListener("e", [&](Event&) { ran.push_back("second"); });
  d.dispatchEvent("e");
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  d.addEventListener("e", [](Event& e) { e.stopImmediatePropagation(); });
  d.addEventListener("e", [&](Event&) { ran.push_back("never"); });
  ran.clear();
  d.dispatchEvent("e");
  // The list now reads first, late, the stopper, never. The stopper ends the dispatch, and the
  // "late" added by this run has to wait for another.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, ListenerMayDestroyTheDispatcher) {
  auto d = std::make_unique<EventDispatcher>();
  int after = 0;
  d->addEventListener("e", [&](Event&) { d.reset(); });
  d->addEventListener("e", [&](Event&) { ++after; });
  d->dispatchEvent("e");
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(after, 0);
}
