#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/browser/Browser.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/net/Loader.hpp"
#include "platform/random/RandomSource.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::commands {

/** Calls a function of the hosting page (name, arguments). */
using PageCall = std::function<void(const std::string& function, const std::vector<std::string>& arguments)>;

/** What the alerts, their windows and the rating poll use of the program and the device. */
struct AlertServices {
  const platform::assets::AssetLibrary& library;
  platform::runtime::EventLoop& loop;
  platform::tween::Tweener& tweener;
  /** Loads the pictures of server notifications and of the message of the day. */
  platform::net::Loader& loader;
  /** The hosting page's functions; empty where no page can be called. */
  PageCall pageCall = {};
  /** The device's browser (store pages, links); none: nothing opens. */
  platform::browser::Browser* browser = nullptr;
  /** The device's message box (the rating poll); none: the poll asks nothing. */
  platform::native::NativeAlert* nativeAlert = nullptr;
  /** The poll's chance; none: the poll asks nothing. */
  platform::random::RandomSource* random = nullptr;
  /** The application's store page by platform ("android", "ios", "ipad"). */
  std::map<std::string, std::string> storePages = {};
};

}  // namespace games::videopokercontainer::view::commands
