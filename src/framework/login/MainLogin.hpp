#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace platform::display {
class KeyboardEvent;
}

namespace framework::login {

/**
 * The development login box over the drawn `UIMainLogin`: a user-name field, a password field and an
 * OK button. It only collects the two texts: each confirmation (a click on OK once the box is on the
 * display, or releasing Enter while the box or one of its fields has the keyboard focus) raises
 * `MainLoginEvent::ON_VALIDATE` on the box; the caller reads the texts and removes the box.
 *
 * The password is masked on the screen and never written to a log.
 */
class MainLogin : public platform::display::Sprite {
 public:
  static constexpr const char* SYMBOL = "UIMainLogin";
  static constexpr const char* TXT_USUARIO = "txtUsuario";
  static constexpr const char* TXT_PASSWORD = "txtPassword";
  static constexpr const char* BTN_OK = "btnOK";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {TXT_USUARIO, platform::assets::ChildKind::Text},
      {TXT_PASSWORD, platform::assets::ChildKind::Text},
      {BTN_OK, platform::assets::ChildKind::Clip},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"MainLogin", SYMBOL, CHILDREN};
  /** The name of the drawn form inside the box, for paths of input scripts ("form/txtUsuario"). */
  static constexpr const char* FORM = "form";

  /** Makes the drawn form and binds its children; AssetError when the symbol lacks one. */
  explicit MainLogin(const platform::assets::AssetLibrary& library);
  ~MainLogin() override;

  /** The text of the user-name field. */
  const std::string& username() const { return _txtUsuario->text(); }
  /** The text of the password field. */
  const std::string& password() const { return _txtPassword->text(); }
  /** Nothing to let go of: the box's listeners live and die with it. */
  void destroy() {}

 private:
  void onAddedToStage(platform::display::Event& event);
  void onKeyUp(platform::display::Event& event);
  void confirm();

  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::TextField> _txtUsuario;
  std::shared_ptr<platform::display::TextField> _txtPassword;
  std::shared_ptr<platform::display::MovieClip> _btnOK;
  bool _live = false;
};

}  // namespace framework::login
