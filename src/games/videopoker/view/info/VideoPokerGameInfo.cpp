/*
 * Drives the info panel's shared text line and its optional player name. Status texts are written
 * straight into the field, while won credits go through a counter built over that same field, so
 * whichever wrote last is what shows. The counter's completion event is passed on as
 * `sigCompleted` with its current figure. The name field may be absent, and each method that uses
 * it checks for that.
 */
#include "games/videopoker/view/info/VideoPokerGameInfo.hpp"

#include <array>
#include <utility>

#include "framework/language/LangParser.hpp"
#include "framework/tools/display/TextFit.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/TextLayout.hpp"

namespace games::videopoker::view::info {

using games::videopoker::model::constants::VideoPokerStatus;
using platform::display::Event;

namespace {

// Two statuses may share a text, as DEALING and GAME do. END is left out because updateText()
// handles it before the lookup.
constexpr std::array<std::pair<std::string_view, const char*>, 9> kStatusKeys{{
    {VideoPokerStatus::BET, "ID_TXTAPOSTANDO"},
    {VideoPokerStatus::DEALING, "ID_TXTREPARTIENDO"},
    {VideoPokerStatus::HOLD, "ID_TXTMANTENER"},
    {VideoPokerStatus::GAME, "ID_TXTREPARTIENDO"},
    {VideoPokerStatus::NEW_GAME, "ID_TXTFINALIZADO"},
    {VideoPokerStatus::MINI_GAME, "MJ_ELIGE_OPCION"},
    {VideoPokerStatus::MINI_GAME_PICK_CARD, "MJ_ELIGE_CARTA"},
    {VideoPokerStatus::MINI_GAME_YOU_WIN, "MJ_ACERTADO"},
    {VideoPokerStatus::MINI_GAME_YOU_LOSE, "MJ_PERDIDO"},
}};

}  // namespace

VideoPokerGameInfo::VideoPokerGameInfo(platform::runtime::EventLoop& loop,
                                       std::shared_ptr<platform::display::DisplayObjectContainer> infoUI)
    : _ui(std::move(infoUI)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_ui);
  _loading = bind.child<platform::display::MovieClip>(LOADING);
  _txtDisplay = bind.child<platform::display::TextField>(TXT_DISPLAY);
  _txtUserName = bind.findChild<platform::display::TextField>(TXT_USER_NAME);
  // Taken before any name is written, since setUserinfo() shrinks the field and needs the layout's
  // own size to start from again.
  if (_txtUserName) _nameSize = framework::tools::display::textSize(*_txtUserName);
  _loading->stop();
  _loading->setVisible(false);
  _ui->setMouseChildren(false);

  _counter = std::make_unique<framework::components::IncrementalDisplay>(loop, _txtDisplay, 0, 0, true);
  // The bare `this` relies on the panel owning the counter, and with it this listener.
  _counter->addEventListener(Event::COMPLETE, [this](Event&) { sigCompleted.dispatch(_counter->value()); });
}

VideoPokerGameInfo::~VideoPokerGameInfo() = default;

const char* VideoPokerGameInfo::keyOf(std::string_view status) {
  // A linear search by text; a null result tells updateText() to show the given text unchanged.
  for (const auto& [name, key] : kStatusKeys)
    if (name == status) return key;
  return nullptr;
}

void VideoPokerGameInfo::updateText(std::string_view status) {
  // Must come before the lookup: END has no key, so it would otherwise appear as its raw status
  // name.
  if (status == VideoPokerStatus::END) return _txtDisplay->setText("");
  if (const char* key = keyOf(status))
    return _txtDisplay->setText(framework::language::LangParser::me().getString(key));
  _txtDisplay->setText(status);
}

void VideoPokerGameInfo::updateInstant(int n) {
  _counter->instantUpdate(n);
  // A figure of 0 is written without blinking, so clearing the win draws no attention.
  if (n > 0) _counter->blink();
}

void VideoPokerGameInfo::updateTotal(int n) {
  // Settles a count still under way before the next one starts, so two counts do not run on the
  // same field.
  if (_counter->updating()) _counter->instantUpdate();
  _counter->updateTo(n);
}

void VideoPokerGameInfo::setUserinfo(const std::string& name) {
  if (!_txtUserName) return;
  // A long name (a guest's is its word and a ten-digit id) is set smaller rather than cut at the box.
  namespace fit = framework::tools::display;
  // Restoring the size first keeps one long name from leaving every later, shorter name small.
  fit::setTextSize(*_txtUserName, _nameSize);
  _txtUserName->setText(name);
  // The room for text is the field's width less the gutter on both sides. Shrinking is given
  // MIN_NAME_SIZE, 9, as its lower limit.
  fit::shrinkToFit(*_txtUserName, _txtUserName->width() - 2 * platform::display::kTextGutter, MIN_NAME_SIZE);
}

void VideoPokerGameInfo::init() {
  if (_txtUserName) _txtUserName->setText(framework::language::LangParser::me().getString("ID_CARGANDO"));
}

}  // namespace games::videopoker::view::info
