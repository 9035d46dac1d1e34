/*
 * Recognises purchases already credited by comparing SHA-256 digests held as a JSON array in the
 * local store.
 */
#include "games/videopoker/mobile/CreditedPurchases.hpp"

#include <algorithm>

#include "platform/cipher/Sha256.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker::mobile {

namespace {

// A missing or malformed entry reads as an empty list.
nlohmann::json digests() {
  auto list = platform::store::LocalStore::getLocal(CreditedPurchases::SO_NAME).get(CreditedPurchases::KEY);
  return list.is_array() ? list : nlohmann::json::array();
}

}  // namespace

bool CreditedPurchases::contains(const std::string& transactionId) {
  if (transactionId.empty()) return false;
  const auto list = digests();
  return std::find(list.begin(), list.end(), platform::cipher::sha256Hex(transactionId)) != list.end();
}

bool CreditedPurchases::remember(const std::string& transactionId) {
  // A repeat is not stored again and keeps its place in the queue for removal.
  if (transactionId.empty() || contains(transactionId)) return true;
  auto list = digests();
  // New digests go to the back, so trimming drops the oldest: a 65th entry pushes out the first.
  list.push_back(platform::cipher::sha256Hex(transactionId));
  while (list.size() > LIMIT) list.erase(list.begin());
  auto& store = platform::store::LocalStore::getLocal(SO_NAME);
  store.set(KEY, std::move(list));
  // The result depends on the flush, as `set` alone does not report a failed write.
  if (auto flushed = store.flush(); !flushed) {
    platform::runtime::Trace::write("CreditedPurchases: the credited purchase could not be stored: " +
                                    flushed.error().message);
    return false;
  }
  return true;
}

}  // namespace games::videopoker::mobile
