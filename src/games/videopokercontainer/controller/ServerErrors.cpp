// The controller's server-error handler and the restart: every failure shown as a window ends here,
// and the window's answer chooses the recovery.

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/error/Errors.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/shop/ShopControllerSmall.hpp"
#include "games/videopokercontainer/view/states/VideoPokerContainerStates.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"

namespace games::videopokercontainer::controller {

using framework::config::ConfigData;
using framework::error::Errors;
using framework::tools::output;
using view::states::VideoPokerContainerStates;
using view::windows::VideoPokerAlertWindow;

namespace {

/** The client code of a room that does not exist: it opens the shop. */
constexpr int SHOP_CODE = 9;

}  // namespace

void VideoPokerNorvelController::onSmartFoxError(int code, const std::string& title, const std::string& message) {
  output("VideoPokerNorvelController: error " + std::to_string(code) + ": " + title);
  // Only a login attempt that ended without a login offers to try again; a lost connection has its own way on.
  const bool loginRefused = std::exchange(_loginFailed, false) && code != Errors::CONNECTION_LOST;
  showCover();
  if (code == Errors::SALDO_INSUFICIENTE) return showSmallShop();
  auto window = pushAlert(code == Errors::CONNECTION_LOST ? "yes-no" : "error", title, message);
  if (code == Errors::UPDATE_REQUIRED) {
    window->sigClose().addOnce([this, alive = _alive](auto&) {
      if (!*alive) return;
      const auto page = _services.storePages.find(ConfigData::me().getValue("platform").text());
      if (page != _services.storePages.end() && !page->second.empty() && _services.browser)
        _services.browser->open(page->second);
    });
    return;
  }
  if (code == SHOP_CODE) {
    window->sigClose().addOnce([this, alive = _alive](auto&) {
      if (!*alive) return;
      hideCover();
      _sigLaunchShop.dispatch();
    });
    return;
  }
  window->withCallback(
      [this, alive = _alive, loginRefused](VideoPokerAlertWindow& answered, const std::string& result) {
        if (*alive) onAlertAnswer(answered, result, loginRefused);
      });
}

void VideoPokerNorvelController::showSmallShop() {
  auto window =
      std::make_shared<view::shop::ShopControllerSmall>(_services.library, _services.tweener, _services.browser);
  const auto& size = model::VideoPokerNorvelDataModel::me().originalSize();
  window->setPosition(size.width / 2, size.height / 2);
  trackOutOfChips("Muestra ventana");
  window->sigBuy().add([this, alive = _alive](int item) {
    if (!*alive) return;
    if (item > -1)
      buyItem(item);
    else
      onLoginOption("login-with-facebook");
  });
  window->sigAdCampaign().add([] {
    if (sigAdInterstial) sigAdInterstial->dispatch();
  });
  window->sigResult().addOnce([this, alive = _alive](view::shop::ShopControllerSmall& shop, const std::string& result) {
    if (!*alive) return;
    _view->remove(&shop);
    hideCover();
    if (result == view::shop::ShopControllerSmall::RESULT_YES) {
      _sigLaunchShop.dispatch();
      trackOutOfChips("Continua a tienda");
    } else {
      trackOutOfChips("Decide no comprar");
    }
  });
  _view->add(window, "shop-mini");
}

void VideoPokerNorvelController::trackOutOfChips(const std::string& label) {
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported())
    analytics.trackEvent({ConfigData::me().getValue("username").text(), "Saldo agotado", label});
}

void VideoPokerNorvelController::onAlertAnswer(VideoPokerAlertWindow& window, const std::string& result,
                                               bool loginRefused) {
  hideCover();
  if (window.type() == "error") {
    // A refused login must not leave the player on the connecting window: he may choose again.
    if (loginRefused && _loginState && _currentState == VideoPokerContainerStates::LOGIN) {
      closeSessionQuietly();
      _loginState->resetLogin();
    }
    return;
  }
  if (result == VideoPokerAlertWindow::RESULT_NO) {
    onReconnect(true);
    _proxy.connect();
    return;
  }
  onRestartApp();
}

void VideoPokerNorvelController::closeSessionQuietly() {
  // Closing reports a lost connection: the controller's own doing, not shown. The next login attempt
  // arms the handler again.
  _proxy.sigError.remove(this, &VideoPokerNorvelController::onSmartFoxError);
  if (_proxy.connected()) return _proxy.disconnect();
  // A refused login can leave the socket open without a session standing on it: a new session could
  // not connect beside it.
  if (const auto& session = _proxy.sfoxConn(); session && session->sfs().isConnected()) session->disconnect();
}

void VideoPokerNorvelController::onRestartApp() {
  closeSessionQuietly();
  if (_services.resetApp) {
    ConfigData::unload();
    framework::audio::SoundManager::stopAllFX();
    videopoker::model::serverdata::ShopData::completed.removeAllOf(this);
    // The root replaces the container, and this controller with it: not inside the caller.
    _services.loop.post([reset = _services.resetApp, alive = _alive] {
      if (*alive) reset();
    });
    return;
  }
  onReconnect(true);
  setState(VideoPokerContainerStates::LOGIN);
}

}  // namespace games::videopokercontainer::controller
