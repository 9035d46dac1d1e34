/*
 * Checks that the dispatcher hands an event to the listeners of its type, be they member functions
 * or lambdas, and that a removal takes effect even in the middle of a dispatch. Adding a listener
 * returns an id for its later removal, while removeAllOf works through the object. Dispatch is
 * direct, so results are read as soon as dispatchEvent returns.
 */
#include "framework/events/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include "framework/events/QuentaEventType.hpp"

using framework::events::EventDispatcher;
using framework::events::QuentaEvent;
using framework::events::QuentaEventType;

namespace {

struct Listener {
  int heard = 0;
  int credits = 0;
  void onMessage(const QuentaEvent& e) {
    ++heard;
    // The cast must name the stored type exactly: 250 is held as an int, and an event without data
    // would throw std::bad_any_cast.
    credits = std::any_cast<int>(e.data);
  }
};

}  // namespace

TEST(EventDispatcher, DeliversByTypeWithDataAndAddsAMemberOnce) {
  EventDispatcher d;
  Listener l;
  d.addEventListener(QuentaEventType::MESSAGE, &l, &Listener::onMessage);
  d.addEventListener(QuentaEventType::MESSAGE, &l, &Listener::onMessage);
  int completed = 0;
  d.addEventListener(QuentaEventType::COMPLETED, [&](const QuentaEvent& e) {
    ++completed;
    EXPECT_FALSE(e.data.has_value());
  });
  d.dispatchEvent(QuentaEvent(QuentaEventType::MESSAGE, 250));
  d.dispatchEvent(QuentaEvent(QuentaEventType::COMPLETED));
  d.dispatchEvent(QuentaEvent("nobody-listens"));
  EXPECT_EQ(l.heard, 1);
  EXPECT_EQ(l.credits, 250);
  EXPECT_EQ(completed, 1);
  // The plain string finds the listener that was added through QuentaEventType::MESSAGE, so types
  // are compared by their text.
  EXPECT_TRUE(d.hasEventListener("message"));
  EXPECT_FALSE(d.hasEventListener(QuentaEventType::ERROR));
}

TEST(EventDispatcher, ListenersRemovedByIdOrObjectOrDuringADispatchDoNotRun) {
  EventDispatcher d;
  Listener l;
  std::vector<std::string> calls;
  // Declared ahead of both listeners because the first captures it by reference and reads it
  // during the dispatch, after the second registration has filled it in.
  framework::events::EventDispatcher::Id second = 0;
  d.addEventListener("error", [&](const QuentaEvent&) {
    calls.push_back("first");
    d.removeEventListener("error", second);
  });
  second = d.addEventListener("error", [&](const QuentaEvent&) { calls.push_back("second"); });
  d.addEventListener("error", &l, &Listener::onMessage);
  d.removeAllOf(&l);
  d.dispatchEvent(QuentaEvent("error", 1));
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(l.heard, 0);
  // Nothing was added for this type, so the removal returns false.
  EXPECT_FALSE(d.removeEventListener("completed", 1));
}
