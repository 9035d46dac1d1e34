/*
 * Builds ranking lists from server JSON and checks the order of entries, each entry's gap to the
 * first one, and the search for the player's own entry. That search reads ids from the local
 * store, so the fixture gives every test its own data folder. The picture tests pass a fake loader
 * as the picture source: building the list sends the lookups, and finishAll later delivers the
 * replies. That split lets a test look at an entry, or destroy the list, while a reply is still
 * pending.
 */
#include "games/videopoker/model/entities/RankingUserList.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "fakes/platform/net/FakeLoader.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"
#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using games::videopoker::model::entities::RankingUser;
using games::videopoker::model::entities::RankingUserList;
using nlohmann::json;

constexpr const char* GRAPH = "https://graph.example";
// The exact address expected for Ann's lookup, used both to register the fake reply and to compare
// the requests. Her id is longer than a double can hold exactly, so a rounded id would give
// another address.
const std::string ANN_LOOKUP = std::string(GRAPH) + "/100004567890123456/picture?type=large&redirect=false";

class RankingUserListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests do not share stored ids. Whatever an
    // earlier run left under the same name is removed before the path is set.
    _folder = std::filesystem::temp_directory_path() /
              ("vp-ranking-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_folder);
    platform::store::DataFolder::setPath(_folder);
  }
  // Runs while the fixture's members still exist, which is why the reset is called here by hand:
  // waiting for the member's destructor would be too late for the folder's removal.
  void TearDown() override {
    processState.resetAll();  // the stores close before their folder goes
    std::filesystem::remove_all(_folder);
  }
  // Writes to the store in which getMyRank looks up fb_uid and tmp_uid.
  static void store(const char* key, json value) {
    platform::store::LocalStore::getLocal("sovideopokernorvel").set(key, std::move(value));
  }

  testsupport::ProcessStateGuard processState;
  std::filesystem::path _folder;
};

TEST_F(RankingUserListTest, BuildsEntriesAndGapsToTheLeader) {
  const RankingUserList list(model_fixtures::json("ranking.json"));
  ASSERT_EQ(list.length(), 4);
  const auto ann = list.getItemAt(0);
  EXPECT_EQ(ann->rankPosition(), 1);
  EXPECT_EQ(ann->id(), 42);
  EXPECT_EQ(ann->nombre(), "Ann") << "the top-level name, not fbRankData's";
  EXPECT_EQ(ann->idFacebook(), "100004567890123456");
  EXPECT_TRUE(ann->isFriend());
  EXPECT_EQ(ann->picture(), "https://pictures.example/ann.jpg");
  const auto bob = list.getItemAt(1);
  EXPECT_EQ(bob->idFacebook(), "");
  EXPECT_FALSE(bob->isFriend());
  EXPECT_EQ(bob->picture(), "");
  // A gap is the entry's own value minus the first entry's, so it is negative for those behind:
  // -200 means 200 short of the leader.
  std::vector<int> gaps;
  for (const auto& entry : list.data()) gaps.push_back(entry->gap());
  EXPECT_EQ(gaps, (std::vector<int>{0, -200, 0, -500}));
  EXPECT_EQ(list.getItemAt(4), nullptr) << "no entry is read past the end";
  EXPECT_EQ(list.getItemAt(-1), nullptr);
  // A JSON value that is not an array gives an empty list. A single entry is its own leader, so
  // its gap is 0.
  EXPECT_EQ(RankingUserList(json("no ranking")).length(), 0);
  EXPECT_EQ(RankingUserList(json::array({{{"rankValue", 7}}})).getItemAt(0)->gap(), 0);
}

TEST_F(RankingUserListTest, FindsThePlayersOwnEntryLastMatchWins) {
  const RankingUserList list(model_fixtures::json("ranking.json"));
  EXPECT_EQ(list.getMyRank(), nullptr) << "nothing stored, nothing matches";

  // Bob has an empty idFacebook, and so has the stored fb_uid. If two empty ids counted as a
  // match, a player without an id would be taken for any such entry. Bob is found here through
  // tmp_uid alone.
  store("fb_uid", "");
  store("tmp_uid", "4711");
  EXPECT_EQ(list.getMyRank(), list.getItemAt(1)) << "empty ids never match the entries without one";

  store("fb_uid", "100004567890123456");
  store("tmp_uid", "");
  EXPECT_EQ(list.getMyRank(), list.getItemAt(0));

  // fb_uid still points to Ann at index 0, so now both stored ids match and Bob at index 1 wins.
  store("tmp_uid", 4711);  // a number stored by an older client reads as its text
  EXPECT_EQ(list.getMyRank(), list.getItemAt(1)) << "both match: the later entry wins";
}

TEST_F(RankingUserListTest, UnshiftKeepsAtMostSixAndRemeasuresGaps) {
  json six = json::array();
  // Values run from 100 down to 95 and ids from 0 to 5, so each entry can be recognised after the
  // shift.
  for (int i = 0; i < 6; ++i) six.push_back({{"rankValue", 100 - i}, {"idUser", i}});
  RankingUserList list(six);
  auto head = std::make_shared<RankingUser>(json{{"rankValue", 500}, {"idUser", 99}});
  // A value that no calculation here would give, so it shows whether unshift measures the head
  // again.
  head->setGap(3);
  list.unshift(head);
  ASSERT_EQ(list.length(), 6);
  EXPECT_EQ(list.getItemAt(0)->id(), 99);
  EXPECT_EQ(list.getItemAt(5)->id(), 4) << "the former last entry is dropped";
  EXPECT_EQ(list.getItemAt(0)->gap(), 3) << "the new head keeps its own gap";
  // The former leader has 100 against the new head's 500, so its gap becomes 100 - 500 = -400.
  EXPECT_EQ(list.getItemAt(1)->gap(), -400);

  // Six is not a hard limit: a list built with eight entries keeps them. Unshift makes nine and
  // drops one, which leaves eight.
  json eight = json::array();
  for (int i = 0; i < 8; ++i) eight.push_back({{"rankValue", i}});
  RankingUserList longer(eight);
  EXPECT_EQ(longer.unshift(std::make_shared<RankingUser>(json::object())).length(), 8);
}

TEST_F(RankingUserListTest, PictureLookupTakesRealPicturesOnly) {
  fakes::FakeLoader loader;
  const RankingUser::PictureSource source{&loader, GRAPH};
  // There are three outcomes. A real picture replaces the server's and is announced; a missing
  // is_silhouette counts as real. A silhouette clears the picture without a signal. An unreadable
  // reply, one without a url or a failed request leaves the server's picture alone.
  const struct {
    const char* reply;  // nullptr: the request fails
    const char* picture;
    bool dispatched;
  } cases[] = {
      {R"({"data":{"is_silhouette":false,"url":"https://cdn.example/ann.jpg"}})", "https://cdn.example/ann.jpg", true},
      {R"({"data":{"url":"https://cdn.example/ann2.jpg"}})", "https://cdn.example/ann2.jpg", true},
      {R"({"data":{"is_silhouette":true,"url":"https://cdn.example/grey.jpg"}})", "", false},
      {"not json", "https://pictures.example/ann.jpg", false},
      {R"({"data":{}})", "https://pictures.example/ann.jpg", false},
      {nullptr, "https://pictures.example/ann.jpg", false},
  };
  for (const auto& c : cases) {
    // Assigning in place empties the loader but keeps its address, so the pointer held in source
    // stays valid for every case.
    loader = fakes::FakeLoader();
    if (c.reply) loader.answer(ANN_LOOKUP, c.reply);
    RankingUserList list(model_fixtures::json("ranking.json"), source);
    // Only Ann is looked up: Bob has no social data, Cleo no id, and Dan's id is not a plain number.
    ASSERT_EQ(loader.requested, std::vector<std::string>{ANN_LOOKUP});
    const auto ann = list.getItemAt(0);
    EXPECT_EQ(ann->picture(), "https://pictures.example/ann.jpg") << "the server's picture until a reply";
    std::vector<std::string> heard;
    // The listener has to be attached before finishAll, because the signal fires while the replies
    // are delivered.
    ann->sigPictureReady.add([&](const std::string& url) { heard.push_back(url); });
    loader.finishAll();
    EXPECT_EQ(ann->picture(), c.picture) << (c.reply ? c.reply : "failed");
    EXPECT_EQ(heard.size(), c.dispatched ? 1u : 0u) << (c.reply ? c.reply : "failed");
    EXPECT_EQ(list.getItemAt(2)->picture(), "https://pictures.example/cleo.jpg");
  }
}

// The list lives only inside the inner block, so its lookup has been sent but not answered when
// the entries are destroyed.
TEST_F(RankingUserListTest, ReplyAfterTheListIsGoneIsDropped) {
  fakes::FakeLoader loader;
  loader.answer(ANN_LOOKUP, R"({"data":{"url":"https://cdn.example/ann.jpg"}})");
  { RankingUserList list(model_fixtures::json("ranking.json"), {&loader, GRAPH}); }
  loader.finishAll();  // must not touch the destroyed entries
  // There is nothing left to inspect: reaching this point is the result. Touching a dead entry
  // would show up as a crash or in a memory checker.
  SUCCEED();
}

}  // namespace
