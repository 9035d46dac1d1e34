#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/billing/SignedPurchase.hpp"
#include "platform/net/Loader.hpp"

namespace platform::billing {

/**
 * The store's server as the store stand-ins reach it: the maker's web host answers for Google Play,
 * the App Store and the iPad's product store ("googleplay", "appstore", "productstore").
 *
 *     GET  /store/products?store=S&ids=A,B   the listings of the known ids
 *     POST /store/charge                     charges a product: the signed purchase
 *     GET  /store/pending?store=S            charged purchases not consumed yet
 *     POST /store/consume                    consumes one by its token
 *
 * Every answer arrives later on the loop; a malformed answer is an error naming what is wrong. An
 * answer still on its way when the host is destroyed is dropped.
 */
class StoreHost {
 public:
  template <typename T>
  using Done = std::function<void(base::Result<T>)>;

  StoreHost(net::Loader& loader, std::string webHost, std::string store);
  ~StoreHost();
  StoreHost(const StoreHost&) = delete;
  StoreHost& operator=(const StoreHost&) = delete;

  const std::string& store() const { return _store; }

  void products(const std::vector<std::string>& ids, Done<std::vector<StoreListing>> done);
  void charge(const std::string& productId, int quantity, const std::string& payload, Done<SignedPurchase> done);
  void pending(Done<std::vector<SignedPurchase>> done);
  void consume(const std::string& token, Done<base::Nothing> done);

  /** Percent-encodes a query value. */
  static std::string encode(const std::string& value);

 private:
  void track(net::RequestId id) { _requests.push_back(id); }
  std::string url(const std::string& path) const { return _webHost + path; }

  net::Loader& _loader;
  std::string _webHost;
  std::string _store;
  std::vector<net::RequestId> _requests;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::billing
