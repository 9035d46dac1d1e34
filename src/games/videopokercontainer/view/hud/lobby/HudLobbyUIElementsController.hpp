#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::hud::lobby {

/**
 * The buttons over the lobby: send gifts and invite friends (shown while the player is linked with the
 * social network), log in with it (shown while not), and the bonus slot's icon. Each click leaves as
 * its action name on `sigInteraction`: "send-gift", "invite", "fb-state" or "bonus-game".
 *
 * The overlay's origin is the centre of the top edge of what the lobby shows: the gift and invite row
 * stands centred on it, the login button at the right edge and the slot icon at the left edge of the
 * visible area. It is laid out once, when it first reaches the stage; hidden buttons keep their room,
 * so the layout does not depend on the link state.
 */
class HudLobbyUIElementsController final : public platform::display::Sprite {
 public:
  static constexpr const char* ACTION_BUTTON = "SocialActionButton";
  static constexpr const char* LOGIN_BUTTON = "SocialLoginButton";
  static constexpr const char* SLOT_ICON = "MiniSlotIco";
  static constexpr const char* LABEL = "label";
  static constexpr const char* LABEL_STATIC = "labelStatic";

  static constexpr platform::assets::ChildSpec ACTION_CHILDREN[] = {{LABEL, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ChildSpec LOGIN_CHILDREN[] = {{LABEL_STATIC, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ScreenSpec ACTION_SCREEN{"HudLobbyUIElementsController.SocialActionButton",
                                                              ACTION_BUTTON, ACTION_CHILDREN};
  static constexpr platform::assets::ScreenSpec LOGIN_SCREEN{"HudLobbyUIElementsController.SocialLoginButton",
                                                             LOGIN_BUTTON, LOGIN_CHILDREN};
  static constexpr platform::assets::ScreenSpec SLOT_SCREEN{"HudLobbyUIElementsController.MiniSlotIco", SLOT_ICON, {}};

  static constexpr double ROW_GAP = 100;
  static constexpr double OVERLAY_Y = 10;
  static constexpr double LOGIN_Y = 16;
  static constexpr double LOGIN_MARGIN = 15;
  static constexpr double SLOT_MARGIN = 10;

  /**
   * Builds and wires the buttons, shown by the data model's social-network session. `visibleHalfWidth`
   * is half the width of what the screen shows around the overlay's origin: the lobby is drawn at its
   * design size, unscaled, so that is half the width of its visible area.
   */
  HudLobbyUIElementsController(const platform::assets::AssetLibrary& library, double visibleHalfWidth);

  /**
   * How far the buttons reach into the lobby once laid out, in the coordinates of the overlay's parent:
   * `bottom`, the lowest edge of the row and of the login button; `cornerBottom`, the slot icon's lowest
   * edge, and `cornerSide`, how far its far edge stands in from the left of what is on screen.
   */
  struct Reach {
    double bottom;
    double cornerBottom;
    double cornerSide;
  };
  Reach reach() const;

  /** Linked shows the gift and invite buttons and hides the login button; not linked the reverse. */
  void setFBConnected(bool linked);

  /** One action name per click. */
  platform::signals::Signal<const std::string&> sigInteraction;

  const std::shared_ptr<platform::display::MovieClip>& sendGifts() const { return _sendGifts; }
  const std::shared_ptr<platform::display::MovieClip>& invite() const { return _invite; }
  const std::shared_ptr<platform::display::MovieClip>& connect() const { return _connect; }
  const std::shared_ptr<platform::display::MovieClip>& slotIcon() const { return _slotIcon; }
  const std::shared_ptr<platform::display::Sprite>& row() const { return _row; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void layout();
  platform::display::Point slotIconInset() const;
  void wire(const std::shared_ptr<platform::display::MovieClip>& button, const char* action);

  std::shared_ptr<platform::display::MovieClip> _sendGifts;
  std::shared_ptr<platform::display::MovieClip> _invite;
  std::shared_ptr<platform::display::MovieClip> _connect;
  std::shared_ptr<platform::display::MovieClip> _slotIcon;
  std::shared_ptr<platform::display::Sprite> _row;
  double _visibleHalfWidth;
  bool _laidOut = false;
};

}  // namespace games::videopokercontainer::view::hud::lobby
