#include "games/videopokercontainer/view/commands/AlertViews.hpp"

#include <map>
#include <string>

#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/view/commands/AlertData.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/commands/ToastViews.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertMessage.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::commands {

namespace {

using platform::display::DisplayObjectPtr;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

/** A toast asset with its caption (and, for the achievement, its star). */
std::shared_ptr<Sprite> captionToast(ShowAlertCommand& command, const platform::assets::ScreenSpec& screen,
                                     const std::string& caption) {
  auto view = command.services().library.create(screen.symbol);
  const platform::assets::ScreenBinding bind(screen, *view);
  bind.child<TextField>(ToastViews::TXT_CAPTION)->setText(caption);
  return view;
}

DisplayObjectPtr xpLevel(ShowAlertCommand& command) {
  auto view = command.services().library.create(ToastViews::XP_LEVEL.symbol);
  platform::assets::ScreenBinding(ToastViews::XP_LEVEL, *view)
      .child<TextField>(ToastViews::TXT_VALUE)
      ->setText(alertText(command.alertData()));
  return view;
}

DisplayObjectPtr unlockedAchievement(ShowAlertCommand& command) {
  auto view = captionToast(command, ToastViews::ACHIEVEMENT, text("ALERT_LOGRO"));
  platform::assets::ScreenBinding(ToastViews::ACHIEVEMENT, *view)
      .child<MovieClip>(ToastViews::STAR)
      ->gotoAndStop(alertWholeNumber(command.alertData()));
  return view;
}

/** The short text message; "error" carries a text too (the shop not loaded yet), shown the same way. */
DisplayObjectPtr textMessage(ShowAlertCommand& command) {
  const auto message = alertText(command.alertData());
  if (message.empty()) return nullptr;
  auto window = std::make_shared<windows::HudMachineAlertMessage>(command.services().library);
  window->txtCaption().setText(message);
  return window;
}

DisplayObjectPtr xpRequired(ShowAlertCommand& command) {
  const auto* data = std::any_cast<model::VideoPokerAlertData>(&command.alertData());
  if (!data) return nullptr;
  auto window = std::make_shared<windows::VideoPokerAlertWindow>(command.services().library, command.services().tweener);
  window->sigClose().addOnce([&command](windows::AbstractWindow&) { command.closeWindow(); });
  window->show(*data);
  return window;
}

const std::map<std::string, AlertViews::Maker, std::less<>>& makers() {
  static const std::map<std::string, AlertViews::Maker, std::less<>> table{
      {"xp-level", xpLevel},
      {"unlocked-achievement", unlockedAchievement},
      {"double-game", [](ShowAlertCommand& c) -> DisplayObjectPtr { return captionToast(c, ToastViews::MINI_GAME, text("ALERT_DOBLE_NADA")); }},
      {"double-game-win",
       [](ShowAlertCommand& c) -> DisplayObjectPtr { return captionToast(c, ToastViews::MINI_GAME, text("ALERT_DOBLE_NADA_WIN")); }},
      {"bonus-collected",
       [](ShowAlertCommand& c) -> DisplayObjectPtr { return captionToast(c, ToastViews::BONUS, text("ALERT_BONUS_COLLECTED")); }},
      {"generic", textMessage},
      {"error", textMessage},
      {"xp-required", xpRequired},
  };
  return table;
}

}  // namespace

const AlertViews::Maker* AlertViews::find(std::string_view type) {
  const auto& table = makers();
  const auto found = table.find(type);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace games::videopokercontainer::view::commands
