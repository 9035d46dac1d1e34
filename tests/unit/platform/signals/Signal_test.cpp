/*
 * Checks the listener list of Signal, above all how it behaves when a listener changes it during a
 * dispatch. Listeners are object and member pairs or callables, and add returns a handle that
 * remove accepts. A removal takes effect at once within a running dispatch, while an addition
 * waits for the next one.
 */
#include "platform/signals/Signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::signals::Signal;

namespace {

struct Recorder {
  std::vector<std::string> calls;
  void onValue(int v) { calls.push_back("value:" + std::to_string(v)); }
  void onOther(int v) { calls.push_back("other:" + std::to_string(v)); }
};

}  // namespace

TEST(Signal, AddingTheSameMemberTwiceIsANoOp) {
  Signal<int> sig;
  Recorder r;
  const auto first = sig.add(&r, &Recorder::onValue);
  const auto second = sig.add(&r, &Recorder::onValue);
  sig.add(&r, &Recorder::onOther);
  EXPECT_EQ(first, second);
  sig.dispatch(3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"value:3", "other:3"}));
}

TEST(Signal, RemovesByMemberByHandleAndByObject) {
  Signal<int> sig;
  Recorder a, b;
  int lambdaCalls = 0;
  sig.add(&a, &Recorder::onValue);
  sig.add(&a, &Recorder::onOther);
  sig.add(&b, &Recorder::onValue);
  const auto handle = sig.add([&](int) { ++lambdaCalls; });

  EXPECT_TRUE(sig.remove(&b, &Recorder::onValue));
  EXPECT_FALSE(sig.remove(&b, &Recorder::onValue));
  EXPECT_TRUE(sig.remove(handle));
  sig.removeAllOf(&a);
  sig.dispatch(1);
  EXPECT_TRUE(a.calls.empty());
  EXPECT_TRUE(b.calls.empty());
  EXPECT_EQ(lambdaCalls, 0);
  EXPECT_EQ(sig.numListeners(), 0u);
}

TEST(Signal, AddOnceRunsOnceEvenWhenDispatchedFromItsOwnListener) {
  Signal<> sig;
  int calls = 0;
  // The listener must count as used up before it is called, or the inner dispatch would call it
  // again without end.
  sig.addOnce([&] {
    ++calls;
    sig.dispatch();
  });
  sig.dispatch();
  sig.dispatch();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, ListenerRemovedDuringDispatchDoesNotRunAndAddedOneWaits) {
  Signal<> sig;
  std::vector<std::string> calls;
  // Declared ahead of the first lambda, which captures it by reference and reads the id at
  // dispatch time.
  platform::signals::ListenerId second = 0;
  sig.add([&] {
    calls.push_back("first");
    sig.remove(second);
    sig.add([&] { calls.push_back("late"); });
  });
  second = sig.add([&] { calls.push_back("second"); });
  sig.dispatch();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  sig.dispatch();
  // Each run of the first listener adds another "late" one. The one from the first dispatch runs
  // here and the one added now waits, so "late" appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Signal, ListenerMayDestroyTheSignal) {
  auto sig = std::make_unique<Signal<>>();
  int calls = 0;
  // Resetting frees the signal while its dispatch is still on the stack, so dispatch may not touch
  // the object's members afterwards and must skip the second listener.
  sig->add([&] { sig.reset(); });
  sig->add([&] { ++calls; });
  sig->dispatch();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sig, nullptr);
}

TEST(Signal, RemoveAllDuringDispatchStopsTheRest) {
  Signal<> sig;
  int calls = 0;
  sig.add([&] { sig.removeAll(); });
  sig.add([&] { ++calls; });
  sig.dispatch();
  EXPECT_EQ(calls, 0);
}
