/*
 * Picks one catalogue item when the window is built, then fills the page each time the window is
 * put on the stage. The constructor wires the three permanent buttons once and leaves the window
 * at scale 0, and init() chooses between the offer page and the connect page from canBuy() and
 * starts the growth to full size. A purchase or a login request goes out on _sigBuy and leaves the
 * window up, while the permanent buttons all end in close().
 */
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/DisplayProps.hpp"

namespace games::videopokercontainer::view::shop {

using framework::buttons::Buttonize;
using framework::tools::output;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;
using videopoker::model::serverdata::ShopData;

namespace {

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

}  // namespace

// One pass is enough: a marked daily offer returns at once, and the fallbacks are only gathered on
// the way. With items pack A, pack B, daily D the result is D; without D it is B; with A alone it
// is an empty node, which init() takes as no offer.
pugi::xml_node ShopControllerSmall::chooseOffer(const std::vector<pugi::xml_node>& items) {
  pugi::xml_node firstOffer;
  std::vector<pugi::xml_node> packs;
  for (const pugi::xml_node item : items) {
    const int type = item.attribute("type").as_int();
    if (type == ShopData::TYPE_DAILY_OFFER) {
      // The mere presence of the attribute counts, whatever its value.
      if (item.attribute("shopmini")) return item;
      if (!firstOffer) firstOffer = item;
    } else if (type == ShopData::TYPE_SHOP_PACK) {
      packs.push_back(item);
    }
  }
  if (firstOffer) return firstOffer;
  return packs.size() >= 2 ? packs[1] : pugi::xml_node();
}

ShopControllerSmall::ShopControllerSmall(const platform::assets::AssetLibrary& library,
                                         platform::tween::Tweener& tweener, platform::browser::Browser* browser)
    : AbstractWindow(library.create(SYMBOL)), _tweener(tweener), _catalogue(ShopData::result), _terms(browser) {
  // The node is only a handle into its XML document; _catalogue shares ownership of the document
  // so that the handle stays usable as long as the window.
  _offer = chooseOffer(ShopData::getItems());
  auto& buttons = Buttonize::me();
  buttons.createSimple(platform::assets::child<Sprite>(clip(), "btnClose"), [this](auto&) { close(RESULT_NO); });
  buttons.createSimple(platform::assets::child<Sprite>(clip(), "btnShop"), [this](auto&) { close(RESULT_YES); });
  buttons.createSimple(platform::assets::child<Sprite>(clip(), "btnFreeChips"), [this](auto&) {
    // Listeners hear of the wish for free chips before they get the "no" of close().
    _sigAdCampaign.dispatch();
    close(RESULT_NO);
  });
  setScale(0);
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &ShopControllerSmall::onAddedToStage);
}

// The tweener is held by reference and may outlive the window, so its tweens on the window end
// here.
ShopControllerSmall::~ShopControllerSmall() { _tweener.killTweensOf(this); }

std::shared_ptr<MovieClip> ShopControllerSmall::clip() const { return std::dynamic_pointer_cast<MovieClip>(view()); }

void ShopControllerSmall::onAddedToStage(platform::display::Event& event) {
  if (event.target() != this) return;
  output("ShopController.onAddedToStage()");
  init();
}

void ShopControllerSmall::init() {
  setVisible(true);
  const auto view = clip();
  platform::assets::child<TextField>(view, "btnFreeChips/labelText")->setText(text("IDS_GET_FREE_CHIPS"));
  platform::assets::child<TextField>(view, "btnShop/labelText")->setText(text("IDS_GO_TO_STORE"));
  if (model::VideoPokerNorvelDataModel::me().canBuy()) {
    output("fillRenderers");
    view->gotoAndStop(1);
    auto renderer = platform::assets::child<Sprite>(view, "itemRenderer");
    // Without an offer only the item is hidden; the buttons and texts of the page stay.
    renderer->setVisible(bool(_offer));
    if (_offer) {
      output("pinto item en tienda");
      _renderer = std::make_unique<ShopItemRenderer>(renderer, _offer, OFFER_COINS, [this](ShopItemRenderer& r) {
        // The selection is stored in ShopData before the signal, so that listeners of _sigBuy
        // already find it there.
        ShopData::setItemData(r.xmlData());
        ShopData::itemId = r.id();
        _sigBuy.dispatch(r.id());
      });
    }
    if (auto title = platform::assets::findChild<TextField>(*view, "txtTitle")) title->setText(text("IDS_CHIP_PACKS"));
    const auto terms = platform::assets::child<TextField>(view, "txtTerms");
    terms->setText(text("IDS_SHOP_TERMS"));
    _terms.arm(terms);
  } else {
    view->gotoAndStop(2);
    platform::assets::child<TextField>(view, "txtCaption")->setText(text("BUYWITHFB"));
    platform::assets::child<TextField>(view, "btnFacebook/labelStatic")->setText(text("IDS_CONNECT"));
    // init() can run again on the same view, and the flag keeps the button from being wired twice.
    if (!_loginPageArmed) {
      _loginPageArmed = true;
      // Only the social button asks for the login; the other buttons do their own work alone.
      Buttonize::me().create(platform::assets::child<MovieClip>(view, "btnFacebook"),
                             [this](auto&) { _sigBuy.dispatch(-1); });
    }
  }
  platform::tween::TweenOptions grow;
  grow.ease = platform::tween::ease::bounceOut;
  // shared_from_this() needs an owning shared_ptr, which does not exist yet in the constructor, so
  // the growth starts here.
  _tweener.to(shared_from_this(), GROW_SECONDS, platform::tween::DisplayProps{.scale = 1}, std::move(grow));
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackPage("ShopMini");
}

// The window is already hidden when listeners run, and the result comes before sigClose. The
// window must survive the first dispatch, as the second still uses it.
void ShopControllerSmall::close(const std::string& result) {
  setVisible(false);
  _sigResult.dispatch(*this, result);
  AbstractWindow::sigClose().dispatch(*this);
}

}  // namespace games::videopokercontainer::view::shop
