/*
 * Turns the command line and the deployment settings into one of two shells, and makes that
 * shell's result the exit status. Control goes from main, which settles bad options and help by
 * itself, to run, which sets the folders, loads the settings, configures the process-wide services
 * and builds the event loop. The option builders copy settings into plain structs, so a shell gets
 * its configuration complete at construction. Their order matters: the folders come before
 * whatever asks for a path, and the loop comes before the shell that uses it.
 */
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "framework/tools/output.hpp"
#include "platform/analytics/AnalyticsLog.hpp"
#include "platform/analytics/InstallTracker.hpp"
#include "platform/base/Text.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/LaunchOptions.hpp"
#include "platform/settings/DeploymentSettings.hpp"
#include "platform/store/DataFolder.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "shells/StandaloneShell.hpp"
#include "shells/StartupParameters.hpp"

namespace {

using framework::tools::output;

/** What both programs take alike from the command line and the deployment. */
void takeCommonOptions(shells::ShellOptions& shell, const platform::runtime::LaunchOptions& options,
                       const platform::settings::DeploymentSettings& deployment) {
  shell.headless = options.headless;
  shell.screenshot = options.screenshot;
  // With no delay given, the shell gets 0.
  shell.screenshotAfter = options.screenshotAfter.value_or(0);
  shell.script = options.script;
  shell.quitAfter = options.quitAfter;
  shell.parameters = options.parameters;
  shell.applicationUrl = platform::net::AppFolder::programUrl();
  shell.graphUrl = deployment.graphUrl();
  // Only the address is stored, so the registry has to outlive the shell.
  shell.screens = &shells::registeredScreens();
}

shells::StandaloneShell::Options shellOptions(const platform::runtime::LaunchOptions& options,
                                              const platform::settings::DeploymentSettings& deployment) {
  shells::StandaloneShell::Options shell;
  takeCommonOptions(shell, options, deployment);
  return shell;
}

shells::ContainerShell::Options containerOptions(const platform::runtime::LaunchOptions& options,
                                                 const platform::settings::DeploymentSettings& deployment) {
  shells::ContainerShell::Options shell;
  takeCommonOptions(shell, options, deployment);
  shell.webHost = deployment.webHost();
  shell.pageDomain = deployment.get("pageDomain", "localhost");
  // The maker's site is its web host unless the deployment names another.
  shell.webSite = deployment.get("webSite", deployment.webHost());
  shell.fbAppID = deployment.fbAppID();
  shell.socialUrl = deployment.get("socialUrl");
  // Reads the keys storePage.android, storePage.ios and storePage.ipad; each platform gets an
  // entry in the map, even if its setting is blank.
  for (const char* platform : {"android", "ios", "ipad"})
    shell.storePages[platform] = deployment.get(std::string("storePage.") + platform);
  shell.storePublicKey = deployment.get("storePublicKey");
  // Cuts one id off the front per turn: "a, b,,c" yields a, b and c, since blank pieces are
  // dropped. Without a comma left, the whole rest is the last id and the list becomes empty, which
  // ends the loop.
  for (std::string list = deployment.get("appStoreProducts"); !list.empty();) {
    const auto comma = list.find(',');
    if (const auto id = std::string(platform::base::trim(list.substr(0, comma))); !id.empty())
      shell.appStoreProducts.push_back(id);
    list = comma == std::string::npos ? "" : list.substr(comma + 1);
  }
  shell.advertiserId = deployment.installTrackerId();
  shell.conversionKey = deployment.get("installTrackerKey");
  shell.ads.androidAppId = deployment.get("adsAndroidAppId");
  shell.ads.androidZone = deployment.get("adsAndroidZone");
  shell.ads.iosAppId = deployment.get("adsIosAppId");
  shell.ads.iosZone = deployment.get("adsIosZone");
  // The path is fixed here, so run must have applied the data folder option before these options
  // are built.
  shell.trackerLog = platform::store::DataFolder::path() / platform::analytics::InstallTrackerLog::FILE_NAME;
  return shell;
}

/** The machine of one stage on its own, as before the container: "standalone=true". */
bool standaloneMachine(const platform::runtime::LaunchOptions& options) {
  // Only the exact text "true" counts; a missing parameter, "1" or "TRUE" selects the container.
  const auto it = options.parameters.find("standalone");
  return it != options.parameters.end() && it->second == "true";
}

int run(const platform::runtime::LaunchOptions& options) {
  using namespace platform;
  // Comes first because the settings file is looked up in this folder.
  net::AppFolder::setPath(net::AppFolder::programFolder());
  // Must precede the analytics log below and the container's tracker log, which both take their
  // paths from the data folder.
  if (options.dataDir) store::DataFolder::setPath(*options.dataDir);

  const auto settingsFile = net::AppFolder::path() / settings::DeploymentSettings::FILE_NAME;
  auto deployment = settings::DeploymentSettings::load(settingsFile);
  if (!deployment) {
    std::fprintf(stderr, "videopoker: %s\n", deployment.error().message.c_str());
    return 1;
  }
  // Requests to the game server cannot be enciphered without the key: a start-up fault.
  framework::crypto::QuentaCrypt::configure(*deployment);

  framework::analytics::QuentaAnalytics::TRACKER_ID = deployment->analyticsTrackerId();
  framework::analytics::QuentaAnalytics::useService(
      std::make_shared<analytics::AnalyticsLog>(store::DataFolder::path() / analytics::AnalyticsLog::FILE_NAME));

  // The loop is built on the clock, so the clock is declared first and destroyed last.
  runtime::RealClock clock;
  runtime::EventLoop loop(clock);
  framework::sfs::SmartfoxFactory::init(loop);
  // The game-server client lives on the loop's sockets: it goes before the loop does, however the
  // shell ends.
  struct ClientReset {
    ~ClientReset() { framework::sfs::SmartfoxFactory::reset(); }
  } clientReset;
  // Either shell is declared after the reset guard. On return or exception the shell is therefore
  // destroyed first, then the client, then the loop and the clock.
  if (standaloneMachine(options)) {
    shells::StandaloneShell shell(loop, shellOptions(options, *deployment));
    return shell.run();
  }
  // The start-up reads the server status from the maker's web host: without its address it cannot begin.
  if (deployment->webHost().empty()) {
    // Only the container needs this address; the standalone machine has already returned above and
    // runs without it.
    std::fprintf(stderr, "videopoker: %s has no webHost (the address of the maker's web host)\n",
                 settingsFile.string().c_str());
    return 1;
  }
  shells::ContainerShell shell(loop, containerOptions(options, *deployment));
  return shell.run();
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = platform::runtime::LaunchOptions::parse(argc, argv);
  if (!options) {
    // Status 2 marks a command line that could not be parsed, while start-up failures give 1.
    std::fprintf(stderr, "videopoker: %s\n%s\n", options.error().message.c_str(),
                 platform::runtime::LaunchOptions::usage("videopoker").c_str());
    return 2;
  }
  // Answered before run, so help works even where no settings file can be loaded.
  if (options->help) {
    std::fputs(shells::StartupParameters::help("videopoker").c_str(), stdout);
    return 0;
  }
  // Problems with parameters are only reported; the start goes on with the values as given.
  for (const auto& problem : shells::StartupParameters::check(options->parameters))
    std::fprintf(stderr, "videopoker: %s\n", problem.c_str());
  // The locals of run are already unwound when the handler prints, so the client has been reset by
  // then.
  try {
    return run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "videopoker: %s\n", e.what());
    return 1;
  }
}
