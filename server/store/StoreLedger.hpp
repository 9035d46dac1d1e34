#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/cipher/Ed25519.hpp"
#include "server/storage/Database.hpp"
#include "server/store/ProductCatalogue.hpp"
#include "server/store/PurchaseProofs.hpp"

namespace server::store {

/**
 * The stores' own book, as Google Play, the App Store and the iPad's product store keep it: every
 * purchase they charged, signed with the store key, pending until the game consumes it. It lives in
 * its own database file, apart from the game server's, as a real store's would. Safe from several
 * threads (the web host answers on a pool).
 */
class StoreLedger {
 public:
  static constexpr const char* FILE_NAME = "store.sqlite3";

  static platform::base::Result<StoreLedger> open(storage::Database database, const ProductCatalogue& catalogue,
                                                  platform::cipher::Ed25519Signer key);
  StoreLedger(StoreLedger&& other) noexcept;

  /** Charges a product of the store; an unknown store or product, or a bad quantity, is an error. */
  platform::base::Result<SignedPurchase> charge(std::string_view store, std::string_view productId, int quantity,
                                                std::string_view payload, std::int64_t nowMs);
  /** Every charged purchase of the store not yet consumed, oldest first. */
  platform::base::Result<std::vector<SignedPurchase>> pending(std::string_view store);
  /** Consumes a purchase; an unknown or already consumed token is an error. */
  platform::base::Status consume(std::string_view token);

  static constexpr int MAX_QUANTITY = 10;

 private:
  StoreLedger(storage::Database database, const ProductCatalogue& catalogue, platform::cipher::Ed25519Signer key);

  std::mutex _mutex;
  storage::Database _database;
  const ProductCatalogue& _catalogue;
  platform::cipher::Ed25519Signer _key;
};

/** A random identifier: `bytes` random bytes as hexadecimal text. */
std::string randomId(std::size_t bytes);

}  // namespace server::store
