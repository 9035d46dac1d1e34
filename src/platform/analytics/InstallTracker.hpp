#pragma once

#include <filesystem>
#include <string>

#include "platform/analytics/JsonLinesFile.hpp"
#include "platform/base/Result.hpp"

namespace platform::analytics {

/**
 * The install-attribution tracker: started once with the advertiser id and the conversion key (a
 * secret), it reports the install and named actions. Every call may fail; callers go on without it.
 */
class InstallTracker {
 public:
  virtual ~InstallTracker() = default;
  virtual base::Status start(const std::string& advertiserId, const std::string& conversionKey) = 0;
  virtual bool started() const = 0;
  virtual base::Status trackInstall() = 0;
  virtual base::Status trackAction(const std::string& name) = 0;
};

/**
 * The tracker's stand-in: each report is one JSON line, e.g.
 * {"time":1700000000000,"advertiser":"A-1","type":"action","name":"start"}. The conversion key is
 * checked (32 hexadecimal digits) and never written. Reports before a successful start fail.
 */
class InstallTrackerLog final : public InstallTracker {
 public:
  static constexpr const char* FILE_NAME = "install-tracker.log";

  explicit InstallTrackerLog(std::filesystem::path file) : _lines(std::move(file)) {}

  base::Status start(const std::string& advertiserId, const std::string& conversionKey) override;
  bool started() const override { return !_advertiserId.empty(); }
  base::Status trackInstall() override;
  base::Status trackAction(const std::string& name) override;

 private:
  base::Status report(const char* type, const std::string* name);

  JsonLinesFile _lines;
  std::string _advertiserId;
};

}  // namespace platform::analytics
