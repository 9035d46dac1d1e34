/*
 * Keeps the step count and the ending of one double-or-nothing game, while its panel does the
 * showing. Steps are counted against the outcome fixed by the offer, and the end is signalled
 * once. On first reaching the stage the game may also put a tutorial over the panel, which player
 * presses then move forward.
 */
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"

#include <algorithm>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "framework/config/ConfigData.hpp"
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopoker::minijuego {

using framework::config::ConfigData;
using ::games::videopoker::view::tutorial::VideoPokerTutorial;

// The panel is declared after the data, class and count, so these are already set when it receives
// the game. The strip is added before the clip and so lies beneath it.
VideoPokerMiniGame::VideoPokerMiniGame(MiniGameContext context, const model::serverdata::MiniJuegoData& data)
    : _context(context),
      _data(data),
      _clase(data.clase()),
      // A count outside 0 .. MAX_DAT from the server is taken at the nearest end, so `dat` + 2 never wraps.
      _dat(std::clamp(data.count(), 0, MAX_DAT)),
      _panel(std::make_unique<view::MiniGameViewController>(*this, data, context)) {
  if (_panel->background()) addChild(_panel->background());
  addChild(_panel->clip());
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &VideoPokerMiniGame::onFirstOnStage);
}

// Defined here because the header only forward-declares the panel's class, and destroying the
// `unique_ptr` needs the full type.
VideoPokerMiniGame::~VideoPokerMiniGame() = default;

void VideoPokerMiniGame::placePanel(double x, double y) {
  _panel->clip()->setPosition(x, y);
  if (const auto& strip = _panel->background())
    strip->setPosition(x + _panel->backgroundX(), y + _panel->backgroundY());
}

void VideoPokerMiniGame::withCards(const ::games::videopoker::view::cards::VideoPokerCardShapes* cards,
                                   std::weak_ptr<const void> owner) {
  _panel->withCards(cards, std::move(owner));
}

void VideoPokerMiniGame::onFirstOnStage(platform::display::Event&) {
  // Dropped at once, so a later return to the stage does not run the check again.
  removeEventListener(platform::display::Event::ADDED_TO_STAGE, this, &VideoPokerMiniGame::onFirstOnStage);
  tutorialCheck();
}

// Offered at most once until the container copies the flag again at the next login.
void VideoPokerMiniGame::tutorialCheck() {
  auto& config = ConfigData::me();
  if (!config.getValue(TUTORIAL_SETTING).toBool()) return;
  const auto& machine = settings::VideoPokerSettings::me().machineSettings();
  const auto& store = platform::store::LocalStore::getLocal(VideoPokerTutorial::STORE);
  const bool passed = store.has(TUTORIAL_ROOT) && store.get(TUTORIAL_ROOT) == 1;
  if (machine && machine->hasAdvancedTutorial && !passed && _context.library.has(TUTORIAL_CLIP)) {
    auto clip = _context.library.create<platform::display::MovieClip>(TUTORIAL_CLIP);
    _tutorial = std::make_shared<VideoPokerTutorial>(_context.library, clip, TUTORIAL_ROOT);
    _tutorial->sigCompleted.add(this, &VideoPokerMiniGame::onTutorialCompleted);
    _tutorial->start();
    addChild(_tutorial);
  }
  // Cleared even when nothing was shown, for example because the tutorial was already passed or
  // its clip is not in the library.
  config.setValue(TUTORIAL_SETTING, false);
}

void VideoPokerMiniGame::onTutorialCompleted(VideoPokerTutorial&) { _tutorial.reset(); }

void VideoPokerMiniGame::onInteraction() {
  if (_tutorial) {
    auto keep = _tutorial;  // its completion lets go of it
    keep->next();
  }
  framework::audio::SoundManager::playFX(CLICK_SOUND, false, false);
}

// With `_dat` 2, steps 1 and 2 return true; the third makes the count 3, which is over 2, so it
// becomes 4 and the step is lost. With `_dat` 0 the first step loses and leaves 2. A class other
// than the two known ones loses on its first step, whatever `_dat` is.
bool VideoPokerMiniGame::nextStep() {
  ++_stepsPlayed;
  const bool known = _clase == GOES_ON || _clase == ONE_STEP;
  if (known && _stepsPlayed <= _dat) return true;
  _stepsPlayed = _dat + 2;
  return false;
}

void VideoPokerMiniGame::complete() {
  if (_completed) return;
  // Set before the dispatch, so a handler that calls `complete` again does not fire the signal
  // twice.
  _completed = true;
  sigCompleted.dispatch();
}

void VideoPokerMiniGame::track(const std::string& label) const {
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported())
    analytics.trackEvent({ConfigData::me().getValue("username").text(), label, _stepsPlayed});
}

}  // namespace games::videopoker::minijuego
