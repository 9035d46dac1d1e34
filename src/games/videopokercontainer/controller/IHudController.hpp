#pragma once

#include <memory>
#include <string>

#include "framework/facebook/FacebookLinkData.hpp"
#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::controller {

/**
 * What the HUD, its bars and its sub-states use of the controller: the zone proxy, the public signals,
 * the logins and purchases, the embedded machine and the global mute. The controller implements it;
 * tests put a fake in its place.
 */
class IHudController {
 public:
  using Proxy = model::serverconn::VideoPokerContainerProxy;
  using Machine = videopoker::model::interfaces::IVideoPokerMachine;
  /** A machine is a display object too: the sub-state puts it on its screen. */
  struct MachineHandle {
    std::shared_ptr<Machine> machine;
    platform::display::DisplayObjectPtr view;
  };

  virtual ~IHudController() = default;

  /** The zone-extension proxy. */
  virtual Proxy& conn() = 0;

  virtual platform::signals::Signal<bool>& sigFBConnected() = 0;
  virtual platform::signals::Signal<>& sigShop() = 0;
  /** A purchase asked for by the bonus game: the shop item id. */
  virtual platform::signals::Signal<int>& sigBuy() = 0;
  virtual platform::signals::Signal<>& sigClose() = 0;

  virtual void onLoginOption(const std::string& option) = 0;
  /** Logs out of the social network when linked, else logs in. */
  virtual void handleFBConn() = 0;
  /** Posts to the player's feed through the social network's handler, which reports a failure itself. */
  virtual void shareOnFB(const framework::facebook::FacebookLinkData& link) = 0;
  virtual void buyItem(int item) = 0;
  /** Shows an error the container recovers from by its code (14 opens the small out-of-chips shop). */
  virtual void handleError(int code, const std::string& title, const std::string& text) = 0;

  /** Builds the embedded machine of a stage over its background (not yet current). */
  virtual MachineHandle createMachine(platform::display::DisplayObjectPtr background, const std::string& room,
                                      int roomId) = 0;
  virtual const MachineHandle& currentMachine() const = 0;
  /** Makes the machine current and wires it once it reaches the stage. */
  virtual void setCurrentMachine(MachineHandle machine) = 0;
  /** Disposes of the current machine, once, and forgets it. */
  virtual void removeCurrentMachine() = 0;

  /** The global mute: true = muted. */
  virtual bool sound() const = 0;
  virtual void setSound(bool muted) = 0;
};

}  // namespace games::videopokercontainer::controller
