#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/view/AbstractState.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/Scheduler.hpp"

namespace games::videopokercontainer::view::states {

/**
 * The sign-in screen: a connecting window on golden yellow, the client version hidden in the top left
 * corner, and the login choice: the cached login two seconds after the screen shows; after a failed
 * social-network login (`resetLogin`) the player's click on the window, three seconds later.
 *
 * One choice at a time: while a clicked choice waits for its three seconds (and after it went out,
 * until the next reset) the window takes no further click, so one click never starts two logins.
 *
 * Always made with `std::make_shared`.
 */
class LoginState final : public framework::view::AbstractState {
 public:
  static constexpr const char* TYPE_FACEBOOK = "login-with-facebook";
  static constexpr const char* TYPE_ANONYMOUS = "login-as-anonymous";
  static constexpr const char* TYPE_AUTOLOGIN = "login-as-cached";
  static constexpr const char* WINDOW = "VideoPokerLoginWindow";
  static constexpr const char* LABEL = "label";
  static constexpr const char* BTN_FACEBOOK = "btnFacebook";
  static constexpr const char* LBL_CONTAINER = "lblContainer";
  static constexpr const char* MC_LOADER = "mcLoader";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {LABEL, platform::assets::ChildKind::Text},
      {BTN_FACEBOOK, platform::assets::ChildKind::Sprite},
      {LBL_CONTAINER, platform::assets::ChildKind::Any},
      {MC_LOADER, platform::assets::ChildKind::Clip},
  };
  /** The connecting window the screen shows. */
  static constexpr platform::assets::ScreenSpec SCREEN{"LoginState", WINDOW, CHILDREN};
  static constexpr std::uint32_t BACKGROUND_COLOR = 0xFFD32C;
  static constexpr std::int64_t AUTOLOGIN_MS = 2000;
  static constexpr std::int64_t CLICK_CHOICE_MS = 3000;

  using Choice = std::function<void(const std::string& option)>;

  LoginState(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
             platform::runtime::Scheduler& scheduler);
  ~LoginState() override;

  /** Adds the function to the login-choice signal; returns the screen. */
  LoginState& withCallback(Choice choice);
  /** Builds the screen when it reaches the stage; returns the screen. */
  LoginState& execute();
  /** After a failed social-network login: the loader goes, the social button shows, clicks choose. */
  void resetLogin();
  void close() override;

  /** The login choice: one of the three option codes. */
  platform::signals::Signal<const std::string&> sigLoginChoice;

  const std::shared_ptr<platform::display::Sprite>& window() const { return _window; }
  const std::shared_ptr<platform::display::TextField>& versionLabel() const { return _version; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void build();
  void onWindowClick(platform::display::Event& event);
  void choose(const std::string& option, std::int64_t afterMs);
  void cancelChoice();

  const platform::assets::AssetLibrary& _library;
  platform::runtime::Scheduler& _scheduler;
  std::shared_ptr<platform::display::Sprite> _window;
  std::shared_ptr<platform::display::TextField> _version;
  std::shared_ptr<platform::display::Sprite> _btnFacebook;
  std::shared_ptr<platform::display::DisplayObject> _lblContainer;
  std::shared_ptr<platform::display::MovieClip> _mcLoader;
  platform::runtime::TaskId _choiceTask = 0;
  bool _armed = false;
  bool _built = false;
  bool _clickable = false;
  platform::display::ListenerId _windowClick = 0;
};

}  // namespace games::videopokercontainer::view::states
