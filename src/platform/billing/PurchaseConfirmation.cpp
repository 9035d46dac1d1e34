/*
 * Puts an offer to the player as a two-button alert. An optional sheet goes up before the alert
 * opens and comes down before the answer is passed on.
 */
#include "platform/billing/PurchaseConfirmation.hpp"

namespace platform::billing {

std::string PurchaseConfirmation::question(const StoreListing& offer) {
  const std::string& name = offer.title.empty() ? offer.productId : offer.title;
  const std::string& price = offer.localizedPrice.empty() ? offer.price : offer.localizedPrice;
  return price.empty() ? "Buy " + name + "?" : "Buy " + name + " for " + price + "?";
}

void PurchaseConfirmation::ask(const StoreListing& offer, std::function<void(bool buy)> answer) {
  if (_sheet) _sheet(_storeName, offer, true);
  // The callback keeps its own copies, so it needs neither this object nor the caller's offer when
  // a button is pressed.
  _alert.show(_storeName, question(offer), {BUY, CANCEL},
              [sheet = _sheet, storeName = _storeName, offer, answer = std::move(answer)](int button) {
                if (sheet) sheet(storeName, offer, false);
                // The index follows the button list above, so BUY must stay first; every other
                // index means no.
                answer(button == 0);
              });
}

}  // namespace platform::billing
