#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/config/ConfigValue.hpp"
#include "platform/analytics/AnalyticsService.hpp"

namespace framework::analytics {

/**
 * The analytics facade: page views and events for the tracker `TRACKER_ID`. Silent in development
 * mode (`ConfigData::dev`), except for the page view "start" sent when the facade is created, and
 * silent without an analytics service.
 */
class QuentaAnalytics {
 public:
  /** The tracking id, a setting of the deployment; read once, when the facade is created. */
  static inline std::string TRACKER_ID;
  static constexpr const char* TYPE_CLICK = "click";

  /** The facade, created on first use over the service given to `useService` (none: not supported). */
  static QuentaAnalytics& me();
  /** The device's analytics service for `me`; must be given before its first use. */
  static void useService(std::shared_ptr<platform::analytics::AnalyticsService> service);

  /** A facade over service for trackerId; sends "start" at once when the service is supported. */
  QuentaAnalytics(std::shared_ptr<platform::analytics::AnalyticsService> service, std::string trackerId);

  bool isSupported() const { return _tracker != nullptr; }

  /** Fields: category, action, label, value (a whole number); one to four of them, else nothing is sent. */
  void trackEvent(const std::vector<config::ConfigValue>& fields);
  void trackPage(const std::string& name = "");

 private:
  std::shared_ptr<platform::analytics::AnalyticsService> _tracker;  // none when not supported
  std::string _trackerId;
};

}  // namespace framework::analytics
