// The chip shop window in the top bar: its grid of packs, what a pack shows and buys, the social page
// whose social button alone asks for the login, and one purchase per click however often the shop was
// opened and the HUD built again.

#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"

#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/view/shop/ShopController.hpp"
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"
#include "platform/assets/Child.hpp"
#include "platform/browser/RecordingBrowser.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::view::hud::topbar::TopBarController;
using games::videopokercontainer::view::shop::ShopController;

/** A catalogue of `packs` credit packs (ids 1, 2, ...) and a daily offer. */
std::string catalogue(int packs) {
  // Only pack 1 has a sale (20) and only pack 3 carries the bestoffer attribute, so each special
  // look can be pinned to one pack. Pack n holds n * 1000 credits at "n,99 €": pack 2 gives 2000
  // credits for "2,99 €". The offer with id 31 stands outside the packs, and the tests expect no
  // renderer for it.
  std::string items;
  for (int id = 1; id <= packs; ++id) {
    items += "<item id=\"" + std::to_string(id) + "\" type=\"1\" nameId=\"p" + std::to_string(id) + "\"" +
             (id == 3 ? " bestoffer=\"false\"" : "") + "><quantity>" + std::to_string(id * 1000) +
             "</quantity><prize_tag>" + std::to_string(id) + ",99 €</prize_tag><sale>" + (id == 1 ? "20" : "") +
             "</sale></item>";
  }
  return "<shop><packs>" + items +
         "</packs><offers><item id=\"31\" type=\"3\" nameId=\"o\"><quantity>1</quantity>"
         "<prize_tag>0,99 €</prize_tag><sale/></item></offers></shop>";
}

class ShopTest : public HudFixture {
 protected:
  // Puts a fresh user with 1000 credits into the shared model before the bar is built, then hands
  // the bar to the stage. A test that builds several bars removes each one itself.
  std::shared_ptr<TopBarController> bar(games::videopokercontainer::view::hud::topbar::PageCall page = {}) {
    auto& model = VideoPokerNorvelDataModel::me();
    model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>());
    model.userData()->updateUserState(userState(1000));
    auto made = std::make_shared<TopBarController>(*library, loop, tweener, &browser, std::move(page));
    made->setPosition(480, 30);
    stage->addChild(made);
    return made;
  }
  // onShowShop is a toggle: called while the window is open, it closes it. The result is the open
  // window after an odd number of calls on a fresh bar, and null after a closing one, so callers
  // assert it before use.
  std::shared_ptr<ShopController> open(TopBarController& b) {
    b.onShowShop();
    run(10);
    return b.shopWindow();
  }
  // Finds a child of the shop's view by its instance name; a wrong name or type shows up only when
  // the result is used.
  template <typename T>
  std::shared_ptr<T> part(const ShopController& shop, const char* name) {
    return platform::assets::child<T>(shop.view(), name);
  }

  // Bars and the small shop get a pointer to it. Opened pages are recorded here, so a test can
  // count them and clear the record between steps.
  platform::browser::RecordingBrowser browser;
};

TEST_F(ShopTest, TheFirstSixPacksAreDrawnLastFirstWithTheirPricesSalesAndBestOffer) {
  // The platform decides which page the shop shows: on "web" without a social login it would be
  // the login page, with no packs to check.
  framework::config::ConfigData::me().setValue("platform", "desktop");
  const struct {
    // Five packs leave the grid partly filled, six fill it, and eight show that the cut comes
    // before the reversal: packs 7 and 8 are dropped and the rest run 6 to 1, not 8 to 3.
    int packs;
    std::vector<int> drawn;
  } cases[] = {{5, {5, 4, 3, 2, 1}}, {6, {6, 5, 4, 3, 2, 1}}, {8, {6, 5, 4, 3, 2, 1}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ShopData::parse(catalogue(c.packs)));
    auto b = bar();
    auto shop = open(*b);
    ASSERT_TRUE(shop);
    std::vector<int> ids;
    for (const auto& r : shop->renderers()) ids.push_back(r->id());
    EXPECT_EQ(ids, c.drawn) << c.packs << " packs";
    // The bar leaves the stage before the next catalogue is parsed, so each case looks at its own
    // window alone.
    stage->removeChild(b.get());
  }
  // Six packs, two a row from (45, 400): rows (6, 5), (4, 3), (2, 1).
  ASSERT_TRUE(ShopData::parse(catalogue(6)));
  auto b = bar();
  auto shop = open(*b);
  // Columns lie 270 apart and rows 110. Index 3 is the second column of the second row: 45 + 270 =
  // 315 and 400 + 110 = 510.
  const std::vector<std::pair<double, double>> grid{{45, 400},  {315, 400}, {45, 510},
                                                    {315, 510}, {45, 620},  {315, 620}};
  for (std::size_t i = 0; i < grid.size(); ++i) {
    EXPECT_EQ(shop->renderers()[i]->clip()->x(), grid[i].first) << i;
    EXPECT_EQ(shop->renderers()[i]->clip()->y(), grid[i].second) << i;
  }
  // With six packs, index i holds pack 6 - i, so the first pack is the last renderer. Its bonus is
  // worked out from the sale: 1000 * 20 / 100 = 200, shown beside the base amount and not added to
  // it.
  const auto& first = *shop->renderers()[5];  // pack 1: 1000 credits at 20 %
  EXPECT_EQ(platform::assets::child<platform::display::TextField>(first.clip(), "txtAmmount")->text(), "1000 + 200");
  EXPECT_EQ(platform::assets::child<platform::display::TextField>(first.clip(), "promoMC/label")->text(), "20%");
  EXPECT_EQ(platform::assets::child<platform::display::TextField>(first.clip(), "buyBtn/label")->text(), "1,99 €");
  // An empty sale element hides the promotion badge and leaves the amount without a "+" part.
  const auto& plain = *shop->renderers()[4];  // pack 2: no sale
  EXPECT_FALSE(platform::assets::child<platform::display::Sprite>(plain.clip(), "promoMC")->visible());
  EXPECT_EQ(platform::assets::child<platform::display::TextField>(plain.clip(), "txtAmmount")->text(), "2000");
  // Index 3 is pack 3, whose attribute reads "false". Its presence alone moves the buy button to
  // frame 2, while a pack without it stays on frame 1.
  EXPECT_EQ(
      platform::assets::child<platform::display::MovieClip>(shop->renderers()[3]->clip(), "buyBtn")->currentFrame(), 2)
      << "a best offer whatever its value";
  EXPECT_EQ(platform::assets::child<platform::display::MovieClip>(plain.clip(), "buyBtn")->currentFrame(), 1);
  // 150 * 15 / 100 is 22.5: the fraction is kept, neither rounded nor cut.
  EXPECT_EQ(games::videopokercontainer::view::shop::ShopItemRenderer::extraCredits(150, 15), "22.5");
}

// The phone settings' grid (the phones' and the iPad's) puts its columns 410 apart: its packs fill them,
// so the two columns read as one window (they stood 160 apart), inside the panel and on a phone's screen.
TEST_F(ShopTest, ThePhoneGridsTwoColumnsReadAsOneWindowOnTheScreen) {
  // These settings are shared by the whole process, so the grid set here stays in force until the
  // test takes it out again.
  auto& looks = games::videopoker::settings::VideoPokerSettings::me();
  auto settings = std::make_shared<games::videopoker::settings::ShopSettings>();
  settings->itemSize = platform::display::Rectangle{0, 0, 410, 160};
  settings->itemsPosition = platform::display::Point{-370, 200};
  settings->itemsPerRow = 2;
  looks.setShopSettings(settings);
  ASSERT_TRUE(ShopData::parse(catalogue(6)));
  for (const char* platformName : {"android", "ipad"}) {
    SCOPED_TRACE(platformName);
    framework::config::ConfigData::me().setValue("platform", platformName);
    auto b = bar();
    auto shop = open(*b);
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->renderers().size(), 6u);
    // Panel, packs and window are all measured in the stage's coordinates, so scaling or offsets
    // of the containers between them are already included when they are compared.
    const auto panel = part<platform::display::DisplayObject>(*shop, "panel")->getBounds(stage.get());
    for (std::size_t i = 0; i + 1 < 6; i += 2) {  // rows (6, 5), (4, 3), (2, 1)
      const auto left = shop->renderers()[i]->clip()->getBounds(stage.get());
      const auto right = shop->renderers()[i + 1]->clip()->getBounds(stage.get());
      // A negative gap would mean overlapping packs, and one above 30 would split the grid into
      // two separate columns again.
      EXPECT_GE(right.x - left.right(), 0) << "row " << i / 2;
      EXPECT_LE(right.x - left.right(), 30) << "row " << i / 2;
      // Both outer edges keep at least 10 units of the panel visible around the packs.
      EXPECT_GE(left.x - panel.x, 10);
      EXPECT_GE(panel.right() - right.right(), 10);
    }
    // The bounds of the whole window, not only its packs, must fit the 960 wide stage.
    const auto window = shop->getBounds(stage.get());
    EXPECT_GE(window.x, 0);
    EXPECT_LE(window.right(), 960);
    stage->removeChild(b.get());
  }
  // Takes the phone grid out of the shared settings, so that later tests do not lay out their
  // shops with it.
  looks.setShopSettings(nullptr);
}

TEST_F(ShopTest, OneClickIsOnePurchaseHoweverOftenTheShopOpenedAndTheHudWasBuilt) {
  ASSERT_TRUE(ShopData::parse(catalogue(6)));
  int relayed = 0;
  std::vector<int> ids;
  // Each round opens and closes a shop on a bar that is then thrown away. Anything such a bar left
  // registered would still be there when the last bar is clicked.
  for (int login = 0; login < 3; ++login) {  // every re-login builds a new HUD and its bar
    auto old = bar();
    open(*old);
    open(*old);  // and closes again
    stage->removeChild(old.get());
  }
  auto b = bar();
  b->sigBuy.add([&](int id) {
    ++relayed;
    ids.push_back(id);
  });
  // Open, close, open: the click below lands on a window that was set up for the second time on
  // this bar.
  open(*b);
  open(*b);
  auto shop = open(*b);
  ASSERT_TRUE(shop);
  // Index 1 holds pack 5, so place and id differ and a renderer that reported its place would be
  // caught.
  click(*shop->renderers()[1]->clip());  // pack 5
  EXPECT_EQ(relayed, 1);
  EXPECT_EQ(ids, std::vector<int>{5}) << "the pack's id, never its place";
  // The same click leaves the chosen id and the pack's own XML in ShopData's static fields, where
  // code outside the bar can read them.
  EXPECT_EQ(ShopData::itemId, 5);
  ASSERT_TRUE(ShopData::itemData);
  EXPECT_STREQ(ShopData::itemData->document_element().attribute("nameId").value(), "p5");
  EXPECT_TRUE(b->shopWindow()) << "the window stays open";
}

TEST_F(ShopTest, TheHostingPageHearsOfTheShopAndOfANewLevel) {
  ASSERT_TRUE(ShopData::parse(catalogue(6)));
  framework::config::ConfigData::me().setValue("username", "an_17");
  std::vector<std::string> calls;
  // Each call is flattened to the function name followed by its arguments, joined by commas, so
  // one string comparison covers name, arguments and order.
  auto b = bar([&](const std::string& function, const std::vector<std::string>& args) {
    calls.push_back(function);
    for (const auto& arg : args) calls.back() += "," + arg;
  });
  // The three toggles give open, close and open. closeShop then closes with a different label,
  // ending in "-- compra", so the two ways of closing stay distinguishable to the page.
  open(*b);
  open(*b);
  open(*b);
  b->closeShop();
  b->closeShop();  // closed already: nothing to report
  // The model is changed first and the bar told afterwards, because the bar compares on
  // updateUserState. The state now says level 2, while the argument expected in the report is 1.
  VideoPokerNorvelDataModel::me().userData()->updateUserState(
      {{"nivelExperiencia", {{"nivel", 2}, {"puntosDesde", 1000}, {"puntosHasta", 2000}}}});
  b->updateUserState();
  EXPECT_EQ(calls, (std::vector<std::string>{"gaTrackEvent,an_17,Compra,Usuario abre ventana",
                                             "gaTrackEvent,an_17,Compra,Usuario cierra ventana",
                                             "gaTrackEvent,an_17,Compra,Usuario abre ventana",
                                             "gaTrackEvent,an_17,Compra,Usuario cierra ventana -- compra",
                                             "gaTrackEvent,an_17,Experiencia,Nivel,1"}));
}

TEST_F(ShopTest, OnTheSocialPageOnlyTheSocialButtonAsksForTheLoginAndCloseOnlyCloses) {
  auto& settings = framework::config::ConfigData::me();
  settings.setValue("platform", "web");
  // With this value unset on the web platform the shop opens on its login page. The catalogue is
  // full, yet no renderer is built.
  settings.setValue("idFacebook", framework::config::ConfigValue());  // a web player without a social login may not buy
  ASSERT_TRUE(ShopData::parse(catalogue(6)));
  auto b = bar();
  std::vector<int> asked;
  std::vector<bool> shops;
  b->sigBuy.add([&](int id) { asked.push_back(id); });
  b->sigShop.add([&](bool open) { shops.push_back(open); });
  auto shop = open(*b);
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->view()->currentFrame(), ShopController::LOGIN_PAGE);
  EXPECT_TRUE(shop->renderers().empty());
  click(*part<platform::display::TextField>(*shop, "txtCaption"));
  EXPECT_TRUE(asked.empty()) << "a click beside the button asks for nothing";
  // The login request travels over sigBuy like a purchase, with -1 in place of a pack id, so
  // listeners must tell the two apart.
  click(*part<platform::display::MovieClip>(*shop, "btnFacebook"));
  EXPECT_EQ(asked, std::vector<int>{-1});
  // The close button must add nothing to the asked ids: the list still holds the single -1
  // afterwards. sigShop reports true for the opening and false for this closing.
  click(*part<platform::display::Sprite>(*shop, "btnClose"));
  run(10);
  EXPECT_EQ(asked, std::vector<int>{-1}) << "closing asks for no login";
  EXPECT_FALSE(b->shopWindow());
  EXPECT_EQ(shops, (std::vector<bool>{true, false}));
}

// Each click on the terms line opens the privacy policy once, however often the window was set up; the
// maker's site is a setting, and without it nothing opens.
TEST_F(ShopTest, TheTermsLineOfEitherShopOpensThePrivacyPolicyOncePerClick) {
  auto& settings = framework::config::ConfigData::me();
  settings.setValue("platform", "desktop");
  settings.setValue("webSite", "https://maker.test/");
  ASSERT_TRUE(ShopData::parse(catalogue(6)));
  auto b = bar();
  auto shop = open(*b);
  ASSERT_TRUE(shop);
  // If a second init added another listener to the terms line, one click would record two pages.
  shop->init();  // set up again, as each time it stands on the stage
  click(*part<platform::display::TextField>(*shop, "txtTerms"));
  EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://maker.test/private-policy/"});

  browser.clear();
  // The small shop is built without a bar and placed on the stage directly, so it needs the
  // browser passed to it here.
  auto small =
      std::make_shared<games::videopokercontainer::view::shop::ShopControllerSmall>(*library, tweener, &browser);
  stage->addChild(small);
  run(500);
  // view() is cast to a container because the lookup by name needs one.
  const auto smallTerms = platform::assets::child<platform::display::TextField>(
      std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(small->view()), "txtTerms");
  click(*smallTerms);
  click(*smallTerms);
  EXPECT_EQ(browser.opened().size(), 2u);

  browser.clear();
  // The setting changes while the small window is already standing, so this also shows that the
  // site is read at the click and not kept from construction.
  settings.setValue("webSite", "");
  click(*smallTerms);
  EXPECT_TRUE(browser.opened().empty()) << "no site, no page";
}

}  // namespace
}  // namespace hudtest
