#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/billing/SignedPurchase.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace platform::billing {

/**
 * The store's purchase sheet over the game while its confirmation dialog is open: the store's name,
 * the product's title, description and price. It is only shown; the dialog takes the answer.
 */
class StoreSheet final : public display::Sprite {
 public:
  static constexpr const char* SYMBOL = "StorePurchaseSheet";
  static constexpr const char* TXT_STORE = "txtStore";
  static constexpr const char* TXT_TITLE = "txtTitle";
  static constexpr const char* TXT_DESCRIPTION = "txtDescription";
  static constexpr const char* TXT_PRICE = "txtPrice";
  static constexpr assets::ChildSpec CHILDREN[] = {
      {TXT_STORE, assets::ChildKind::Text},
      {TXT_TITLE, assets::ChildKind::Text},
      {TXT_DESCRIPTION, assets::ChildKind::Text},
      {TXT_PRICE, assets::ChildKind::Text},
  };
  static constexpr assets::ScreenSpec SCREEN{"StoreSheet", SYMBOL, CHILDREN};

  /** @throws AssetError when the library's symbol lacks a child. */
  StoreSheet(const assets::AssetLibrary& library, const std::string& storeName, const StoreListing& offer);

  const std::string& priceShown() const { return _price; }

 private:
  std::string _price;
};

}  // namespace platform::billing
