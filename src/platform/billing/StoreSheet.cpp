/*
 * Creates the sheet's symbol from the asset library, writes one offer into its text fields and
 * adds it as a child.
 */
#include "platform/billing/StoreSheet.hpp"

#include "platform/assets/ScreenBinding.hpp"

namespace platform::billing {

StoreSheet::StoreSheet(const assets::AssetLibrary& library, const std::string& storeName, const StoreListing& offer) {
  auto view = library.create(SYMBOL);
  const assets::ScreenBinding bind(SCREEN, *view);
  // The same choice as in PurchaseConfirmation::question(), so sheet and dialog show the same
  // price; keep the two in step.
  _price = offer.localizedPrice.empty() ? offer.price : offer.localizedPrice;
  bind.child<display::TextField>(TXT_STORE)->setText(storeName);
  bind.child<display::TextField>(TXT_TITLE)->setText(offer.title.empty() ? offer.productId : offer.title);
  bind.child<display::TextField>(TXT_DESCRIPTION)->setText(offer.description);
  bind.child<display::TextField>(TXT_PRICE)->setText(_price);
  addChild(view);
}

}  // namespace platform::billing
