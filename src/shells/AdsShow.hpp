#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/InstallReferrer.hpp"

namespace shells {

/**
 * Reads the install's referrer through the native extension, on the devices that have it: a
 * manufacturer text naming "iOS" or "Android" opens the extension; elsewhere the log says it is not
 * supported and the referrer is empty. A failing extension is logged and gives an empty referrer too.
 * Nothing in the application creates one yet.
 */
class AdsShow {
 public:
  using OpenExtension = std::function<std::unique_ptr<platform::analytics::InstallReferrer>()>;

  AdsShow(const std::string& manufacturer, const OpenExtension& open);

  /** The extension's "getReferrer", asked anew on every read; "" without the extension. */
  std::string referrer() const;
  bool supported() const { return static_cast<bool>(_extension); }

 private:
  std::unique_ptr<platform::analytics::InstallReferrer> _extension;
};

}  // namespace shells
