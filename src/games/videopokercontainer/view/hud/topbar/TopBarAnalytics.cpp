#include "games/videopokercontainer/view/hud/topbar/TopBarAnalytics.hpp"

#include <vector>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/config/ConfigData.hpp"

namespace games::videopokercontainer::view::hud::topbar {

void trackEvent(const std::string& action, const std::string& label, std::optional<std::string> value) {
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (!analytics.isSupported()) return;
  std::vector<framework::config::ConfigValue> fields{framework::config::ConfigData::me().getValue("username"),
                                                     framework::config::ConfigValue(action),
                                                     framework::config::ConfigValue(label)};
  if (value) fields.emplace_back(*value);
  analytics.trackEvent(fields);
}

}  // namespace games::videopokercontainer::view::hud::topbar
