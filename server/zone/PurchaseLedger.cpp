/*
 * Records which store purchases have been credited and tracks web orders from opening to
 * completion. Both rest on the database to make an action happen once: a write that may be a
 * repeat is attempted, and the count of changed rows tells whether it took effect. A web order
 * starts in `openWebOrder`, is read back with `webOrder` and is closed by `completeWebOrder`.
 */
#include "server/zone/PurchaseLedger.hpp"

#include <openssl/rand.h>

namespace server::zone {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

constexpr int kIdAttempts = 16;

// Gives a value from 0 to 2147483647, the top bit being masked off so that it fits a signed 32-bit
// integer. Zero also stands for a failed random source.
std::int64_t randomRequestId() {
  std::uint32_t raw = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&raw), sizeof raw) != 1) return 0;
  return static_cast<std::int64_t>(raw & 0x7fffffffu);
}

}  // namespace

Status PurchaseLedger::createSchema(storage::Database& database) {
  return database.exec(
      "CREATE TABLE IF NOT EXISTS credited_purchases ("
      " token TEXT PRIMARY KEY, account_id INTEGER NOT NULL, store TEXT NOT NULL, product_id TEXT NOT NULL,"
      " item_id INTEGER NOT NULL, credited_at INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS web_orders ("
      " request_id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, item_id INTEGER,"
      " created_at INTEGER NOT NULL, completed INTEGER NOT NULL DEFAULT 0)");
}

// True when the token was new, false when it was recorded before, whichever account it was for.
// The token is the primary key, so a repeat is ignored and the first record stands; `creditedTo`
// tells whose it is.
Result<bool> PurchaseLedger::credit(std::string_view token, std::int64_t accountId, std::string_view store,
                                    std::string_view productId, int itemId, std::int64_t nowSeconds) {
  auto insert = _database.prepare(
      "INSERT OR IGNORE INTO credited_purchases (token, account_id, store, product_id, item_id, credited_at)"
      " VALUES (?, ?, ?, ?, ?, ?)");
  if (!insert) return insert.error();
  if (auto done = insert->bind(1, token)
                      .bind(2, accountId)
                      .bind(3, store)
                      .bind(4, productId)
                      .bind(5, itemId)
                      .bind(6, nowSeconds)
                      .run();
      !done) {
    return done.error();
  }
  // Must be read straight after the insert, before another write replaces the count.
  return _database.changes() == 1;
}

Result<std::optional<std::int64_t>> PurchaseLedger::creditedTo(std::string_view token) {
  auto select = _database.prepare("SELECT account_id FROM credited_purchases WHERE token = ?");
  if (!select) return select.error();
  select->bind(1, token);
  auto row = select->step();
  if (!row) return row.error();
  if (!*row) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(select->columnInt(0));
}

Result<std::int64_t> PurchaseLedger::openWebOrder(std::int64_t accountId, std::optional<int> itemId,
                                                  std::int64_t nowSeconds) {
  for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
    const std::int64_t id = randomRequestId();
    // Zero is never used as an id; a failed draw uses up one of the attempts.
    if (id <= 0) continue;
    auto insert = _database.prepare(
        "INSERT OR IGNORE INTO web_orders (request_id, account_id, item_id, created_at) VALUES (?, ?, ?, ?)");
    if (!insert) return insert.error();
    insert->bind(1, id).bind(2, accountId).bind(4, nowSeconds);
    // An order without an item stores NULL, which `webOrder` turns back into an empty `itemId`.
    if (itemId)
      insert->bind(3, *itemId);
    else
      insert->bindNull(3);
    if (auto done = insert->run(); !done) return done.error();
    // No changed row means the id is taken, so the loop draws another; an existing order is never
    // overwritten.
    if (_database.changes() == 1) return id;
  }
  return Error{storage::DATABASE_ERROR, "no free request id"};
}

Result<std::optional<PurchaseLedger::WebOrder>> PurchaseLedger::webOrder(std::int64_t requestId) {
  auto select = _database.prepare("SELECT account_id, item_id, completed FROM web_orders WHERE request_id = ?");
  if (!select) return select.error();
  select->bind(1, requestId);
  auto row = select->step();
  if (!row) return row.error();
  if (!*row) return std::optional<WebOrder>();
  WebOrder order;
  order.requestId = requestId;
  order.accountId = select->columnInt(0);
  // Tested first because reading NULL as an integer would pass for item 0.
  if (!select->columnIsNull(1)) order.itemId = static_cast<int>(select->columnInt(1));
  order.completed = select->columnInt(2) != 0;
  return std::optional<WebOrder>(order);
}

// The condition on `completed` lets one call win: the first gives true, a repeat gives false. An
// unknown id gives false as well, so a caller that must tell the two apart has to look the order
// up.
Result<bool> PurchaseLedger::completeWebOrder(std::int64_t requestId) {
  auto update = _database.prepare("UPDATE web_orders SET completed = 1 WHERE request_id = ? AND completed = 0");
  if (!update) return update.error();
  if (auto done = update->bind(1, requestId).run(); !done) return done.error();
  return _database.changes() == 1;
}

}  // namespace server::zone
