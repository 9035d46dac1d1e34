#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "platform/render/Renderer.hpp"
#include "support/PixelDifference.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

// Frames of the lobby drawn only where something changed must equal, pixel for pixel, the same frames
// drawn in full: a stage just unlocked celebrated (its arrow and rockets inside the world's bitmap
// cache), then the world sliding to the next zone and back; the chip shop opened over it and closed. Two renderers show the one stage: the first
// draws its frames as the loop goes, from kept layers and pictures brought up to date where their parts
// changed; the second draws the whole screen whenever compared, filling every shape and drawing every
// picture afresh.

namespace hudtest {
namespace {

using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::hud::lobby::HudLobbyState;

class LobbyDamage : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    auto made = platform::render::Renderer::create(*stage, {.headless = true});
    ASSERT_TRUE(made.ok()) << made.error().message;
    tracked = std::move(*made);
    made = platform::render::Renderer::create(*stage, {.headless = true, .keepFills = false, .keepPictures = false});
    ASSERT_TRUE(made.ok()) << made.error().message;
    full = std::move(*made);
    json unlocked = json::array();
    for (int id = 1; id <= 5; ++id) unlocked.push_back(stageJson(id, id));
    signIn(userState(25000, 4, 300, 2), unlocked);
    VideoPokerNorvelDataModel::me().stageData()->getStageById(2)->setCelebrate(true);
  }
  void TearDown() override {
    tracked.reset();
    full.reset();
    HudFixture::TearDown();
  }

  /** A new HUD in the lobby, its top gainers and daily bonus answered. */
  void enterLobby() {
    hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(100);
    answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", "[]"));
    answer(SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
    lobby = std::dynamic_pointer_cast<HudLobbyState>(hud->holder()->currentState());
    ASSERT_TRUE(lobby);
  }

  /** Compares the frame the tracking renderer has with a frame drawn in full now. */
  void compare(const std::string& moment) {
    ++compared;
    testsupport::expectSameAsWholeFrame(*tracked, *full, moment, VP_BINARY_DIR "/visual/container/lobby_damage");
  }

  /** Runs the loop frame by frame, comparing every frame. */
  void play(std::int64_t ms, const std::string& moment) {
    constexpr int kFrameMs = 33;
    for (std::int64_t t = 0; t < ms; t += kFrameMs) {
      run(kFrameMs);
      compare(moment + " +" + std::to_string(t) + " ms");
    }
  }

  std::unique_ptr<platform::render::Renderer> tracked, full;
  std::shared_ptr<HudState> hud;
  std::shared_ptr<HudLobbyState> lobby;
  int compared = 0;
};

TEST_F(LobbyDamage, ACelebrationAndSlidesToTheNextZoneAndBackMatchFullFrames) {
  enterLobby();
  play(3000, "celebration");
  const auto framesBefore = tracked->framesDrawn();
  const auto pixelsBefore = tracked->pixelsDrawn();
  click(*lobby->world().panButtons().right());
  play(700, "slide to zone 2");
  click(*lobby->world().panButtons().left());
  play(700, "slide back to zone 1");
  play(1500, "celebration after the slides");
  EXPECT_GT(compared, 150);
  // The celebration redrew far less than whole frames, or this compared nothing worth comparing.
  const double area = double(stage->stageWidth()) * stage->stageHeight();
  EXPECT_LT(double(pixelsBefore), 0.2 * area * double(framesBefore));
  EXPECT_GT(tracked->framesDrawn(), framesBefore + 40);
}

// The chip shop opened over the lobby, browsed pack by pack and closed, three times: each window is made
// anew from the library, so the later ones draw their scaled pictures from the texels the first kept.
TEST_F(LobbyDamage, TheShopOpenedBrowsedAndClosedAgainMatchesFullFrames) {
  using games::videopoker::model::serverdata::ShopData;
  std::string packs;
  for (int id = 1; id <= 6; ++id)
    packs += "<item id=\"" + std::to_string(id) + "\" type=\"1\" nameId=\"p\"><quantity>" + std::to_string(id * 5000) +
             "</quantity><prize_tag>" + std::to_string(id) + ",99 €</prize_tag><sale>" + (id > 4 ? "20" : "") +
             "</sale></item>";
  ASSERT_TRUE(ShopData::parse("<shop><packs>" + packs + "</packs><offers/></shop>"));
  enterLobby();
  play(300, "lobby");
  for (int round = 1; round <= 3; ++round) {
    const std::string name = "shop " + std::to_string(round);
    hud->topBar()->onShowShop();
    play(100, name + " opened");
    const auto& shop = hud->topBar()->shopWindow();
    ASSERT_TRUE(shop);
    for (const auto& pack : shop->renderers()) {
      const auto box = pack->clip()->getBounds(nullptr);
      stage->pointerMove(box.x + box.width / 2, box.y + box.height / 2);
      play(33, name + " over pack " + std::to_string(pack->id()));
    }
    hud->topBar()->onShowShop();
    play(100, name + " closed");
  }
  EXPECT_GT(tracked->keptSamplesDrawn(), 50u);
  EXPECT_EQ(full->keptSamplesDrawn(), 0u);
  ShopData::result.reset();
}

}  // namespace
}  // namespace hudtest
