/*
 * Turns each page view or event into a JSON object, begun by hit with the common fields and
 * completed by the track methods, and hands it to the line file. Where the service is unsupported,
 * they return before building anything.
 */
#include "platform/analytics/AnalyticsLog.hpp"

#include <nlohmann/json.hpp>

#include "platform/runtime/Trace.hpp"

namespace platform::analytics {

namespace {

using runtime::Trace;

nlohmann::json hit(const std::string& trackerId, const char* type) {
  return {{"time", JsonLinesFile::nowMs()}, {"tracker", Trace::mask(trackerId)}, {"type", type}};
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file, bool supported)
    : _lines(std::move(file)), _supported(supported) {}

void AnalyticsLog::trackPage(const std::string& trackerId, const std::string& page) {
  if (!_supported) return;
  auto line = hit(trackerId, "pageview");
  line["page"] = Trace::mask(page);
  append(line);
}

void AnalyticsLog::trackEvent(const std::string& trackerId, const AnalyticsEvent& event) {
  if (!_supported) return;
  auto line = hit(trackerId, "event");
  line["category"] = Trace::mask(event.category);
  line["action"] = Trace::mask(event.action);
  // An unset label or value leaves its key out of the line instead of writing null.
  if (event.label) line["label"] = Trace::mask(*event.label);
  if (event.value) line["value"] = *event.value;
  append(line);
}

void AnalyticsLog::append(const nlohmann::json& line) { _lines.append(line); }

}  // namespace platform::analytics
