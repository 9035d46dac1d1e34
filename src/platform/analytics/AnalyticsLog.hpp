#pragma once

#include <filesystem>

#include "platform/analytics/AnalyticsService.hpp"
#include "platform/analytics/JsonLinesFile.hpp"

namespace platform::analytics {

/**
 * The analytics stand-in: every page view and event becomes one JSON line appended to a log file,
 * e.g. {"time":1700000000000,"tracker":"T-1","type":"pageview","page":"start"}. Texts pass the
 * trace's secret mask first. A file that cannot be written is said once in the trace; the hits are
 * then dropped, as a device without the service would.
 */
class AnalyticsLog final : public AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "analytics.log";

  explicit AnalyticsLog(std::filesystem::path file, bool supported = true);

  bool isSupported() const override { return _supported; }
  void trackPage(const std::string& trackerId, const std::string& page) override;
  void trackEvent(const std::string& trackerId, const AnalyticsEvent& event) override;

  const std::filesystem::path& file() const { return _lines.file(); }

 private:
  void append(const nlohmann::json& line);

  JsonLinesFile _lines;
  bool _supported;
};

}  // namespace platform::analytics
