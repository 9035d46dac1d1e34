/*
 * Checks the look a machine start leaves in the process-wide settings, which depends on what ran
 * before it. Alone, VideoPokerSettings::run() fills in the standalone values; after the phone or
 * web container settings it keeps what they put in place and supplies the rest. Button filters are
 * the exception: the machine start sets them to none in each case tested, while the container's
 * button colours stay. Running the container settings first is therefore essential to getting
 * their look.
 */
#include "games/videopoker/settings/VideoPokerSettings.hpp"

#include <gtest/gtest.h>

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSmartPhoneSettings.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeFilterCatalog;
using games::videopoker::settings::VideoPokerSettings;
using games::videopokercontainer::settings::VideoPokerNorvelSettings;
using games::videopokercontainer::settings::VideoPokerNorvelSmartPhoneSettings;
using platform::display::BitmapFilterPtr;
using platform::display::Point;
using platform::display::Rectangle;

// The stock filter a slot holds, told apart by its properties (each catalogue call builds a new one).
bool same(const BitmapFilterPtr& a, const BitmapFilterPtr& b) {
  // Comparing pointers would fail even for equal filters. A null on either side never matches, not
  // even another null.
  return a && b && a->typeName() == b->typeName() && a->properties() == b->properties();
}

class VideoPokerSettingsTest : public ::testing::Test {
 protected:
  void expectNoneFilters() {
    const auto& f = Buttonize::me().filters();
    // A failed ASSERT in a helper leaves only the helper, not the calling test; here it keeps the
    // empty optional from being dereferenced.
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(same(f->rollOver, ButtonizeFilterCatalog::NONE()));
    EXPECT_TRUE(same(f->mouseDown, ButtonizeFilterCatalog::NONE()));
    EXPECT_TRUE(same(f->rollOut, ButtonizeFilterCatalog::NONE()));
  }
  void expectColors(std::uint32_t over, std::uint32_t out) {
    const auto& c = Buttonize::me().colors();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->rollOver, over);
    EXPECT_EQ(c->rollOut, out);
  }

  // The settings live in singletons and run() keeps existing records, so without a reset one
  // test's values would decide the next one's result.
  testsupport::ProcessStateGuard processState;
};

TEST_F(VideoPokerSettingsTest, StandaloneMachineRunFillsTheStandaloneLook) {
  VideoPokerSettings::run();
  const auto& s = VideoPokerSettings::me();

  ASSERT_TRUE(s.logoSettings());
  EXPECT_TRUE(s.logoSettings()->items.empty());

  const auto t = s.tauleSettings();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->itemHeight, 20);
  EXPECT_EQ(t->nameColor, 0xFFFFFFu);
  EXPECT_EQ(t->nameColorSel, 0xFFFF00u);
  EXPECT_EQ(t->nameSize, 18);
  EXPECT_EQ(t->valueColor, 0xC19793u);
  EXPECT_EQ(t->valueColorSel, 0xC19793u);
  EXPECT_EQ(t->valueColorIdle, 0xFFFFFFu);
  EXPECT_EQ(t->valueColorResalte, 0u);
  EXPECT_EQ(t->valueSize, 18);
  // Left unset rather than set to 0,0, so a missing position can be told from a real one.
  EXPECT_FALSE(t->rendererPos.has_value());
  EXPECT_EQ(t->initColX, 201);
  EXPECT_EQ(t->colWidth, 72);
  EXPECT_TRUE(t->items.empty());

  const auto c = s.cardAnimSettings();
  // The positions and rotations may be unset, so they are checked before being dereferenced below.
  ASSERT_TRUE(c && c->posIni && c->posFin && c->rotIni && c->rotFin);
  EXPECT_EQ(*c->posIni, (Point{93, -366}));
  // All five cards start from the single posIni and each ends in its own slot. The steps are 188,
  // 188, 188 and 189, so the slots cannot be computed from one fixed spacing.
  const std::array<Point, 5> slots{Point{102, 10}, Point{290, 10}, Point{478, 10}, Point{666, 10}, Point{855, 10}};
  EXPECT_EQ(*c->posFin, slots);
  EXPECT_EQ(*c->rotIni, (std::array<int, 5>{-90, -90, -90, -90, -90}));
  EXPECT_EQ(*c->rotFin, (std::array<double, 5>{0, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(c->dealSpeed, 0.2);
  EXPECT_FALSE(c->holdFunction) << "the cards show their standard hold look";
  EXPECT_FALSE(c->holdFreesSnapshot);

  const auto m = s.machineSettings();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->rankThumbSize, (Rectangle{0, 0, 120, 120}));
  EXPECT_EQ(m->rankItems, 6);
  EXPECT_EQ(m->rankPosition, (Point{570, 266}));
  // The container looks have these two the other way round: an advanced tutorial and no
  // achievements.
  EXPECT_FALSE(m->hasAdvancedTutorial);
  EXPECT_TRUE(m->hasAchievements);

  // Of the three looks only the phone one has shop settings, so code reading them must expect
  // null.
  EXPECT_FALSE(s.shopSettings());
  ASSERT_TRUE(s.rankingSettings());
  EXPECT_EQ(s.rankingSettings()->imageRect, (Rectangle{0, 0, 81, 52}));
  EXPECT_TRUE(s._showRanking);

  expectNoneFilters();
  expectColors(0xFFFFFF, 0x441D25);
}

TEST_F(VideoPokerSettingsTest, ASecondMachineKeepsEveryRecordOfTheFirst) {
  VideoPokerSettings::run();
  const auto& s = VideoPokerSettings::me();
  // These are shared handles to the records themselves, so the comparisons below prove that the
  // same objects remain, not merely equal values.
  const auto logo = s.logoSettings();
  const auto taule = s.tauleSettings();
  const auto cards = s.cardAnimSettings();
  const auto machine = s.machineSettings();
  const auto ranking = s.rankingSettings();
  // Marks the record: a second run that kept the object but cleared its list would leave 0 items
  // instead of 1.
  logo->items.push_back("kept");

  VideoPokerSettings::run();
  EXPECT_EQ(s.logoSettings(), logo);
  EXPECT_EQ(s.logoSettings()->items.size(), 1u);
  EXPECT_EQ(s.tauleSettings(), taule);
  EXPECT_EQ(s.cardAnimSettings(), cards);
  EXPECT_EQ(s.machineSettings(), machine);
  EXPECT_EQ(s.rankingSettings(), ranking);
}

TEST_F(VideoPokerSettingsTest, PhoneValuesLastThroughEveryMachineRun) {
  // Must come before the machine starts, whose defaults give way to the values already present.
  VideoPokerNorvelSmartPhoneSettings::run();
  const auto& flags = VideoPokerNorvelSettings::me();
  EXPECT_TRUE(flags._showShopButton);
  EXPECT_FALSE(flags._autoLoginWithFacebook);
  EXPECT_TRUE(flags._menuFacebookLoginEnabled);
  EXPECT_EQ(flags._menuFacebookButtonFrame, 2);
  EXPECT_FALSE(Buttonize::me().filters().has_value()) << "the phones set no filters before the first machine";

  // Run twice, as when a second machine opens: the phone values must outlast both the first fill
  // and the repeat.
  VideoPokerSettings::run();
  VideoPokerSettings::run();
  const auto& s = VideoPokerSettings::me();
  const auto c = s.cardAnimSettings();
  ASSERT_TRUE(c && c->posFin);
  // The phone replaces only where the cards end; the starting point and deal speed checked below
  // equal the standalone ones.
  const std::array<Point, 5> slots{Point{88, 12}, Point{270, 12}, Point{450, 12}, Point{630, 12}, Point{811, 12}};
  EXPECT_EQ(*c->posFin, slots);
  EXPECT_EQ(*c->posIni, (Point{93, -366}));
  EXPECT_DOUBLE_EQ(c->dealSpeed, 0.2);
  EXPECT_TRUE(c->holdFreesSnapshot) << "phones free a released card's snapshot";

  const auto m = s.machineSettings();
  EXPECT_EQ(m->rankThumbSize, (Rectangle{0, 0, 81, 52}));
  EXPECT_EQ(m->rankItems, 5);
  EXPECT_EQ(m->rankPosition, (Point{78, 564}));
  EXPECT_TRUE(m->hasAdvancedTutorial);
  EXPECT_FALSE(m->hasAchievements);

  const auto shop = s.shopSettings();
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->itemSize, (Rectangle{0, 0, 410, 160}));
  EXPECT_EQ(shop->itemsPosition, (Point{-370, 200}));
  EXPECT_EQ(shop->itemsPerRow, 2);
  EXPECT_EQ(s.rankingSettings()->imageRect, (Rectangle{0, 0, 81, 52}));

  expectNoneFilters();
  // The phone's colours survive both runs; a standalone start would have left 0xFFFFFF and
  // 0x441D25.
  expectColors(0xFFEB2B, 0xFFFFFF);
}

TEST_F(VideoPokerSettingsTest, WebHoverShadowLastsUntilTheFirstMachine) {
  // Reads the flags before any run, so the changes below can be credited to the web settings. The
  // reference stays bound to the same object and sees them.
  const auto& flags = VideoPokerNorvelSettings::me();
  EXPECT_FALSE(flags._showShopButton);
  EXPECT_FALSE(flags._autoLoginWithFacebook);
  EXPECT_FALSE(flags._menuFacebookLoginEnabled);
  EXPECT_EQ(flags._menuFacebookButtonFrame, 0);

  VideoPokerNorvelSettings::run();
  EXPECT_TRUE(flags._showShopButton);
  EXPECT_TRUE(flags._autoLoginWithFacebook);
  EXPECT_FALSE(flags._menuFacebookLoginEnabled);
  // The web uses frame 3 with the menu login off, where the phone uses frame 2 with it on.
  EXPECT_EQ(flags._menuFacebookButtonFrame, 3);
  const auto& f = Buttonize::me().filters();
  ASSERT_TRUE(f.has_value());
  EXPECT_TRUE(same(f->rollOver, ButtonizeFilterCatalog::DROP_SHADOW()));
  EXPECT_TRUE(same(f->mouseDown, ButtonizeFilterCatalog::NONE()));
  EXPECT_TRUE(same(f->rollOut, ButtonizeFilterCatalog::NONE()));
  expectColors(0xFFEB2B, 0xFFFFFF);

  VideoPokerSettings::run();
  // The hover shadow is gone after the first machine start, yet the colours set in the same web
  // run are kept.
  expectNoneFilters();
  expectColors(0xFFEB2B, 0xFFFFFF);
  const auto m = VideoPokerSettings::me().machineSettings();
  EXPECT_EQ(m->rankThumbSize, (Rectangle{0, 0, 81, 52}));
  EXPECT_EQ(m->rankItems, 5);
  // Size and item count match the phone's, but the ranking has its own place on the web.
  EXPECT_EQ(m->rankPosition, (Point{690, 110}));
  EXPECT_TRUE(m->hasAdvancedTutorial);
  EXPECT_FALSE(m->hasAchievements);
  // The web branch deals on the standalone slots.
  EXPECT_EQ(VideoPokerSettings::me().cardAnimSettings()->posFin->at(4), (Point{855, 10}));
  EXPECT_FALSE(VideoPokerSettings::me().shopSettings());
}

}  // namespace
