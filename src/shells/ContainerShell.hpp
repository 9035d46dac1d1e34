#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/HostedRewardedVideo.hpp"
#include "platform/analytics/InstallTracker.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/billing/HostedGooglePlayBilling.hpp"
#include "platform/billing/HostedProductStore.hpp"
#include "platform/billing/HostedStoreKit.hpp"
#include "platform/browser/RecordingBrowser.hpp"
#include "platform/display/Stage.hpp"
#include "platform/native/DrawnToast.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/native/ScriptedNativeAlert.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/page/HostingPage.hpp"
#include "platform/random/SystemRandomSource.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "shells/ShellRuntime.hpp"
#include "shells/SocialNetworkSetup.hpp"
#include "shells/VideoPokerContainer.hpp"
#include "shells/VideoPokerContainerMobile.hpp"

namespace shells {

/**
 * The desktop program around the whole application: the window (or the off-screen surface), the sound
 * output, the asset library, the loader, the native alerts (SDL's message box in a window, answered by
 * the input script headless), the hosting page on the web branch, and the container as the root of the
 * display. On "android" a restart replaces the container by a fresh one, as the Android root does.
 *
 * The start-up parameter "platform" picks the branch ("android" by default, "ios", "ipad", "web",
 * "desktop"); "screen=WxH" the window's size (960 x 640 on the phones; 1024 x 768 on "ipad",
 * "web" and "desktop", whose layouts are drawn for it).
 */
class ContainerShell {
 public:
  struct Options : ShellOptions {
    /** Deployment settings: the maker's web host, the page's domain, the social id, the store pages. */
    std::string webHost;
    /** The social network's web site (a deployment setting); empty: beside the Graph address. */
    std::string socialUrl;
    /** The maker's web site (its privacy policy); a deployment setting. */
    std::string webSite;
    std::string pageDomain = "localhost";
    std::string fbAppID;
    std::map<std::string, std::string> storePages;
    /** The phones' deployment ids: the store's public key, the App Store's pack ids, the tracker, the ad zones. */
    std::string storePublicKey;
    std::vector<std::string> appStoreProducts;
    std::string advertiserId;
    std::string conversionKey;
    games::videopoker::mobile::VideoPokerAdColony::Settings ads;
    /** Where the install tracker writes its reports. */
    std::filesystem::path trackerLog;
  };

  static constexpr const char* CONTAINER = "container";
  /** The embedded machine's name, for paths of input scripts. */
  static constexpr const char* MACHINE = "machine";

  /** @throws std::runtime_error naming the problem when the library or the display cannot be opened. */
  ContainerShell(platform::runtime::EventLoop& loop, Options options);
  ~ContainerShell();
  ContainerShell(const ContainerShell&) = delete;
  ContainerShell& operator=(const ContainerShell&) = delete;

  /** Runs the loop until the window closes or the quit time; 0, or 1 when the input script failed. */
  int run() { return _runtime.run(); }

  platform::display::Stage& stage() { return _runtime.stage(); }
  VideoPokerContainer& container() { return *_container; }
  platform::render::Renderer& renderer() { return _runtime.renderer(); }
  /** The native alerts of a headless run (null in a window). */
  platform::native::ScriptedNativeAlert* scriptedAlerts() const { return _scripted; }
  /** The addresses a headless run was asked to open (null in a window, where the desktop opens them). */
  platform::browser::RecordingBrowser* recordedBrowser() const { return _recordedBrowser; }
  /** The hosting page (web branch only). */
  platform::page::HostingPage* page() const { return _page.get(); }
  /** The phone's shell on "android", "ios" and "ipad"; none elsewhere. */
  VideoPokerContainerMobile* mobile() const { return _mobile.get(); }
  /** Containers built so far: 1, and one more for every restart. */
  int starts() const { return _starts; }
  bool scriptFailed() const { return _runtime.scriptFailed(); }

  /** The window's size for the start-up parameters. */
  static std::pair<int, int> windowSize(const std::map<std::string, std::string>& parameters);

 private:
  void startContainer();
  void startMobileShell();
  /** Puts a screen of the phone itself (the store's sheet, the video) over everything, centred; null takes it away. */
  void showOverlay(std::shared_ptr<platform::display::Sprite>& slot, std::shared_ptr<platform::display::Sprite> screen);
  platform::base::Status hostCommand(const std::string& verb, const std::string& rest);

  platform::runtime::EventLoop& _loop;
  Options _options;
  std::string _platform;
  /** Before everything that draws on its stage or loads through it: made first, gone last. */
  ShellRuntime _runtime;
  std::unique_ptr<platform::native::NativeAlert> _alert;
  platform::random::SystemRandomSource _random;
  std::unique_ptr<SocialNetworkSetup> _social;
  platform::native::ScriptedNativeAlert* _scripted = nullptr;
  std::unique_ptr<platform::browser::Browser> _browser;
  platform::browser::RecordingBrowser* _recordedBrowser = nullptr;
  std::unique_ptr<platform::page::HostingPage> _page;
  std::unique_ptr<platform::billing::HostedGooglePlayBilling> _googlePlay;
  std::unique_ptr<platform::billing::HostedStoreKit> _storeKit;
  std::unique_ptr<platform::billing::HostedProductStore> _productStore;
  std::unique_ptr<platform::analytics::InstallTrackerLog> _tracker;
  std::unique_ptr<platform::ads::HostedRewardedVideo> _video;
  std::unique_ptr<platform::native::DrawnToast> _toast;
  std::unique_ptr<VideoPokerContainerMobile> _mobile;
  std::shared_ptr<platform::display::Sprite> _storeSheet;
  std::shared_ptr<platform::display::Sprite> _videoScreen;
  std::shared_ptr<VideoPokerContainer> _container;
  int _starts = 0;
};

}  // namespace shells
