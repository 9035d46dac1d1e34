// The rankings: the top-gainers strip's layout rules and the ranking window's kinds, its one
// "getRanking" request at a time and the ranking page.

#include "framework/tools/display/PictureFit.hpp"
#include "framework/tools/display/TextFit.hpp"
#include "games/videopokercontainer/model/VideoPokerRankData.hpp"
#include "games/videopokercontainer/view/ranking/GeneralRankingController.hpp"
#include "games/videopokercontainer/view/ranking/RankingWindowController.hpp"
#include "platform/assets/Child.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopoker::model::entities::RankingUserList;
using games::videopokercontainer::view::ranking::GeneralRankingController;
using games::videopokercontainer::view::ranking::RankingEntry;
using games::videopokercontainer::view::ranking::RankingWindowController;
using platform::display::TextField;

// Builds one record as a ranking answer carries it. The social block is written only when an id is
// passed, and an empty string counts as passed: "" gives a block with an empty idFacebook, while
// leaving the argument out gives no block at all. The name tests rely on that difference.
json entry(int position, int value, const std::string& name, int id = 0, std::optional<std::string> idFacebook = {}) {
  json e{{"rankPosition", position}, {"rankValue", value}, {"idUser", id}, {"nombre", name}};
  if (idFacebook)
    e["fbRankData"] = {{"idFacebook", *idFacebook}, {"fbPicture", ""}, {"nombre", name}, {"isFriend", false}};
  return e;
}

// Places are numbered from 1 in the order given and nothing is sorted, so callers list the leader
// first.
json entries(std::initializer_list<int> values) {
  json list = json::array();
  int place = 0;
  for (int v : values) {
    ++place;
    list.push_back(entry(place, v, "player " + std::to_string(place)));
  }
  return list;
}

// The path walks down through named children, with a slash between levels, as in
// "mcPodium/txtName1".
std::string textOf(const std::shared_ptr<platform::display::Sprite>& view, const char* path) {
  return platform::assets::child<TextField>(view, path)->text();
}
// The bar's horizontal scale is the entry's share of the leader's value, so 1200 against a leader
// of 1500 reads 0.8.
double barOf(const RankingEntry& e) {
  return platform::assets::child<platform::display::DisplayObject>(e.view(), "progress/bar")->scaleX();
}

class StripTest : public HudFixture {
 protected:
  // Runs the clock 600 ms after adding the strip, so that positions, bars and alpha are read at
  // rest. The strip stays on the stage; a test that builds several removes each one itself.
  std::shared_ptr<GeneralRankingController> strip(const json& list) {
    auto made = std::make_shared<GeneralRankingController>(*library, tweener, &loader, RankingUserList(list));
    stage->addChild(made);
    run(600);
    return made;
  }
};

TEST_F(StripTest, ShowsAtMostFiveEntriesWithBarsAgainstTheLeaderAndNeverDividesByANullLeader) {
  struct Case {
    json list;
    std::vector<double> bars;
  };
  // Seven values give five bars, the last being 300 / 1500 = 0.2; the values 200 and 100 get no
  // entry. With a leader of 0 the bars stay at 0 instead of becoming NaN, and an empty list gives
  // no entries.
  for (const Case& c :
       {Case{entries({1500, 1200, 900, 600, 300, 200, 100}), {1, 0.8, 0.6, 0.4, 0.2}}, Case{entries({40}), {1}},
        Case{entries({100, 0}), {1, 0}}, Case{entries({0, 0}), {0, 0}}, Case{json::array(), {}}}) {
    auto s = strip(c.list);
    ASSERT_EQ(s->entries().size(), c.bars.size()) << c.list.dump();
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
      EXPECT_DOUBLE_EQ(barOf(*s->entries()[i]), c.bars[i]) << c.list.dump() << " #" << i;
      // Entries stand 171 px apart from 0, so the third is at 342.
      EXPECT_DOUBLE_EQ(s->entries()[i]->view()->x(), 171.0 * i);
      EXPECT_DOUBLE_EQ(s->entries()[i]->view()->alpha(), 1);
    }
    stage->removeChild(s.get());
  }
}

TEST_F(StripTest, EntriesReadTheirPlaceNameAndGainAndYouOnlyForThePlayersOwnEntryWithAnEmptySocialId) {
  auto& model = VideoPokerNorvelDataModel::me();
  // The strip is handed no user, so the id it compares its entries with comes from this shared
  // model.
  model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>(json{{"id", 42}}));
  // "You" needs both the player's id and a social block with an empty id. The second entry has
  // both, the third has id 42 but no block, and the fourth has the empty block but id 8, so the
  // last two keep their names.
  auto s = strip(json::array({entry(1, 1500, "Ann Lee", 7, "123"), entry(2, 900, "guest", 42, ""),
                              entry(3, 50, "guest without social data", 42), entry(4, 10, "Bob", 8, "")}));
  const auto& e = s->entries();
  EXPECT_EQ(textOf(e[0]->view(), "rankValue"), "+1500$");
  EXPECT_EQ(textOf(e[0]->view(), "userName"), "Ann Lee");
  EXPECT_EQ(textOf(e[1]->view(), "userName"), "You");
  EXPECT_EQ(textOf(e[2]->view(), "userName"), "guest without social data");
  EXPECT_EQ(textOf(e[3]->view(), "userName"), "Bob");
  EXPECT_EQ(textOf(e[3]->view(), "posLabel"), "4");
  const auto badge = [](const RankingEntry& r) {
    return platform::assets::child<platform::display::MovieClip>(r.view(), "posBG")->currentFrame();
  };
  // The badge's frame follows the place, up to the fourth here.
  EXPECT_EQ(badge(*e[0]), 1);
  EXPECT_EQ(badge(*e[2]), 3);
  EXPECT_EQ(badge(*e[3]), 4);
  const auto label = [](const RankingEntry& r) { return platform::assets::child<TextField>(r.view(), "posLabel"); };
  EXPECT_DOUBLE_EQ(label(*e[1])->y(), label(*e[0])->y() - 3) << "every place but the first rises 3 px";
}

TEST_F(StripTest, APlaceTooLongForItsLabelShrinksButNotBelowTheSmallestSize) {
  auto s = strip(json::array({entry(1, 10, "a"), entry(123456789, 5, "b")}));
  auto label = platform::assets::child<TextField>(s->entries()[1]->view(), "posLabel");
  EXPECT_EQ(label->text(), "123456789");
  // Two bounds hold the fitted size: not under the minimum, yet under 15. The digits themselves
  // stay complete, as fitting changes the size and not the text.
  EXPECT_GE(framework::tools::display::textSize(*label), RankingEntry::MIN_LABEL_SIZE);
  EXPECT_LT(framework::tools::display::textSize(*label), 15) << "it did shrink";
}

TEST(RankingPicture, APictureIsCutToCoverItsBoxWithOneScale) {
  platform::display::BitmapData square(200, 200);
  // The larger of the two ratios wins, 81 / 200 = 0.405 over 52 / 200 = 0.26, so no side of the
  // box stays bare. The cut is made in source pixels: 52 / 0.405 is about 128 rows, and the scale
  // is returned for the caller to apply.
  const auto fitted = framework::tools::display::coverBox(square, 81, 52);
  ASSERT_TRUE(fitted.data);
  EXPECT_DOUBLE_EQ(fitted.scale, 81.0 / 200);  // scaled to 81 x 81 ...
  EXPECT_EQ(fitted.data->width(), 200);
  EXPECT_EQ(fitted.data->height(), 128);  // ... of which the middle 52 rows show (14.5 cut above and below)
  // A box without width yields no picture, so callers must check the data before using it.
  EXPECT_FALSE(framework::tools::display::coverBox(square, 0, 52).data);
}

class RankingWindowTest : public HudFixture {
 protected:
  // The promotion has to be in the model before a window is built, because the window's services
  // do not carry it. Its type, 3, decides which kind is marked as current and which ranking page
  // shows the objective.
  void SetUp() override {
    HudFixture::SetUp();
    signIn(userState(1000), json::array({stageJson(1, 1)}));
    auto promo = std::make_shared<games::videopokercontainer::model::VideoPokerRankData>();
    promo->fill(json{{"type", "3"}, {"amount", 500}, {"rankValueUnit", 0}, {"dueDate", 1'700'000'000'000}});
    VideoPokerNorvelDataModel::me().setRankData(promo);
  }
  std::shared_ptr<RankingWindowController> window() {
    auto made = std::make_shared<RankingWindowController>(
        RankingWindowController::Services{*controller, *library, tweener, &loader});
    made->setPosition(480, 320);
    made->sigClose().add([this](auto&) { ++closed; });
    stage->addChild(made);
    return made;
  }
  // The list travels as JSON text inside the answer, not as a nested object. A kind must have been
  // clicked first, so that a request is waiting for it.
  void answerRanking(const json& list) { answer(SfsObject().set("_cmd", "getRanking").set("_ranking", list.dump())); }
  static std::shared_ptr<platform::display::MovieClip> spinner(const RankingWindowController& w, int kind) {
    return platform::assets::child<platform::display::MovieClip>(w.kindItem(kind), "loading");
  }
  int closed = 0;
};

TEST_F(RankingWindowTest, TheListShowsTheEightKindsAndAKindAsksForItsRankingOnceAtATime) {
  auto w = window();
  for (int kind = 1; kind <= 8; ++kind) {
    EXPECT_EQ(textOf(w->kindItem(kind), "label"),
              framework::language::LangParser::me().getString("RANK_TYPE_" + std::to_string(kind)));
    EXPECT_DOUBLE_EQ(
        platform::assets::child<platform::display::DisplayObject>(w->kindItem(kind), "currentAchievement")->alpha(),
        kind == 3 ? 1 : 0);
    EXPECT_FALSE(spinner(*w, kind)->visible());
  }
  EXPECT_NE(w->objective()->text().find(framework::language::LangParser::me().getString("RANK_TYPE_DESC_3")),
            std::string::npos);
  // Mended: the text ended in the challenge's "hands to win:" after the prize ("... and win 500 points hands to win:").
  const std::string prize = VideoPokerNorvelDataModel::me().rankData()->ammount();
  const std::string& objective = w->objective()->text();
  // Guards the subtraction below: sizes are unsigned, so a text shorter than the prize would wrap
  // round and make substr throw.
  ASSERT_GE(objective.size(), prize.size());
  EXPECT_EQ(objective.substr(objective.size() - prize.size()), prize) << objective;
  EXPECT_FALSE(w->backButton()->visible());

  click(*w->kindItem(5));
  EXPECT_EQ(requestsOf("getRanking").size(), 1u);
  EXPECT_EQ(requestsOf("getRanking")[0].params, (std::vector<std::string>{"5", "2", "0"}));
  EXPECT_TRUE(spinner(*w, 5)->visible());
  EXPECT_TRUE(spinner(*w, 5)->isPlaying());
  click(*w->kindItem(2));
  EXPECT_EQ(requestsOf("getRanking").size(), 1u) << "no kind takes clicks while one is asked for";

  // Another command's answer is not the ranking's.
  answer(
      SfsObject().set("_cmd", "getUnlockedStagesByUser").set("unlockedStages", json::array({stageJson(1, 1)}).dump()));
  // Time passing does not end the wait either; the window is still waiting after the foreign
  // answer and 400 ms.
  run(400);
  EXPECT_TRUE(w->waiting());
  // An error answer stops the spinner and gives the kinds their clicks back.
  answer(SfsObject().set("_cmd", "getRanking").set("_err", 6).set("_errDescription", "busy"));
  EXPECT_FALSE(w->waiting());
  EXPECT_FALSE(spinner(*w, 5)->visible());
  EXPECT_FALSE(spinner(*w, 5)->isPlaying());
  click(*w->kindItem(2));
  // Exactly two requests: the click on kind 2 made during the wait was dropped, not queued for
  // later.
  EXPECT_EQ(requestsOf("getRanking").size(), 2u);
  EXPECT_EQ(requestsOf("getRanking")[1].params[0], "2");
}

TEST_F(RankingWindowTest, TheRankingPageShowsThePodiumTheRowsAndTheUnitOfItsKind) {
  auto w = window();
  // Five entries split into three for the podium and two for the rows below it.
  json list = json::array({entry(1, 1500, "Ann Marie Lee"), entry(2, 1200, "Bo"), entry(3, 900, "Cy"),
                           entry(4, 800, "Dan de la Cruz"), entry(5, 700, "Eve")});
  struct Case {
    int kind;
    std::string value;
    bool objectiveShown;
  };
  // The unit depends on the kind: "$" for 1, hands for 3, points for 2 and 8. Only kind 3 shows
  // the objective, as it is the promotion's type.
  for (const Case& c : {Case{1, "1500$", false}, Case{3, "1500 hands", true}, Case{2, "1500 points", false},
                        Case{8, "1500 points", false}}) {
    click(*w->kindItem(c.kind));
    answerRanking(list);
    const auto& clip = w->clip();
    // List and ranking are frames 1 and 2 of one clip. The check is fatal because the lookups
    // after it need the ranking page's children.
    ASSERT_EQ(clip->currentFrame(), 2) << c.kind;
    // The podium shows only the first word of a name, while the rows show it whole.
    EXPECT_EQ(platform::assets::child<TextField>(clip, "mcPodium/txtName1")->text(), "Ann");
    EXPECT_EQ(platform::assets::child<TextField>(clip, "mcPodium/txtValue1")->text(), c.value) << c.kind;
    EXPECT_EQ(platform::assets::child<platform::display::MovieClip>(clip, "mcTitle/mcRankIco")->currentFrame(), c.kind);
    EXPECT_EQ(w->objective()->visible(), c.objectiveShown) << c.kind;
    if (!c.objectiveShown) {
      EXPECT_DOUBLE_EQ(platform::assets::child<platform::display::Sprite>(clip, "mcTitle")->y(), -310);
    }
    ASSERT_EQ(w->rows().size(), 2u);
    EXPECT_EQ(textOf(w->rows()[0]->view(), "userName"), "Dan de la Cruz");
    // Rows carry a plus sign and no unit, unlike the podium's values.
    EXPECT_EQ(textOf(w->rows()[0]->view(), "rankValue"), "+800");
    EXPECT_TRUE(w->backButton()->visible());
    // Going back to the list is also what lets the next case click its kind.
    click(*w->backButton());
    EXPECT_EQ(clip->currentFrame(), 1);
    ASSERT_TRUE(w->kindItem(c.kind));
  }

  // Two entries fill the first two places of the podium only.
  click(*w->kindItem(4));
  answerRanking(json::array({entry(1, 30, "Zed"), entry(2, 20, "Yan")}));
  EXPECT_EQ(platform::assets::child<TextField>(w->clip(), "mcPodium/txtName2")->text(), "Yan");
  // The third place is blank, with nothing left of the "Cy" that earlier rankings put there.
  EXPECT_EQ(platform::assets::child<TextField>(w->clip(), "mcPodium/txtName3")->text(), "");
  EXPECT_TRUE(w->rows().empty());

  click(*w->closeButton());
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace hudtest
