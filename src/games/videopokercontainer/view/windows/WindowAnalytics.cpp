/*
 * Passes one window event to two receivers, the hosting page's function and the analytics plug-in,
 * each under its own conditions, so either can be absent without affecting the other.
 */
#include "games/videopokercontainer/view/windows/WindowAnalytics.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/config/ConfigData.hpp"

namespace games::videopokercontainer::view::windows {

void reportWindowEvent(const PageCall& page, const std::string& action, const std::string& label,
                       const std::optional<std::string>& value, bool toPlugin, bool valueToPage) {
  const std::string user = framework::config::ConfigData::me().getValue("username").text();
  if (page) {
    std::vector<std::string> arguments{user, action, label};
    // The flag holds the value back from the page only; the plug-in below gets it whenever there
    // is one.
    if (value && valueToPage) arguments.push_back(*value);
    page("gaTrackEvent", arguments);
  }
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (!toPlugin || !analytics.isSupported()) return;
  std::vector<framework::config::ConfigValue> fields{user, action, label};
  if (value) fields.emplace_back(*value);
  analytics.trackEvent(fields);
}

}  // namespace games::videopokercontainer::view::windows
