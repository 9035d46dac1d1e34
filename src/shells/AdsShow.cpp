/*
 * Opens the install referrer extension at construction and turns a missing or failing one into a
 * log line and an empty text.
 */
#include "shells/AdsShow.hpp"

#include "framework/tools/output.hpp"

namespace shells {

using framework::tools::output;

AdsShow::AdsShow(const std::string& manufacturer, const OpenExtension& open) {
  const bool device =
      manufacturer.find("iOS") != std::string::npos || manufacturer.find("Android") != std::string::npos;
  // An empty open is tested first, because calling an empty std::function throws.
  if (device && open) _extension = open();
  if (!_extension) output("AdsShow: the install referrer extension is not supported on \"" + manufacturer + "\"");
}

std::string AdsShow::referrer() const {
  if (!_extension) return {};
  auto referrer = _extension->getReferrer();
  if (referrer) return *referrer;
  output("AdsShow: cannot read the install referrer: " + referrer.error().message);
  return {};
}

}  // namespace shells
