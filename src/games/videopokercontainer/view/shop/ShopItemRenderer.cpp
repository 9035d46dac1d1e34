/*
 * Fills one pack's clip from its catalogue node while constructing; after that only the mouse
 * listeners act. Quantity, price and sale are read from child elements, the id and the best-offer
 * mark from attributes. The click listener holds `this`, so the renderer must stay alive at the
 * same address while the clip can be clicked. The hover listeners hold just the coins clip, which
 * they share, and switch it between two scales.
 */
#include "games/videopokercontainer/view/shop/ShopItemRenderer.hpp"

#include <charconv>

#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/DisplayProps.hpp"

namespace games::videopokercontainer::view::shop {

using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

namespace {

constexpr double kCoinsIdle = 0.6;
constexpr double kCoinsPointed = 0.7;

std::string textOf(pugi::xml_node item, const char* child) { return item.child(child).text().as_string(); }

}  // namespace

std::string ShopItemRenderer::extraCredits(double quantity, double sale) {
  char text[32];
  // The shortest form drops trailing zeros: 200 at 15 gives "30", not "30.0". No double needs more
  // than 24 characters in this form, so the buffer of 32 cannot run out.
  const auto end = std::to_chars(text, text + sizeof text, quantity / 100 * sale).ptr;
  return std::string(text, end);
}

// An item without an id gets -1.
ShopItemRenderer::ShopItemRenderer(std::shared_ptr<Sprite> clip, pugi::xml_node item, int coinsFrame,
                                   std::function<void(ShopItemRenderer&)> onClick)
    : _clip(std::move(clip)), _item(item), _id(item.attribute("id").as_int(-1)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_clip);
  auto button = bind.child<MovieClip>("buyBtn");
  auto amount = bind.child<TextField>("txtAmmount");
  auto badge = bind.child<Sprite>("promoMC");
  auto coins = bind.child<MovieClip>("coinsMC");
  bind.child<TextField>("buyBtn/label")->setText(textOf(item, "prize_tag"));
  const std::string quantity = textOf(item, "quantity");
  const std::string sale = textOf(item, "sale");
  amount->setText(quantity);
  badge->setVisible(!sale.empty());
  if (!sale.empty()) {
    bind.child<TextField>("promoMC/label")->setText(sale + "%");
    bind.child<TextField>("promoMC/txtFree")
        ->setText(framework::language::LangParser::me().getString("IDS_DAILY_BONUS_FREE"));
    // A text format without a size counts as 18, so the extra credits are then drawn at 16.
    const int smaller = static_cast<int>(amount->defaultTextFormat().size.value_or(18)) - 2;
    // Replaces the plain quantity set above: 150 with a sale of 15 reads "150 + 22.5", with the
    // colour and smaller size on the part after 150.
    amount->setHtmlText(quantity + "<font color=\"" + EXTRA_COLOUR + "\" size=\"" + std::to_string(smaller) + "\"> + " +
                        extraCredits(item.child("quantity").text().as_double(), item.child("sale").text().as_double()) +
                        "</font>");
  }
  // The attribute's presence decides, not its value: an item with bestoffer="0" also gets frame 2.
  button->gotoAndStop(item.attribute("bestoffer") ? 2 : 1);
  // Frames count from 1, so a frame of 0 or less shows the first pile.
  coins->gotoAndStop(std::max(1, coinsFrame));
  coins->setScale(kCoinsIdle);
  _clip->setButtonMode(true);
  _clip->setUseHandCursor(true);
  // With the children out of the mouse's way, the clip itself is the target wherever the pack is
  // hit.
  _clip->setMouseChildren(false);
  _clip->addEventListener(platform::display::MouseEvent::CLICK,
                          [this, onClick = std::move(onClick)](auto&) { onClick(*this); });
  _clip->addEventListener(platform::display::MouseEvent::MOUSE_OVER,
                          [coins](auto&) { coins->setScale(kCoinsPointed); });
  _clip->addEventListener(platform::display::MouseEvent::MOUSE_OUT, [coins](auto&) { coins->setScale(kCoinsIdle); });
}

}  // namespace games::videopokercontainer::view::shop
