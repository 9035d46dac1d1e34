#pragma once

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"

namespace games::videopokercontainer::view::shop {

/**
 * One pack as both shops show it, over an editor-drawn `ShopItemRenderer`: the credits (with the
 * sale's extra credits), the price on the buy button (its best-offer frame when the item is marked),
 * the sale badge and a pile of coins. The whole renderer is one button: a click hands it to `onClick`.
 */
class ShopItemRenderer {
 public:
  static constexpr const char* SYMBOL = "ShopItemRenderer";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {"buyBtn", platform::assets::ChildKind::Clip},        {"buyBtn/label", platform::assets::ChildKind::Text},
      {"txtAmmount", platform::assets::ChildKind::Text},    {"promoMC", platform::assets::ChildKind::Sprite},
      {"promoMC/label", platform::assets::ChildKind::Text}, {"promoMC/txtFree", platform::assets::ChildKind::Text},
      {"coinsMC", platform::assets::ChildKind::Clip},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"ShopItemRenderer", SYMBOL, CHILDREN};
  /** The phones' pack, as wide as the phone grid's columns, so that its two columns read as one window. */
  static constexpr const char* PHONE_SYMBOL = "ShopItemRendererPhone";
  static constexpr platform::assets::ScreenSpec PHONE_SCREEN{"ShopItemRenderer", PHONE_SYMBOL, CHILDREN};
  /** The colour of the sale's extra credits, drawn 2 points smaller than the quantity. */
  static constexpr const char* EXTRA_COLOUR = "#FDF018";

  /** Fills `clip` from the catalogue item and shows the coins of `coinsFrame`. */
  ShopItemRenderer(std::shared_ptr<platform::display::Sprite> clip, pugi::xml_node item, int coinsFrame,
                   std::function<void(ShopItemRenderer&)> onClick);

  const std::shared_ptr<platform::display::Sprite>& clip() const { return _clip; }
  /** The item's shop id. */
  int id() const { return _id; }
  pugi::xml_node xmlData() const { return _item; }

  /** The sale's extra credits: quantity / 100 * sale, in its shortest form (150 at 15 % gives "22.5"). */
  static std::string extraCredits(double quantity, double sale);

 private:
  std::shared_ptr<platform::display::Sprite> _clip;
  pugi::xml_node _item;
  int _id = -1;
};

}  // namespace games::videopokercontainer::view::shop
