#include "shells/StandaloneShell.hpp"

#include "framework/audio/SoundManager.hpp"
#include "framework/error/Errors.hpp"
#include "framework/error/view/MainPopUpError.hpp"
#include "framework/error/view/MainPopUpErrorEvent.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/MainVideoPoker.hpp"
#include "games/videopoker/view/screens/MachineScreens.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"

namespace shells {

using framework::error::Errors;
using framework::error::view::MainPopUpError;
using framework::error::view::MainPopUpErrorEvent;
using framework::tools::output;
using games::videopoker::MainVideoPoker;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using platform::display::Event;
using platform::display::MouseEvent;

namespace {

/**
 * The pop-up shows a button only for some codes; every other error gets the OK button, so no pop-up
 * is left without a way on.
 */
int popUpCodeFor(int code) {
  switch (code) {
    case Errors::SALDO_INSUFICIENTE:
    case Errors::CONNECTION_LOST:
    case Errors::GENERAL_ERROR: return code;
    default: return Errors::SFS_MESSAGE;
  }
}

/** Whether the click landed on one of the pop-up's buttons (they have no other clickable part). */
bool isButtonOf(const platform::display::Sprite& popUp, const Event& event) {
  for (auto* at = dynamic_cast<const platform::display::DisplayObject*>(event.target()); at && at != &popUp;
       at = at->parent()) {
    const std::string& name = at->name();
    if (name == MainPopUpError::BTN_OK || name == MainPopUpError::BTN_RECONNECT ||
        name == MainPopUpError::BTN_RECARGAR_FICHAS)
      return true;
  }
  return false;
}

}  // namespace

StandaloneShell::StandaloneShell(platform::runtime::EventLoop& loop, Options options)
    : _loop(loop),
      _options(std::move(options)),
      _runtime(_loop, _options, {_options.width, _options.height + BAR_HEIGHT}) {
  if (const auto it = _options.parameters.find("platform"); it != _options.parameters.end() && it->second == "web")
    _page = std::make_unique<platform::page::HostingPage>(_loop, "localhost");

  MainVideoPoker::Services services{_loop,
                                    _runtime.library(),
                                    _runtime.loader(),
                                    _runtime.tweener(),
                                    _options.applicationUrl,
                                    games::videopoker::view::screens::machineScreens(),
                                    _options.graphUrl};
  _machine = std::make_shared<MainVideoPoker>(services, true, nullptr, &_options.parameters);
  _machine->setName(MACHINE);
  // The machine's drawing is larger than what the player uses; that part is centred on the stage.
  _machine->setPosition((_options.width - games::videopoker::view::VideoPokerMainView::WIDTH) / 2,
                        BAR_HEIGHT + (_options.height - games::videopoker::view::VideoPokerMainView::HEIGHT) / 2);
  _machine->sigError().add(
      [this](int code, const std::string& title, const std::string& text) { showError(code, title, text); });
  _machine->sigUserState().add([this](const auto& state) { showCredits(state.fichas()); });
  _runtime.stage().addChild(_machine);
  // The proxy exists once the machine is on the stage; the login's user is the first balance.
  if (_machine->gameconn)
    _machine->gameconn->sigLogin.add([this](const auto& user) {
      if (user) showCredits(user->userState().fichas());
    });

  // Over the machine: what its drawing holds beyond the machine's area stays under the strip.
  _bar = _runtime.library().create(BAR_SCREEN.symbol);
  _bar->setName(BAR);
  _bar->setScaleX(_options.width / _bar->width());
  _txtCredits = platform::assets::ScreenBinding(BAR_SCREEN, *_bar).child<platform::display::TextField>(TXT_CREDITS);
  _runtime.stage().addChild(_bar);

  // The proxy refreshes the ranking less often while the window is in the background.
  _activateListener = _loop.sigActivate.add([] { VideoPokerNorvelDataModel::me().setAppOnBackground(false); });
  _deactivateListener = _loop.sigDeactivate.add([] { VideoPokerNorvelDataModel::me().setAppOnBackground(true); });

  _runtime.startInput();
}

StandaloneShell::~StandaloneShell() {
  _runtime.stopInput();
  _loop.sigActivate.remove(_activateListener);
  _loop.sigDeactivate.remove(_deactivateListener);
  if (_machine) {
    _machine->dispose();
    _runtime.stage().removeChild(_machine.get());
  }
  _machine.reset();
  _runtime.stage().removeChildren();
}

void StandaloneShell::showCredits(int credits) {
  _credits = credits;
  _txtCredits->setText(std::to_string(credits));
}

// One error at a time: a newer one replaces the pop-up on the screen.
void StandaloneShell::showError(int code, const std::string& title, const std::string& text) {
  closeError();
  output("videopoker: error " + std::to_string(code) + ": " + title + ": " + text);
  _cover = _runtime.library().create(COVER_SCREEN.symbol);
  _cover->setScaleX(_options.width / _cover->width());
  _cover->setScaleY(_runtime.stage().stageHeight() / _cover->height());
  auto popUp = std::make_shared<MainPopUpError>(_runtime.library(), "", popUpCodeFor(code), title, text);
  popUp->setName(ERROR_POPUP);
  popUp->setPageBridge(_page.get());
  popUp->setPosition((_runtime.stage().stageWidth() - popUp->width()) / 2, (_runtime.stage().stageHeight() - popUp->height()) / 2);
  popUp->addEventListener(MainPopUpErrorEvent::ON_RECONNECT, [this](Event&) {
    closeError();
    _machine->reconnect();
  });
  // OK and reload credits close the pop-up: the player goes on where the error left them.
  auto* raw = popUp.get();
  popUp->addEventListener(MouseEvent::CLICK, [this, raw](Event& event) {
    if (_popUp.get() == raw && isButtonOf(*raw, event)) closeError();
  });
  _popUp = popUp;
  _runtime.stage().addChild(_cover);
  _runtime.stage().addChild(_popUp);
}

void StandaloneShell::closeError() {
  if (_popUp) {
    if (auto* popUp = dynamic_cast<MainPopUpError*>(_popUp.get())) popUp->destroy();
    _runtime.stage().removeChild(_popUp.get());
  }
  if (_cover) _runtime.stage().removeChild(_cover.get());
  _popUp.reset();
  _cover.reset();
}

}  // namespace shells
