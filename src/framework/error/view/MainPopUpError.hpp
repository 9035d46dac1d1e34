#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/page/PageBridge.hpp"

namespace framework::error::view {

/**
 * A small pop-up for a game error over the drawn `UIPopUpError`: the error's title and message and, by
 * the error code, one button (OK, reconnect or reload credits). The player's choice is raised on the
 * pop-up as a `MainPopUpErrorEvent`. It sets itself up when it is first placed on the display.
 */
class MainPopUpError : public platform::display::Sprite {
 public:
  static constexpr const char* SYMBOL = "UIPopUpError";
  static constexpr const char* LBL_ERROR_TITLE = "lblErrorTitle";
  static constexpr const char* LBL_ERROR_MESSAGE = "lblErrorMessage";
  static constexpr const char* BTN_OK = "btnOK";
  static constexpr const char* BTN_RECONNECT = "btnReconnect";
  static constexpr const char* BTN_RECARGAR_FICHAS = "btnRecargarFichas";
  /** The buttons' captions, each optional: a button drawn without one keeps its picture. */
  static constexpr const char* BTN_OK_LABEL = "btnOK/label";
  static constexpr const char* BTN_RECONNECT_LABEL = "btnReconnect/label";
  static constexpr const char* BTN_RECARGAR_FICHAS_LABEL = "btnRecargarFichas/label";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {LBL_ERROR_TITLE, platform::assets::ChildKind::Text},
      {LBL_ERROR_MESSAGE, platform::assets::ChildKind::Text},
      {BTN_OK, platform::assets::ChildKind::Sprite},
      {BTN_RECONNECT, platform::assets::ChildKind::Sprite},
      {BTN_RECARGAR_FICHAS, platform::assets::ChildKind::Sprite},
      {BTN_OK_LABEL, platform::assets::ChildKind::Text, true},
      {BTN_RECONNECT_LABEL, platform::assets::ChildKind::Text, true},
      {BTN_RECARGAR_FICHAS_LABEL, platform::assets::ChildKind::Text, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"MainPopUpError", SYMBOL, CHILDREN};
  /** The local store and key the reload button leaves for the next start. */
  static constexpr const char* STORE = "videopokerStandalone";
  static constexpr const char* REFRESH_KEY = "refresh";
  /** String-table keys of the three buttons' captions. */
  static constexpr const char* OK_KEY = "IDS_ACEPTAR";
  static constexpr const char* RECONNECT_KEY = "IDS_RECONECTAR";
  static constexpr const char* RELOAD_KEY = "IDS_RECARGAR_FICHAS";

  /** Makes the drawn pop-up and binds its children; AssetError when the library's symbol lacks one. */
  MainPopUpError(const platform::assets::AssetLibrary& library, std::string extensionName = "", int errorCode = -1,
                 std::string title = "", std::string message = "");
  ~MainPopUpError() override;

  /** Takes the button handlers away. */
  void destroy();
  /** The hosting page, which the reload-credits button reloads; none outside a web page. */
  void setPageBridge(platform::page::PageBridge* page) { _page = page; }

  const std::string& extensionName() const { return _extensionName; }
  int errorCode() const { return _errorCode; }

 private:
  void captionButtons();
  void onAddedToStage(platform::display::Event& event);
  void btnOKClick(platform::display::Event&);
  void btnReconnectClick(platform::display::Event&);
  void btnRecargarFichasClick(platform::display::Event&);

  std::string _extensionName;
  int _errorCode;
  std::string _title;
  std::string _message;
  bool _placed = false;
  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::TextField> _lblErrorTitle;
  std::shared_ptr<platform::display::TextField> _lblErrorMessage;
  std::shared_ptr<platform::display::Sprite> _btnOK;
  std::shared_ptr<platform::display::Sprite> _btnReconnect;
  std::shared_ptr<platform::display::Sprite> _btnRecargarFichas;
  platform::page::PageBridge* _page = nullptr;
};

}  // namespace framework::error::view
