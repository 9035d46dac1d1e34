/*
 * Checks how a store of 52 card faces loads its pictures one request at a time, and what it
 * signals on progress, completion and failure. The store asks for face 0 as soon as it is built,
 * so a test serves its pictures first, then builds the store and attaches a Recorder. Stepping the
 * fake loader then drives the store from face to face, and the test compares the recorded signals
 * with the loader's list of requests.
 */
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "unit/games/videopoker/view_cards/CardTable.hpp"

namespace {

using cardtable::CardTable;
using games::videopoker::view::cards::VideoPokerCardShapes;

// The listeners capture this recorder by address, so it must stay alive while the store can still
// signal.
struct Recorder {
  std::vector<std::string> progress;
  int completed = 0;
  int errors = 0;
  void listen(VideoPokerCardShapes& store) {
    store.sigPartialLoad.add([this](std::string p) { progress.push_back(std::move(p)); });
    store.sigCompleted.add([this] { ++completed; });
    store.sigError.add([this] { ++errors; });
  }
};

using CardShapes = CardTable;

TEST_F(CardShapes, LoadsTheFacesOneAtATimeInCodeOrder) {
  serveCardSet();
  VideoPokerCardShapes store(loader);
  Recorder r;
  r.listen(store);
  ASSERT_EQ(loader.requested, std::vector<std::string>{"assets/cards/default/0.png"});

  while (loader.pending() > 0) {
    EXPECT_EQ(loader.pending(), 1u) << "exactly one request is outstanding";
    loader.finishAll();
  }
  ASSERT_EQ(r.progress.size(), 52u);
  for (int k = 1; k <= 52; ++k)
    EXPECT_EQ(r.progress[k - 1], std::to_string(std::lround(k * 100.0 / 52))) << "after image " << k;
  // The share is rounded to a whole percent: 1 * 100 / 52 is 1.92 and shows as 2, while 7 * 100 /
  // 52 is 13.46 and shows as 13.
  EXPECT_EQ(r.progress[0], "2");
  EXPECT_EQ(r.progress[6], "13");
  EXPECT_EQ(r.completed, 1);
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(loader.requested.back(), "assets/cards/default/51.png");
  ASSERT_TRUE(store.getCard(51));
  EXPECT_EQ(store.getCard(51)->width(), 170);
  EXPECT_FALSE(store.getCard(52));
  EXPECT_FALSE(store.getCard(-1));
}

TEST_F(CardShapes, AFailedImageStopsTheLoadUntilARetry) {
  serveCardSet();
  loader.answer("assets/cards/default/5.png", "this is not a picture");
  VideoPokerCardShapes store(loader);
  Recorder r;
  r.listen(store);
  finishLoads();

  // Faces 0 to 4 arrive before the bad one, which gives five progress signals but six requests.
  EXPECT_EQ(r.progress.size(), 5u);
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.completed, 0);
  EXPECT_EQ(loader.requested.size(), 6u) << "nothing is requested after the failure";
  ASSERT_TRUE(store.error().has_value());
  EXPECT_NE(store.error()->message.find("5.png"), std::string::npos) << store.error()->message;

  loader.answer("assets/cards/default/5.png", cardtable::appFile("assets/cards/default/5.png"));
  store.retry();
  finishLoads();
  // The recorder was not cleared, so 52 means 5 signals before the failure and 47 after it: the
  // retry resumes at face 5.
  EXPECT_EQ(r.progress.size(), 52u);
  EXPECT_EQ(r.completed, 1);
  EXPECT_TRUE(store.complete());
}

TEST_F(CardShapes, AMissingSetFailsOnItsFirstFace) {
  VideoPokerCardShapes store(loader, "nosuchset");
  Recorder r;
  r.listen(store);
  finishLoads();
  EXPECT_EQ(loader.requested, std::vector<std::string>{"assets/cards/nosuchset/0.png"});
  EXPECT_TRUE(r.progress.empty());
  EXPECT_EQ(r.errors, 1);
}

TEST_F(CardShapes, NothingHappensAfterDispose) {
  serveCardSet();
  VideoPokerCardShapes store(loader);
  Recorder r;
  r.listen(store);
  // With one request outstanding, a call completes one face. After two calls the third request is
  // pending, hence two signals and three requests below.
  loader.finishAll();
  loader.finishAll();
  store.dispose();
  EXPECT_EQ(loader.pending(), 0u) << "the pending request is dropped";
  finishLoads();
  store.retry();
  EXPECT_EQ(r.progress.size(), 2u);
  EXPECT_EQ(loader.requested.size(), 3u);
  EXPECT_FALSE(store.getCard(0));
}

TEST_F(CardShapes, AListenerMayDestroyTheStoreMidLoad) {
  serveCardSet();
  auto store = std::make_unique<VideoPokerCardShapes>(loader);
  // The store is destroyed inside its own signal, so after dispatching it must not touch its
  // members or request the next face.
  store->sigPartialLoad.add([&](std::string) { store.reset(); });
  loader.finishAll();
  EXPECT_FALSE(store);
  EXPECT_EQ(loader.pending(), 0u);
}

}  // namespace
