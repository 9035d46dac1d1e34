/*
 * Tracks ad views in memory under random ids and pays a fixed reward through a callback when a
 * view is completed after the minimum time.
 */
#include "server/ads/AdNetwork.hpp"

#include <openssl/rand.h>

namespace server::ads {

using platform::base::Error;

AdNetwork::AdNetwork(RewardCallback callback, NowMs now) : _callback(std::move(callback)), _now(std::move(now)) {}

platform::base::Result<std::string> AdNetwork::startView(const std::string& zone, const std::string& customId) {
  if (zone.empty() || customId.empty()) return Error{1, "a view needs a zone and a custom id"};
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return Error{2, "no random view id"};
  static const char* hex = "0123456789abcdef";
  std::string id;
  // Each byte gives two hex digits, so the id has 32 characters.
  for (const unsigned char b : bytes) {
    id += hex[b >> 4];
    id += hex[b & 15];
  }
  std::lock_guard lock(_mutex);
  // Views never completed are dropped after an hour.
  const std::int64_t now = _now();
  std::erase_if(_views, [now](const auto& v) { return now - v.second.startedMs > 3600000; });
  _views[id] = View{customId, now};
  return id;
}

platform::base::Status AdNetwork::complete(const std::string& viewId) {
  View view;
  {
    std::lock_guard lock(_mutex);
    const auto it = _views.find(viewId);
    if (it == _views.end()) return Error{3, "no such view (unknown, or rewarded already)"};
    // A view completed too early stays in the map and can be completed later.
    if (_now() - it->second.startedMs < VIDEO_MS) return Error{4, "the video was not watched to the end"};
    view = it->second;
    _views.erase(it);
  }
  // Runs after the lock is released, so the callback may use this object again. The view is
  // already erased, so one id reaches the callback at most once.
  return _callback(view.customId, REWARD_CREDITS);
}

}  // namespace server::ads
