#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "server/storage/Database.hpp"

namespace server::zone {

/**
 * The game server's own record of purchases: every store token or page order it credited (each once),
 * and the request ids it gave the hosting page for its payments. Writes join the caller's transaction,
 * so a purchase is recorded in the same commit as its credits.
 */
class PurchaseLedger {
 public:
  /** A request id handed to the page; the item is none when the page's own shop chooses it. */
  struct WebOrder {
    std::int64_t requestId = 0;
    std::int64_t accountId = 0;
    std::optional<int> itemId;
    bool completed = false;
  };

  explicit PurchaseLedger(storage::Database& database) : _database(database) {}
  static platform::base::Status createSchema(storage::Database& database);

  /** Records the token as credited; false when it was credited before (nothing is written then). */
  platform::base::Result<bool> credit(std::string_view token, std::int64_t accountId, std::string_view store,
                                      std::string_view productId, int itemId, std::int64_t nowSeconds);
  /** The account the token was credited to, none when it never was. */
  platform::base::Result<std::optional<std::int64_t>> creditedTo(std::string_view token);
  /** A new request id, positive and 31 bits wide, for a payment of the account. */
  platform::base::Result<std::int64_t> openWebOrder(std::int64_t accountId, std::optional<int> itemId,
                                                    std::int64_t nowSeconds);
  platform::base::Result<std::optional<WebOrder>> webOrder(std::int64_t requestId);
  /** Marks the order paid; false when it already was. */
  platform::base::Result<bool> completeWebOrder(std::int64_t requestId);

 private:
  storage::Database& _database;
};

}  // namespace server::zone
