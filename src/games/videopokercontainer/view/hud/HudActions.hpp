#pragma once

namespace games::videopokercontainer::view::hud {

/** Codes of the bars and the machine's back-to-lobby button, and the container's own actions. */
struct VideoPokerContainerActions {
  static constexpr const char* LOGIN = "login";
  static constexpr const char* FACEBOOK_LOGIN = "4";
  static constexpr const char* FACEBOOK_LOGOUT = "5";
  static constexpr const char* HELP = "1";
  static constexpr const char* SOUND = "2";
  static constexpr const char* EXIT = "3";
  static constexpr const char* BONUS_AVAILABLE = "bonus-available";
  static constexpr const char* BONUS_COLLECT = "bonus-collect";
  static constexpr const char* BUY = "buy";
};

/** Actions of the social buttons. */
struct VideoPokerSocialActions {
  static constexpr const char* FB_STATE = "fb-state";
  static constexpr const char* INVITE = "invite";
  static constexpr const char* COLLECT = "collect-gift";
  static constexpr const char* POKE = "poke";
  static constexpr const char* SEND_GIFT = "send-gift";
  static constexpr const char* SHOW_RANKING = "show-ranking";
  static constexpr const char* CONNECT = "connect";
  static constexpr const char* DISCONNECT = "disconnect";
};

/** Actions of the machine sub-state and the new-casino alerts. */
struct VideoPokerMachineActions {
  static constexpr const char* UPDATE_USER_STATE = "update-user-state";
  static constexpr const char* GOTO_NEXT_CASINO = "goto-next-casino";
  static constexpr const char* SHARE_CASINO = "share-casino";
};

/** Actions of the lobby. */
struct VideoPokerMapActions {
  static constexpr const char* MOVE = "move";
  static constexpr const char* ZOOM = "zoom";
  static constexpr const char* SELECT = "select";
  static constexpr const char* PLAY = "play";
  static constexpr const char* XP_REQUIRED = "xp-required";
  static constexpr const char* ZONE_IS_LOCKED = "zone-locked";
};

/** The sub-states of the HUD's holder, by state id. */
struct HudSubStates {
  static constexpr const char* LOBBY = "HudLobbySubState";
  static constexpr const char* MACHINE = "HudMachineSubState";
  static constexpr const char* FACEBOOK_LOGIN = "HudFacebookLoginState";
};

}  // namespace games::videopokercontainer::view::hud
