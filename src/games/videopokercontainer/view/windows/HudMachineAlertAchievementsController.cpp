/*
 * Fills the challenge window once, in the constructor: the star count read from the stage decides
 * the caption, the title, the star clips, the background frame and, with the stage's unlock item,
 * whether the unlock bar is built. After that the window only reacts to input. Its two buttons
 * close it directly, while a purchase asked for by the bar is passed on through sigBuy first. Both
 * paths end in close(), where _closed lets sigClose go out only once.
 */
#include "games/videopokercontainer/view/windows/HudMachineAlertAchievementsController.hpp"

#include <algorithm>

#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::windows {

using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

namespace {

std::string text(const std::string& key) { return framework::language::LangParser::me().getString(key); }

/** The text with its first `placeholder` replaced; unchanged when it has none. */
std::string replaceFirst(std::string text, std::string_view placeholder, const std::string& value) {
  // replace() throws when given npos, so a missing placeholder has to be skipped here.
  if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

HudMachineAlertAchievementsController::HudMachineAlertAchievementsController(
    const platform::assets::AssetLibrary& library, std::shared_ptr<model::VideoPokerStage> stage, PageCall page)
    : AbstractWindow(library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *std::dynamic_pointer_cast<Sprite>(view()));
  // No stage counts as 0 stars. The clamp also bounds the frame numbers worked out from the count
  // further down.
  const int stars = stage ? std::clamp(stage->unlockedAchievements(), 0, model::VideoPokerStage::MAX_ACHIEVEMENTS) : 0;
  _btnClose = bind.child<Sprite>(BTN_CLOSE);
  _btnContinuar = bind.child<Sprite>(BTN_CONTINUAR);
  _mcUnlock = bind.child<Sprite>(MC_UNLOCK);
  auto& buttons = framework::buttons::Buttonize::me();
  buttons.createSimple(_btnClose, [this](auto&) { close(); });
  buttons.createSimple(_btnContinuar, [this](auto&) { close(); });
  bind.child<TextField>(LABEL)->setText(text("IDS_CONTINUE"));

  // An item id of -1 means there is nothing to offer. fillWithData() tests the same condition, so
  // the caption mentions the offer exactly when the bar is shown.
  if (stage && stars < 1 && stage->unlockItemID() != -1) {
    _unlock = std::make_unique<controller::achievements::VideoPokerAchievementUnlockController>(_mcUnlock, stage, page);
    _unlock->sigBuy.add([this](int item) {
      if (_closed) return;
      // A sigBuy listener may drop the last outside reference to the window, and close() still
      // needs its members.
      auto self = shared_from_this();
      sigBuy.dispatch(item);
      close();
    });
  } else {
    _mcUnlock->setVisible(false);
  }

  std::string caption, title;
  if (stars < model::VideoPokerStage::MAX_ACHIEVEMENTS) {
    // A null stage lands here with 0 stars: it gets the title, an empty caption and no analytics
    // event.
    caption = stage ? fillWithData(*stage, stars) : "";
    title = text("IDS_LOGRO_DESBLOQUEADO");
    if (stage) reportWindowEvent(page, "Reto superado", std::to_string(stage->id()), std::to_string(stars), true, true);
  } else {
    caption = text("IDS_LOGRO_DESBLOQUEADO_ALL_CAPTION");
    title = text("IDS_LOGRO_DESBLOQUEADO_ALL_TITLE");
  }
  bind.child<TextField>(TXT_CAPTION)->setText(caption);
  bind.child<TextField>(TXT_TITLE)->setText(title);

  const std::shared_ptr<MovieClip> starClips[] = {bind.child<MovieClip>(STAR1), bind.child<MovieClip>(STAR2),
                                                  bind.child<MovieClip>(STAR3)};
  // Frame 1 is an earned star and frame 2 a missing one: 2 stars give frames 1, 1, 2.
  for (int i = 0; i < 3; ++i) starClips[i]->gotoAndStop(i < stars ? 1 : 2);
  // The background has a frame for each star count, starting at frame 1 for none, so 2 stars give
  // frame 3.
  bind.child<MovieClip>(WINDOW_BG)->gotoAndStop(stars + 1);
}

std::string HudMachineAlertAchievementsController::fillWithData(const model::VideoPokerStage& stage, int stars) {
  const auto next = stage.getObjetivo(stars);
  const std::string type = std::to_string(stage.tipoReto());
  std::string caption = text("IDS_LOGRO_LITERAL");
  // Each step searches the text as filled so far, so a "$1" inside an inserted text can be taken
  // by the later "$1" step.
  caption = replaceFirst(caption, "$2", text("IDS_LOGRO_TIPO_" + type));
  // For type 2 with modificador "5" the key is "IDS_LOGRO_TIPO_2_MOD_5"; other types just remove
  // the "$4".
  caption = replaceFirst(caption, "$4",
                         stage.tipoReto() == 2
                             ? text("IDS_LOGRO_TIPO_" + type + "_MOD_" + next.attribute("modificador").as_string())
                             : "");
  caption = replaceFirst(caption, "$1", next.text().get());
  const bool offer = stars == 0 && stage.unlockItemID() != -1;
  return replaceFirst(caption, "$3", offer ? " " + text("IDS_DESBLOQUEA_CASINO") + "!" : "!");
}

void HudMachineAlertAchievementsController::close() {
  if (_closed) return;
  // Set before the dispatch, so a listener that leads back here does nothing.
  _closed = true;
  AbstractWindow::sigClose().dispatch(*this);
}

}  // namespace games::videopokercontainer::view::windows
