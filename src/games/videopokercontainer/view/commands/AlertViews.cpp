/*
 * Builds the view for an alert from its type. AlertViews::find looks the type up in a fixed table
 * and returns a maker, which reads the command's untyped data, creates a toast or window from the
 * command's services and returns it. A maker that needs data of a certain kind returns null when
 * it is missing or of another type. Windows report back through signals: closing one calls the
 * command's closeWindow(), while clicks and purchases go through the command to the HUD. The
 * handlers hold the command by reference, so it must outlive the windows' signals.
 */
#include "games/videopokercontainer/view/commands/AlertViews.hpp"

#include <map>
#include <string>

#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/bonus/VideoPokerNorvelBonus.hpp"
#include "games/videopokercontainer/bonus/VideoPokerNorvelBonusTypes.hpp"
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"
#include "games/videopokercontainer/dailybonus/VideoPokerNorvelDailyBonus.hpp"
#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/commands/AlertData.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/commands/ToastViews.hpp"
#include "games/videopokercontainer/view/ranking/RankingWindowController.hpp"
#include "games/videopokercontainer/view/windows/HudFacebookLinkController.hpp"
#include "games/videopokercontainer/view/windows/HudMOTDController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertAchievementsController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertCasinoController.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertMessage.hpp"
#include "games/videopokercontainer/view/windows/HudMachineAlertZoneController.hpp"
#include "games/videopokercontainer/view/windows/HudServerNotification.hpp"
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
  // The symbol and the caption are taken from the same screen, so a screen passed here must have a
  // text field named by TXT_CAPTION; the lookup result is used without a test.
  auto view = command.services().library.create(screen.symbol);
  const platform::assets::ScreenBinding bind(screen, *view);
  bind.child<TextField>(ToastViews::TXT_CAPTION)->setText(caption);
  return view;
}

// The level goes through alertText, so a number, a text or a JSON value can be shown; data it
// cannot read leaves the field empty.
DisplayObjectPtr xpLevel(ShowAlertCommand& command) {
  auto view = command.services().library.create(ToastViews::XP_LEVEL.symbol);
  platform::assets::ScreenBinding(ToastViews::XP_LEVEL, *view)
      .child<TextField>(ToastViews::TXT_VALUE)
      ->setText(alertText(command.alertData()));
  return view;
}

DisplayObjectPtr unlockedAchievement(ShowAlertCommand& command) {
  auto view = captionToast(command, ToastViews::ACHIEVEMENT, text("ALERT_LOGRO"));
  // The alert's data picks the frame of the star: 3, "3" and 3.0 all stop it on frame 3, and data
  // that does not read as a number asks for frame 0.
  platform::assets::ScreenBinding(ToastViews::ACHIEVEMENT, *view)
      .child<MovieClip>(ToastViews::STAR)
      ->gotoAndStop(alertWholeNumber(command.alertData()));
  return view;
}

/** The short text message; "error" carries a text too (the shop not loaded yet), shown the same way. */
DisplayObjectPtr textMessage(ShowAlertCommand& command) {
  const auto message = alertText(command.alertData());
  // An empty message builds no window. This also covers data that is absent, JSON null or of a
  // type alertText does not know, since all of these read as "".
  if (message.empty()) return nullptr;
  auto window = std::make_shared<windows::HudMachineAlertMessage>(command.services().library);
  window->txtCaption().setText(message);
  return window;
}

DisplayObjectPtr xpRequired(ShowAlertCommand& command) {
  // any_cast matches the exact type, so the data has to be a VideoPokerAlertData by value; a
  // pointer to one would give null here and no window.
  const auto* data = std::any_cast<model::VideoPokerAlertData>(&command.alertData());
  if (!data) return nullptr;
  auto window =
      std::make_shared<windows::VideoPokerAlertWindow>(command.services().library, command.services().tweener);
  window->sigClose().addOnce([&command](windows::AbstractWindow&) { command.closeWindow(); });
  window->show(*data);
  return window;
}

using StagePtr = std::shared_ptr<model::VideoPokerStage>;

/** Every window's close ends its command's alert. */
template <typename Window>
std::shared_ptr<Window> closing(std::shared_ptr<Window> window, ShowAlertCommand& command) {
  // Connected once, so a window that signals its close again does not end the alert a second time.
  // The same window is returned, which lets makers wrap their last step in this call.
  window->sigClose().addOnce([&command](windows::AbstractWindow&) { command.closeWindow(); });
  return window;
}

DisplayObjectPtr rankingWindow(ShowAlertCommand& command) {
  const auto& services = command.services();
  return closing(std::make_shared<ranking::RankingWindowController>(ranking::RankingWindowController::Services{
                     command.hud().conn(), services.library, services.tweener, &services.loader}),
                 command);
}

DisplayObjectPtr serverNotification(ShowAlertCommand& command) {
  const auto* notification = std::any_cast<nlohmann::json>(&command.alertData());
  // The object test has to come before the window is built, because the data is handed on as a
  // JSON object and its fields are looked up by name.
  if (!notification || !notification->is_object()) return nullptr;
  const auto& services = command.services();
  auto window = std::make_shared<windows::HudServerNotification>(*notification, services.loader, services.loop);
  window->sigInteraction.addOnce([&command](const nlohmann::json& clicked) {
    // A click without a "type" reads as empty text instead of throwing. A type that is neither
    // shop nor rank sends nothing to the HUD; the two known ones pass the whole clicked object
    // along with the action.
    const auto type = clicked.value("type", std::string());
    if (type == windows::HudServerNotification::TYPE_SHOP)
      command.hud().onAction("shop", std::any(clicked));
    else if (type == windows::HudServerNotification::TYPE_RANK)
      command.hud().onAction("rank", std::any(clicked));
  });
  return closing(window, command);
}

DisplayObjectPtr linkWithSocialNetwork(ShowAlertCommand& command) {
  const auto* login = std::any_cast<std::function<void()>>(&command.alertData());
  auto window = std::make_shared<windows::HudFacebookLinkController>(command.services().library);
  // The login function is copied into the handler, so it stays callable whatever later happens to
  // the alert's data. When the data holds no such function, an empty one is kept and the inner
  // test makes the click do nothing; the window is shown either way.
  window->sigBuy.add([login = login ? *login : std::function<void()>()] {
    if (login) login();
  });
  return closing(window, command);
}

/** Whether the stage opened its zone: no stage before it in the list stands in its zone. */
bool opensItsZone(const model::VideoPokerStageList& stages, const model::VideoPokerStage& stage) {
  // With zones 1, 1, 2, 2 in list order, the third stage passes two stages of zone 1, reaches
  // itself and gives true; the fourth meets the third, also in zone 2, and gives false.
  for (const auto& other : stages.items()) {
    // Compares addresses, so the stage must be an object of this list; a copy is not recognised.
    // The test has to stand before the zone test, or the stage would match its own zone and the
    // answer would never be true.
    if (other.get() == &stage) return true;
    if (other->fase().id() == stage.fase().id()) return false;
  }
  return false;
}

// The window's zone test and its stage come from the same stage: the last one the player may play.
DisplayObjectPtr unlockedMachine(ShowAlertCommand& command) {
  const auto& stages = model::VideoPokerNorvelDataModel::me().stageData();
  const StagePtr stage = stages ? stages->getLastPlayableLevel() : nullptr;
  // No stage list in the data model and no playable stage end the same way, with no window. What
  // the alert carried is not read.
  if (!stage) return nullptr;
  // Replaces the alert's data with the stage found here, so that later readers of the command's
  // data get the stage the window shows.
  command.setAlertData(std::any(stage));
  const auto& services = command.services();
  // The first stage in the list has nothing before it and would count as opening its zone; the id
  // test keeps stage 1 on the casino window.
  if (stage->id() > 1 && opensItsZone(*stages, *stage)) {
    auto window = std::make_shared<windows::HudMachineAlertZoneController>(services.library, services.tweener,
                                                                           services.pageCall, stage);
    window->txtCaption().setText(text("ALERT_NUEVA_ZONA_1"));
    window->txtCaption2().setText(text("ALERT_NUEVA_ZONA_2"));
    window->sigInteraction.addOnce([&command](const std::string& action, const StagePtr& shown) {
      command.hud().onAction(action, std::any(shown));
    });
    return closing(window, command);
  }
  auto window = std::make_shared<windows::HudMachineAlertCasinoController>(services.library, services.tweener,
                                                                           services.pageCall, stage);
  window->txtCaption().setText(text("ALERT_NUEVO_CASINO_1"));
  window->txtCaption2().setText(text("ALERT_NUEVO_CASINO_2"));
  // The HUD gets the action first and the alert queue is aborted after it. The zone window above
  // relays its action without aborting, so alerts queued behind that one are left in place.
  window->sigInteraction.addOnce([&command](const std::string& action, const StagePtr& shown) {
    command.hud().onAction(action, std::any(shown));
    command.abortQueue();
  });
  return closing(window, command);
}

DisplayObjectPtr gameEnd(ShowAlertCommand& command) {
  const auto& services = command.services();
  // Reuses the casino window with a null stage. No interaction handler is connected, so closing is
  // the one signal answered here.
  auto window = std::make_shared<windows::HudMachineAlertCasinoController>(services.library, services.tweener,
                                                                           services.pageCall, nullptr);
  window->txtCaption().setText(text("ALERT_ENDGAME_1"));
  window->txtCaption2().setText(text("ALERT_ENDGAME_2"));
  return closing(window, command);
}

DisplayObjectPtr showAchievement(ShowAlertCommand& command) {
  const auto* stage = std::any_cast<StagePtr>(&command.alertData());
  // Two cases are caught: data that is not a stage pointer, and a stage pointer that is null. The
  // window is therefore built with a real stage.
  if (!stage || !*stage) return nullptr;
  auto window = std::make_shared<windows::HudMachineAlertAchievementsController>(command.services().library, *stage,
                                                                                 command.services().pageCall);
  // Connected with add and not addOnce, so several purchases from one open window are each
  // relayed.
  window->sigBuy.add([&command](int item) { command.relayBuy(item); });
  return closing(window, command);
}

DisplayObjectPtr messageOfTheDay(ShowAlertCommand& command) {
  const auto* message = std::any_cast<model::VideoPokerNorvelDataModel::Motd>(&command.alertData());
  if (!message) return nullptr;
  const auto& services = command.services();
  auto window =
      std::make_shared<windows::HudMOTDController>(services.library, services.loader, services.loop, services.browser);
  // Actions other than "shop" are dropped here. The shop is opened with empty data, unlike the
  // server notification, which passes its clicked object.
  window->sigAction.add([&command](const std::string& action) {
    if (action == "shop") command.hud().onAction("shop", std::any());
  });
  window->show(*message);
  return closing(window, command);
}

/** The bonus game window over the controller the HUD hands over, with the game of the record's type. */
DisplayObjectPtr bonusGame(ShowAlertCommand& command) {
  // The data must hold exactly an IHudController pointer: one stored as a pointer to a derived
  // class would not match, even though it converts. The second test below catches a matching
  // pointer that is null.
  auto* const* controller = std::any_cast<controller::IHudController*>(&command.alertData());
  if (!controller || !*controller) return nullptr;
  const AlertServices& services = command.services();
  const bonus::VideoPokerNorvelBonus::GameMaker makeGame =
      [&services](const std::shared_ptr<model::VideoPokerBonusData>& record) -> std::shared_ptr<bonus::IBonusGame> {
    // The record's type decides the game. A type other than SLOT yields null, so a new bonus game
    // needs its own branch here.
    if (record->type() != bonus::VideoPokerNorvelBonusTypes::SLOT) return nullptr;
    return std::make_shared<bonus::slot::VideoPokerBonusSlotController>(
        bonus::slot::SlotServices{services.library, services.loop, services.tweener, services.random,
                                  services.pageCall},
        record);
  };
  auto window = std::make_shared<bonus::VideoPokerNorvelBonus>(**controller, makeGame);
  window->sigClose().addOnce([&command](windows::AbstractWindow&) { command.closeWindow(); });
  return window;
}

/** The daily bonus window for the HUD's record; the offer it sells goes to the HUD's buying. */
DisplayObjectPtr dailyBonus(ShowAlertCommand& command) {
  // Expects the record itself. A std::optional around it, as ZoneResponse carries it, is another
  // type to any_cast and would give no window, so it must be unwrapped before the alert is raised.
  const auto* record = std::any_cast<model::VideoPokerBonusDailyData>(&command.alertData());
  if (!record) return nullptr;
  const auto& services = command.services();
  auto window =
      std::make_shared<dailybonus::VideoPokerNorvelDailyBonus>(dailybonus::VideoPokerNorvelDailyBonus::Services{
          command.hud().conn(), services.library, services.loop, services.tweener});
  window->sigBuy.add([&command](int item) { command.relayBuy(item); });
  window->show(*record);
  return closing(window, command);
}

const std::map<std::string, AlertViews::Maker, std::less<>>& makers() {
  // Built at the first call and not changed afterwards, which keeps pointers to its entries valid.
  // std::less<> lets find() search with a string_view without making a std::string first.
  static const std::map<std::string, AlertViews::Maker, std::less<>> table{
      {"xp-level", xpLevel},
      {"unlocked-achievement", unlockedAchievement},
      {"double-game",
       [](ShowAlertCommand& c) -> DisplayObjectPtr {
         return captionToast(c, ToastViews::MINI_GAME, text("ALERT_DOBLE_NADA"));
       }},
      {"double-game-win",
       [](ShowAlertCommand& c) -> DisplayObjectPtr {
         return captionToast(c, ToastViews::MINI_GAME, text("ALERT_DOBLE_NADA_WIN"));
       }},
      {"bonus-collected",
       [](ShowAlertCommand& c) -> DisplayObjectPtr {
         return captionToast(c, ToastViews::BONUS, text("ALERT_BONUS_COLLECTED"));
       }},
      {"generic", textMessage},
      {"error", textMessage},
      {"xp-required", xpRequired},
      {"bonus-game", bonusGame},
      {"server-notification", serverNotification},
      {"link-with-fb", linkWithSocialNetwork},
      {"unlocked-machine", unlockedMachine},
      {"game-end", gameEnd},
      {"show-achievement", showAchievement},
      {"motd", messageOfTheDay},
      {"ranking-window", rankingWindow},
      {"daily-bonus", dailyBonus},
  };
  return table;
}

}  // namespace

// Returns null for a type that is not in the table, so callers must test the result before calling
// it. The match is exact and case-sensitive, and the maker stays owned by the table.
const AlertViews::Maker* AlertViews::find(std::string_view type) {
  const auto& table = makers();
  const auto found = table.find(type);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace games::videopokercontainer::view::commands
