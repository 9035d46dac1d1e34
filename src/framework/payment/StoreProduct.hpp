#pragma once

#include <string>

namespace framework::payment {

/** One product as the platform store lists it. */
struct StoreProduct {
  /** The store's product identifier (the catalogue's `nameId`). */
  std::string identifier;
  std::string title;
  std::string description;
  /** The price as the store gives it. */
  std::string price;
  /** The localized price label (iOS and the iPad); empty where the store has none. */
  std::string localizedPrice;
};

}  // namespace framework::payment
