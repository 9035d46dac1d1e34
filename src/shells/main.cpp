#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/events/QuentaEventType.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "platform/analytics/AnalyticsLog.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/LaunchOptions.hpp"
#include "platform/settings/DeploymentSettings.hpp"
#include "platform/store/DataFolder.hpp"

namespace {

using framework::config::ConfigData;
using framework::events::QuentaEventType;
using framework::language::LangParser;
using framework::tools::output;

// The string table of the wished language, as the container loads it at start-up.
void loadStringTable(platform::net::Loader& loader) {
  auto& lang = LangParser::me();
  lang.initialize({"es", "en", "pt", "fr", "de"});
  lang.addEventListener(QuentaEventType::COMPLETED, [](const auto&) {
    output("videopoker: string table '" + LangParser::me().currentLanguage() + "' loaded");
  });
  lang.addEventListener(QuentaEventType::ERROR, [](const auto&) {
    output("videopoker: the string table '" + LangParser::me().currentLanguage() + "' could not be loaded");
  });
  lang.withDict({}).withLang(ConfigData::me().getValue("lang").text()).init(LangParser::FILE_URL, loader);
}

void loadConnectionFile(platform::net::Loader& loader) {
  auto& cfg = ConfigData::me();
  const std::string file = cfg.dev() ? "config_dev.xml" : "config.xml";
  cfg.sigCompleted.addOnce([file] {
    const auto& c = ConfigData::me();
    output("videopoker: connection file " + file + ": server " + c.getValue("ipAddress").text() + ":" +
           c.getValue("port").text() + ", zone '" + c.getValue("defaultZone").text() + "'");
  });
  cfg.sigError.addOnce([](const platform::base::Error& e) { output("videopoker: " + e.message); });
  cfg.loadXML(file, loader);
}

int run(const platform::runtime::LaunchOptions& options) {
  using namespace platform;
  net::AppFolder::setPath(net::AppFolder::programFolder());
  if (options.dataDir) store::DataFolder::setPath(*options.dataDir);

  const auto settingsFile = net::AppFolder::path() / settings::DeploymentSettings::FILE_NAME;
  auto deployment = settings::DeploymentSettings::load(settingsFile);
  if (!deployment) {
    std::fprintf(stderr, "videopoker: %s\n", deployment.error().message.c_str());
    return 1;
  }
  output(std::string("videopoker: deployment settings ") + (deployment->found() ? "read from " : "not found at ") +
         settingsFile.string());
  if (auto key = deployment->cipherKey(); !key) output("videopoker: " + key.error().message);

  framework::analytics::QuentaAnalytics::TRACKER_ID = deployment->analyticsTrackerId();
  framework::analytics::QuentaAnalytics::useService(std::make_shared<analytics::AnalyticsLog>(
      store::DataFolder::path() / analytics::AnalyticsLog::FILE_NAME));

  ConfigData::me().parse(options.parameters);
  if (ConfigData::me().dev()) output("videopoker: development mode");

  runtime::RealClock clock;
  runtime::EventLoop loop(clock);
  net::UrlLoader loader(loop);
  loadStringTable(loader);
  loadConnectionFile(loader);

  if (options.quitAfter) loop.setTimeout([&] { loop.quit(); }, *options.quitAfter);
  loop.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = platform::runtime::LaunchOptions::parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "videopoker: %s\n%s\n", options.error().message.c_str(),
                 platform::runtime::LaunchOptions::usage("videopoker").c_str());
    return 2;
  }
  try {
    return run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "videopoker: %s\n", e.what());
    return 1;
  }
}
