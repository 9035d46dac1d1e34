/*
 * Passes page views and events on to the device's analytics service under one tracker id. The
 * constructor keeps a service only if it reports support, so an empty `_tracker` stands for a
 * missing service as well as an unsupported one. Later calls return early on an empty tracker or
 * in development mode.
 */
#include "framework/analytics/QuentaAnalytics.hpp"

#include "framework/config/ConfigData.hpp"

namespace framework::analytics {

namespace {

std::shared_ptr<platform::analytics::AnalyticsService>& chosenService() {
  static std::shared_ptr<platform::analytics::AnalyticsService> service;
  return service;
}

bool silenced() { return config::ConfigData::me().dev(); }

}  // namespace

QuentaAnalytics& QuentaAnalytics::me() {
  static QuentaAnalytics facade(chosenService(), TRACKER_ID);
  return facade;
}

// `me` copies the pointer once, so a service given later replaces only the stored one, not the
// facade's.
void QuentaAnalytics::useService(std::shared_ptr<platform::analytics::AnalyticsService> service) {
  chosenService() = std::move(service);
}

QuentaAnalytics::QuentaAnalytics(std::shared_ptr<platform::analytics::AnalyticsService> service, std::string trackerId)
    : _trackerId(std::move(trackerId)) {
  if (service && service->isSupported()) _tracker = std::move(service);
  // Sent in development mode too.
  if (_tracker) _tracker->trackPage(_trackerId, "start");
}

void QuentaAnalytics::trackEvent(const std::vector<config::ConfigValue>& fields) {
  if (!_tracker || silenced()) return;
  if (fields.empty() || fields.size() > 4) return;
  platform::analytics::AnalyticsEvent event;
  event.category = fields[0].text();
  if (fields.size() >= 2) event.action = fields[1].text();
  if (fields.size() >= 3) event.label = fields[2].text();
  // A fourth field that `toInt` cannot read is sent as 0, so the event still goes out.
  if (fields.size() == 4) event.value = fields[3].toInt().value_or(0);
  _tracker->trackEvent(_trackerId, event);
}

void QuentaAnalytics::trackPage(const std::string& name) {
  if (!_tracker || silenced()) return;
  _tracker->trackPage(_trackerId, name);
}

}  // namespace framework::analytics
