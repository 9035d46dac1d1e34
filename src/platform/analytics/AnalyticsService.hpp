#pragma once

#include <optional>
#include <string>

namespace platform::analytics {

/** One analytics event: category and action, optionally a label and a whole-number value. */
struct AnalyticsEvent {
  std::string category;
  std::string action;
  std::optional<std::string> label;
  std::optional<int> value;
};

/** The device's analytics service: page views and events, sent for a tracker id. */
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  /** False when the device has no analytics service; then nothing is sent. */
  virtual bool isSupported() const = 0;
  virtual void trackPage(const std::string& trackerId, const std::string& page) = 0;
  virtual void trackEvent(const std::string& trackerId, const AnalyticsEvent& event) = 0;
};

}  // namespace platform::analytics
