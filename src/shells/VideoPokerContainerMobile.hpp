#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/videopoker/mobile/VideoPokerAdColony.hpp"
#include "games/videopoker/mobile/VideoPokerMobileStore.hpp"
#include "platform/analytics/InstallTracker.hpp"
#include "platform/billing/GooglePlayBilling.hpp"
#include "platform/billing/ProductStore.hpp"
#include "platform/billing/StoreKit.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/native/NativeToast.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "shells/VideoPokerContainer.hpp"

namespace shells {

/**
 * What the phone gives its shell: the store plug-ins, the install tracker, the rewarded-video SDK and
 * the native alert, with the deployment's ids. They live as long as the process; the shells hand them
 * to the store engine and the ad launcher.
 */
struct MobileDevice {
  platform::runtime::EventLoop& loop;
  platform::billing::GooglePlayBilling* googlePlay = nullptr;
  /** None: StoreKit does not work on this device. */
  platform::billing::StoreKit* storeKit = nullptr;
  platform::billing::ProductStore* productStore = nullptr;
  /** None: obtaining the tracker failed. */
  platform::analytics::InstallTracker* tracker = nullptr;
  platform::ads::RewardedVideo* video = nullptr;
  platform::native::NativeAlert* alert = nullptr;
  /** None: the device shows no toasts. */
  platform::native::NativeToast* toast = nullptr;
  /** The deployment's ids: the store's public key, the tracker's advertiser id and conversion key, the ad zones. */
  std::string storePublicKey;
  std::vector<std::string> appStoreProducts;
  std::string advertiserId;
  std::string conversionKey;
  games::videopoker::mobile::VideoPokerAdColony::Settings ads;
  /** The device's language ("es", "en", ...). */
  std::string language = "en";
  /** Ends the application. */
  std::function<void()> quit;
};

/**
 * What the Android and the iOS shell share: they start the install tracker and create the ad
 * launcher when built, and when a container is complete (the controller stands in "main-load") they
 * apply the phone settings, quit on the controller's close, lay the canvas across, report the install
 * (once a process) and their start action, create the store engine on the first catalogue, and hang
 * the ad launcher on the controller's ad signal.
 *
 * A container built anew (a restart) runs the completion again: the earlier store engine is released
 * before the next one is made, so one purchase is one store transaction.
 */
class VideoPokerContainerMobile {
 public:
  virtual ~VideoPokerContainerMobile();
  VideoPokerContainerMobile(const VideoPokerContainerMobile&) = delete;
  VideoPokerContainerMobile& operator=(const VideoPokerContainerMobile&) = delete;

  /** Follows a freshly made container: its completion runs the shell's steps. */
  void attach(VideoPokerContainer& container);

  const std::string& platformName() const { return _platform; }
  games::videopoker::mobile::VideoPokerMobileStore* store() const { return _store.get(); }
  games::videopoker::mobile::VideoPokerAdColony& launcher() { return *_launcher; }
  int completions() const { return _completions; }

  /** "Get ready to play!", in Spanish on a Spanish device. */
  static std::string toastText(const std::string& language);
  /** How long the greeting shows. */
  static constexpr double TOAST_SECONDS = 1.8;

 protected:
  VideoPokerContainerMobile(MobileDevice device, std::string platform, std::string startAction);
  virtual void onCompleted(VideoPokerContainer& container);
  void createStore();
  void trace(const std::string& text) const;

  MobileDevice _device;

 private:
  void initializeApp();

  std::string _platform;
  std::string _startAction;
  std::unique_ptr<games::videopoker::mobile::VideoPokerMobileStore> _store;
  std::unique_ptr<games::videopoker::mobile::VideoPokerAdColony> _launcher;
  std::shared_ptr<platform::signals::Signal<>> _adSignal;
  platform::signals::ListenerId _adListener = 0;
  platform::signals::ListenerId _storeInfoListener = 0;
  bool _installReported = false;
  int _completions = 0;
};

/** The Android shell: the loader's toast, the background flag, and the check of consumables on the first refresh. */
class VideoPokerContainerMobileAndroid final : public VideoPokerContainerMobile {
 public:
  explicit VideoPokerContainerMobileAndroid(MobileDevice device);
  ~VideoPokerContainerMobileAndroid() override;

 protected:
  void onCompleted(VideoPokerContainer& container) override;

 private:
  void onBackground();
  void onForeground();

  platform::signals::ListenerId _refreshListener = 0;
};

/** The iOS shell (the iPad branch too): the platform setting "ios" unless the start-up asked for "ipad". */
class VideoPokerContainerMobileIOS final : public VideoPokerContainerMobile {
 public:
  VideoPokerContainerMobileIOS(MobileDevice device, std::string platform = "ios");
};

}  // namespace shells
