#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/page/PageBridge.hpp"

namespace shells {

/** What a command of the hosting page asks of the controller. */
struct PageCommand {
  enum class Kind { GetShopData, BuyCompleted, BuyError };
  Kind kind;
  /** GetShopData: the currency; BuyCompleted: (store, signed request); BuyError: (code, item, message). */
  std::vector<std::string> record;

  bool operator==(const PageCommand&) const = default;
};

/**
 * Reads the page's commands: "setCurrency" asks for the catalogue in the page's currency;
 * "buyCompleted" completes a purchase, or fails it with the page's error (1383010 is no error and
 * does nothing); "transactionFinished" fails a purchase with its error (32, or none, does nothing).
 *
 * A "buyCompleted" without a signed request proves no payment: it is a failed purchase (code -1),
 * never a completed one. A command without its record, or an unknown one, asks nothing.
 */
class PageCommands {
 public:
  static constexpr const char* BUY_COMPLETED_CANCELLED = "1383010";
  static constexpr const char* TRANSACTION_NO_ERROR = "32";
  static constexpr const char* UNSIGNED_PURCHASE = "buyCompleted without a signed request";

  static std::optional<PageCommand> route(const std::string& command, const platform::page::PageBridge::Params& params);
};

}  // namespace shells
