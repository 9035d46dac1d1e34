#pragma once

#include <filesystem>
#include <string>

#include "platform/analytics/JsonLinesFile.hpp"
#include "platform/base/Result.hpp"

namespace platform::analytics {

/**
 * The install-referrer native extension: what the store kept, at the install, of the campaign link
 * the player came from.
 */
class InstallReferrer {
 public:
  virtual ~InstallReferrer() = default;
  /** The extension's "getReferrer": the referrer text ("" when the install came from no link). */
  virtual base::Result<std::string> getReferrer() = 0;
};

/**
 * The extension's stand-in: the store's record of the install is a JSON line in the data folder's
 * "install-referrer.log", e.g. {"time":1700000000000,"referrer":"utm_source=mail"}; the last line is
 * the latest install. No file: an install without a referrer. A last line that is not such a record
 * is an error, never a referrer.
 */
class InstallReferrerLog final : public InstallReferrer {
 public:
  static constexpr const char* FILE_NAME = "install-referrer.log";

  explicit InstallReferrerLog(std::filesystem::path file) : _lines(std::move(file)) {}

  base::Result<std::string> getReferrer() override;
  /** Records an install from a campaign link, as the store does. */
  void recordInstall(const std::string& referrer);

 private:
  JsonLinesFile _lines;
};

}  // namespace platform::analytics
