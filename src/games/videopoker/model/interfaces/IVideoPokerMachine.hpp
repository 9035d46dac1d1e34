#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "games/videopoker/model/entities/UserData.hpp"
#include "games/videopoker/model/entities/UserState.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::sfs {
class SmartfoxConnection;
}

namespace games::videopoker::model::interfaces {

/**
 * The video-poker machine of one stage as the container drives it. The container creates the
 * machine, listens to its signals before adding it to its screen, and relies on this order: on the
 * first `sigReady` it hands over the stage's challenge data, then on every `sigReady` its session,
 * the pay-table request and the signed-in user.
 */
class IVideoPokerMachine {
 public:
  virtual ~IVideoPokerMachine() = default;

  /** Runs a view command on the machine's main view (the container sends "showTutorialAssets"). */
  virtual void handle(const std::string& command) = 0;
  /** Takes the signed-in user: credits, name and sound setting reach the view. */
  virtual void handleUserData(const entities::UserData& user) = 0;
  /** The stars already earned on the stage and its challenge configuration (`objetivo` elements). */
  virtual void handleMachineData(int earnedSteps, std::shared_ptr<const pugi::xml_document> challengeConfig) = 0;
  /** One game action (the container sends "view-guide"). */
  virtual void onAction(const std::string& action, bool flag = true) = 0;
  /** Asks the stage's room extension for the stage information. */
  virtual void getTablaPremios() = 0;
  /** Disposes of the view and the proxy; a second call does nothing further. */
  virtual void dispose() = 0;
  /** Hands the container's session to the machine, which then counts itself connected. */
  virtual void setExternalSfox(std::shared_ptr<framework::sfs::SmartfoxConnection> session) = 0;
  virtual void setGameFinished(bool finished) = 0;

  /** Embedded: the card images are loaded and the machine is ready. */
  virtual platform::signals::Signal<>& sigReady() = 0;
  /** Never dispatched. */
  virtual platform::signals::Signal<const entities::UserState&>& sigPrize() = 0;
  /** A bet or maximum-bet action, with the amount placed. */
  virtual platform::signals::Signal<int>& sigBet() = 0;
  /** The player's state from each hand and mini-game answer. */
  virtual platform::signals::Signal<const entities::UserState&>& sigUserState() = 0;
  /** An alert for the container's alert layer: a `VideoPokerAlertTypes` name and its data (null when none). */
  virtual platform::signals::Signal<const std::string&, const nlohmann::json&>& sigAlert() = 0;
  /** A failure for the container's error alert: an `Errors` code, a title and a text. */
  virtual platform::signals::Signal<int, const std::string&, const std::string&>& sigError() = 0;
  /** The bonus-slot button on the machine screen was pressed. */
  virtual platform::signals::Signal<>& sigSlot() = 0;
};

}  // namespace games::videopoker::model::interfaces
