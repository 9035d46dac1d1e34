/*
 * Keeps the record of store charges in one SQLite table. A charge is priced from the catalogue,
 * signed and stored; it is then listed as pending until its token is consumed, which marks the row
 * and does not delete it. One mutex covers each use of the database after opening, and the
 * catalogue is held by reference, so it must outlive the ledger.
 */
#include "server/store/StoreLedger.hpp"

#include <openssl/rand.h>

#include "platform/cipher/Hex.hpp"

namespace server::store {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

// Shared code for every request the ledger refuses, including a bad quantity and a token already
// consumed; database failures carry their own codes.
constexpr int kUnknownProduct = 1;

// The web is left out on purpose of this check's callers: a charge for it is refused as an unknown
// store.
bool isStore(std::string_view store) { return store == GOOGLE_PLAY || store == APP_STORE || store == PRODUCT_STORE; }

}  // namespace

// The text is twice as long as the byte count: 16 bytes give 32 characters. It is empty when the
// random generator fails, which callers have to check.
std::string randomId(std::size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(raw.size())) != 1) return {};
  return platform::cipher::Hex::encode(raw);
}

StoreLedger::StoreLedger(storage::Database database, const ProductCatalogue& catalogue,
                         platform::cipher::Ed25519Signer key)
    : _database(std::move(database)), _catalogue(catalogue), _key(std::move(key)) {}

// A mutex cannot be moved, so the new ledger starts with its own. No other thread may be using the
// source during the move.
StoreLedger::StoreLedger(StoreLedger&& other) noexcept
    : _database(std::move(other._database)), _catalogue(other._catalogue), _key(std::move(other._key)) {}

Result<StoreLedger> StoreLedger::open(storage::Database database, const ProductCatalogue& catalogue,
                                      platform::cipher::Ed25519Signer key) {
  if (auto schema = database.exec(
          "CREATE TABLE IF NOT EXISTS store_charges ("
          " token TEXT PRIMARY KEY, store TEXT NOT NULL, purchase_data TEXT NOT NULL, signature TEXT NOT NULL,"
          " charged_at INTEGER NOT NULL, consumed INTEGER NOT NULL DEFAULT 0)");
      !schema) {
    return schema.error();
  }
  return StoreLedger(std::move(database), catalogue, std::move(key));
}

Result<SignedPurchase> StoreLedger::charge(std::string_view store, std::string_view productId, int quantity,
                                           std::string_view payload, std::int64_t nowMs) {
  if (!isStore(store)) return Error{kUnknownProduct, "unknown store"};
  const CatalogueItem* item = _catalogue.byProduct(store, productId);
  if (!item) return Error{kUnknownProduct, "unknown product"};
  if (quantity < 1 || quantity > MAX_QUANTITY) return Error{kUnknownProduct, "quantity out of range"};
  StorePurchase purchase;
  purchase.orderId = "order." + randomId(8);
  // The token is the table's primary key and the handle by which the purchase is consumed later.
  purchase.token = randomId(16);
  purchase.productId = std::string(productId);
  purchase.store = std::string(store);
  purchase.quantity = quantity;
  purchase.price = ProductCatalogue::priceText(item->cents);
  purchase.currency = ProductCatalogue::CURRENCY;
  purchase.purchaseTime = nowMs;
  purchase.payload = std::string(payload);
  if (purchase.token.empty()) return Error{storage::DATABASE_ERROR, "no randomness for a token"};
  SignedPurchase signedPurchase = SignedPurchase::sign(purchase, _key);
  // Taken only now, since the checks and the signing above need no database. Declared before the
  // statement, it is also released after the statement is gone.
  const std::lock_guard lock(_mutex);
  auto insert = _database.prepare(
      "INSERT INTO store_charges (token, store, purchase_data, signature, charged_at) VALUES (?, ?, ?, ?, ?)");
  if (!insert) return insert.error();
  // The signed purchase is returned only once its row is stored, so a failed insert never hands
  // out a purchase the ledger does not know.
  if (auto done = insert->bind(1, purchase.token)
                      .bind(2, store)
                      .bind(3, signedPurchase.purchaseData)
                      .bind(4, signedPurchase.signature)
                      .bind(5, nowMs)
                      .run();
      !done) {
    return done.error();
  }
  return signedPurchase;
}

Result<std::vector<SignedPurchase>> StoreLedger::pending(std::string_view store) {
  const std::lock_guard lock(_mutex);
  // The row id settles the order of charges made in the same millisecond.
  auto select = _database.prepare(
      "SELECT purchase_data, signature FROM store_charges WHERE store = ? AND consumed = 0 ORDER BY charged_at, rowid");
  if (!select) return select.error();
  select->bind(1, store);
  std::vector<SignedPurchase> purchases;
  for (;;) {
    auto row = select->step();
    if (!row) return row.error();
    if (!*row) break;
    purchases.push_back({select->columnText(0), select->columnText(1)});
  }
  return purchases;
}

Status StoreLedger::consume(std::string_view token) {
  const std::lock_guard lock(_mutex);
  // The condition on `consumed` makes a second attempt change no row, which the count below turns
  // into an error.
  auto update = _database.prepare("UPDATE store_charges SET consumed = 1 WHERE token = ? AND consumed = 0");
  if (!update) return update.error();
  if (auto done = update->bind(1, token).run(); !done) return done;
  // Read under the same lock as the update, or another thread's write could replace the count.
  if (_database.changes() != 1) return Error{kUnknownProduct, "unknown or consumed purchase"};
  return platform::base::okStatus();
}

}  // namespace server::store
