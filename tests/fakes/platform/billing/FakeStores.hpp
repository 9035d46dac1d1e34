#pragma once

#include <string>
#include <vector>

#include "platform/billing/GooglePlayBilling.hpp"
#include "platform/billing/ProductStore.hpp"
#include "platform/billing/StoreKit.hpp"

namespace fakes {

/** Google Play billing that records every call; the test raises the results on its signals. */
class FakeGooglePlay final : public platform::billing::GooglePlayBilling {
 public:
  void startBillingService(const std::string& key) override { calls.push_back("start " + key); }
  // Ids "a" and "b" with details give "inventory+details a b"; an empty list leaves the bare word.
  void loadInventory(const std::vector<std::string>& ids, bool details) override {
    std::string line = details ? "inventory+details" : "inventory";
    for (const auto& id : ids) line += " " + id;
    calls.push_back(line);
  }
  void purchaseItem(const std::string& id) override { calls.push_back("purchase " + id); }
  void consumeItem(const std::string& id) override { calls.push_back("consume " + id); }
  std::vector<std::string> calls;
};

// Availability is only reported, never enforced: a purchase is recorded even while the flag is
// false.
class FakeStoreKit final : public platform::billing::StoreKit {
 public:
  bool isAvailable() const override { return available; }
  void requestProductDetails(const std::vector<std::string>& ids) override {
    std::string line = "details";
    for (const auto& id : ids) line += " " + id;
    calls.push_back(line);
  }
  void purchase(const std::string& id, int quantity) override {
    // Two of "coins" are recorded as "purchase coins x2".
    calls.push_back("purchase " + id + " x" + std::to_string(quantity));
  }
  void restoreTransactions() override { calls.push_back("restore"); }
  void finishTransaction(const std::string& id) override { calls.push_back("finish " + id); }
  bool available = true;
  std::vector<std::string> calls;
};

// Writes the same lines as the StoreKit fake, except that a product query starts with "info"
// instead of "details".
class FakeProductStore final : public platform::billing::ProductStore {
 public:
  bool available() const override { return isAvailable; }
  void requestProductInfo(const std::vector<std::string>& ids) override {
    std::string line = "info";
    for (const auto& id : ids) line += " " + id;
    calls.push_back(line);
  }
  void makePurchaseTransaction(const std::string& id, int quantity) override {
    calls.push_back("purchase " + id + " x" + std::to_string(quantity));
  }
  void restoreTransactions() override { calls.push_back("restore"); }
  void finishTransaction(const std::string& id) override { calls.push_back("finish " + id); }
  // Named apart from the method available(), as a class cannot have a field and a method of one
  // name.
  bool isAvailable = true;
  std::vector<std::string> calls;
};

}  // namespace fakes
