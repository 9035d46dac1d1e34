/*
 * Numbers each SQL text from an atomic counter, so even equal texts get different slots.
 */
#include "server/storage/Sql.hpp"

#include <atomic>
#include <utility>

namespace server::storage {

namespace {

std::atomic<std::size_t> nextSlot{0};

}  // namespace

Sql::Sql(std::string text) : _text(std::move(text)), _slot(nextSlot.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace server::storage
