#pragma once

#include <functional>
#include <string>

#include "games/videopokercontainer/view/commands/AlertServices.hpp"
#include "games/videopokercontainer/view/commands/IVideoPokerCommand.hpp"

namespace games::videopokercontainer::view::commands {

/**
 * The rate-the-app poll: by chance, and only until the player has answered it once, the device's
 * message box asks for a rating; "OK" opens the application's store page of the platform. Either
 * answer stores "voted" in "sovideopokernorvel". The poll never reports an end.
 */
class ShowNativePoll final : public IVideoPokerCommand {
 public:
  static constexpr const char* VOTED = "voted";
  static constexpr const char* OK = "OK";
  static constexpr const char* CANCEL = "Cancel";
  static constexpr int DEFAULT_PROBABILITY = 25;

  explicit ShowNativePoll(const AlertServices& services, int probability = DEFAULT_PROBABILITY);

  /** Keeps nothing: the poll has no end. */
  ShowNativePoll& doCallback(std::function<void()> listener) override;
  void execute() override;

  /** "Google Play" on Android, "App Store" on iOS and the iPad, "" elsewhere. */
  static std::string storeName(const std::string& platform);

 private:
  const AlertServices& _services;
  int _probability;
};

}  // namespace games::videopokercontainer::view::commands
