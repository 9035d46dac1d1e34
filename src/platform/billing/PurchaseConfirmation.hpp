#pragma once

#include <functional>
#include <string>

#include "platform/billing/SignedPurchase.hpp"
#include "platform/native/NativeAlert.hpp"

namespace platform::billing {

/**
 * The store's own question before it charges: the product and its price, "Buy" or "Cancel". It is the
 * device's dialog (a real message box in a window; headless, the input script's `answer` verb or a test
 * presses a button). While it is open an optional sheet shows the same offer on the screen.
 */
class PurchaseConfirmation {
 public:
  static constexpr const char* BUY = "Buy";
  static constexpr const char* CANCEL = "Cancel";

  /** What the sheet on the screen shows; `shown` false takes it away. */
  using Sheet = std::function<void(const std::string& storeName, const StoreListing& offer, bool shown)>;

  PurchaseConfirmation(native::NativeAlert& alert, std::string storeName, Sheet sheet = {})
      : _alert(alert), _storeName(std::move(storeName)), _sheet(std::move(sheet)) {}

  /** Asks about the offer; `answer(true)` when the player chose to buy. */
  void ask(const StoreListing& offer, std::function<void(bool buy)> answer);

  /** The question's text: "Buy <title> for <price>?". */
  static std::string question(const StoreListing& offer);

 private:
  native::NativeAlert& _alert;
  std::string _storeName;
  Sheet _sheet;
};

}  // namespace platform::billing
