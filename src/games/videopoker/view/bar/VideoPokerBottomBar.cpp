/*
 * Binds the bar's drawn children once, turns them into buttons, and translates clicks into two
 * signals. Game results flow the other way, through setters that move the meters, the stars and
 * the arrow. The challenge targets come from `setAchievementsConfig()` and scale both later fills,
 * so it belongs before `setAchievements()` and `setAchievementProgress()`. A star's lit state
 * lives in the visibility of its `shape`, while `_unlocked` holds the count that the burst and the
 * alert read.
 */
#include "games/videopoker/view/bar/VideoPokerBottomBar.hpp"

#include <algorithm>
#include <cmath>

#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/bar/AchievementCompleted.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/tween/Ease.hpp"

namespace games::videopoker::view::bar {

using framework::buttons::Buttonize;
using model::entities::ServerJson;
using platform::assets::ScreenBinding;
using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::tween::DisplayProps;

namespace {
constexpr const char* SHOW_ACHIEVEMENT = "show-achievement";
constexpr const char* GENERIC = "generic";
}  // namespace

VideoPokerBottomBar::VideoPokerBottomBar(platform::tween::Tweener& tweener, std::shared_ptr<Sprite> bottomBarUI,
                                         model::entities::RankingUser::PictureSource pictures)
    : _tweener(tweener), _view(std::move(bottomBarUI)) {
  const ScreenBinding bind(SCREEN, *_view);
  _btnBet = bind.child<MovieClip>(BTN_BET);
  _btnDeal = bind.child<MovieClip>(BTN_DEAL);
  _btnBetMax = bind.findChild<MovieClip>(BTN_BET_MAX);
  _btnRanking = bind.child<MovieClip>(BTN_RANKING);
  _btnSound = bind.findChild<MovieClip>(BTN_SOUND);
  _icoNextGame = bind.child<MovieClip>(ICO_NEXT_GAME);

  _btnRanking->setVisible(settings::VideoPokerSettings::me()._showRanking);
  _rankingButton = std::make_unique<VideoPokerSocialRankingButton>(_tweener, _btnRanking, std::move(pictures));
  bindChallengeMeter(bind);
  bindMiniGameMeter(bind);
  // Comes after both meters are bound, because it also makes buttons of the stars and the
  // challenge bar, which stay null until then.
  makeButtons();

  _icoNextGame->setVisible(false);
  _icoNextGame->stop();
  // The arrow is only a hint: with the mouse off, it does not take clicks meant for what lies
  // under it.
  _icoNextGame->setMouseEnabled(false);
  _icoNextGame->setMouseChildren(false);
}

VideoPokerBottomBar::~VideoPokerBottomBar() {
  // The clip may outlive the bar: its buttons must not reach a bar that is gone.
  for (const auto& button : {_btnBet, _btnDeal, _btnBetMax, _btnRanking, _challengeBar})
    if (button) Buttonize::me().remove(button);
  for (const auto& star : _stars)
    if (star.clip) Buttonize::me().remove(star.clip);
  // The sound button was made with `createSimple`, so it is taken off with the matching
  // `removeSimple`.
  if (_btnSound) Buttonize::me().removeSimple(_btnSound);
  if (_miniJuegoProgress) _miniJuegoProgress->removeEventListenersOf(this);
}

void VideoPokerBottomBar::bindChallengeMeter(const ScreenBinding& bar) {
  _achievementProgress = bar.findChild<Sprite>(ACHIEVEMENT_PROGRESS);
  // Without the meter the stars and `_challengeBar` stay null, so the methods that touch them test
  // `_achievementProgress` first.
  if (!_achievementProgress) return;
  const ScreenBinding meter(CHALLENGE_METER, *_achievementProgress);
  for (int i = 0; i < 3; ++i) {
    Star& star = _stars[i];
    star.clip = meter.child<MovieClip>(CHALLENGE_METER_CHILDREN[i].path);
    const ScreenBinding bindStar(STAR, *star.clip);
    star.shape = bindStar.child<DisplayObject>(STAR_SHAPE);
    star.burst = bindStar.child<DisplayObject>(STAR_BURST);
    star.shape->setVisible(false);
    star.burst->setVisible(false);
  }
  _challengeBar = meter.child<MovieClip>(PROGRESS_BAR);
}

void VideoPokerBottomBar::bindMiniGameMeter(const ScreenBinding& bar) {
  _miniJuegoProgress = bar.findChild<Sprite>(MINI_JUEGO_PROGRESS);
  if (!_miniJuegoProgress) return;
  const ScreenBinding meter(MINI_GAME_METER, *_miniJuegoProgress);
  _miniGameBar = meter.child<MovieClip>(PROGRESS_BAR);
  _miniGameIco = meter.child<DisplayObject>(ICO);
  // Needs the bar and icon bound just above; it starts the meter empty and on its still frame.
  setMinijuegoProgress(0);
  // Clicks on the bar or the icon then count as clicks on the meter itself, which has the one
  // listener.
  _miniJuegoProgress->setMouseChildren(false);
  _miniJuegoProgress->addEventListener(platform::display::MouseEvent::CLICK,
                                       [this](platform::display::Event&) { onMiniGameMeterClick(); });
}

void VideoPokerBottomBar::makeButtons() {
  auto& buttons = Buttonize::me();
  auto& lang = framework::language::LangParser::me();
  const auto alertChallenge = [this](platform::display::MouseEvent&) {
    sigShowAlert.dispatch(SHOW_ACHIEVEMENT, nullptr);
  };
  for (const auto& star : _stars)
    if (star.clip) buttons.create(star.clip, alertChallenge);
  if (_challengeBar) buttons.create(_challengeBar, alertChallenge);

  // Builds a handler per button. Capturing the bare pointer is enough, since the names passed in
  // are string constants that live as long as the program.
  const auto report = [this](const char* name) {
    return [this, name](platform::display::MouseEvent&) { sigButtonClick.dispatch(name); };
  };
  if (_btnBetMax) buttons.create(_btnBetMax, report(BTN_BET_MAX), lang.getString(LABEL_BET_MAX));
  buttons.create(_btnBet, report(BTN_BET), lang.getString(LABEL_BET));
  buttons.create(_btnDeal, report(BTN_DEAL), lang.getString(LABEL_DEAL));
  buttons.create(_btnRanking, report(BTN_RANKING));
  // The main view turns "btnSound" into the mute toggle; its frames stay the toggle's own.
  if (_btnSound) buttons.createSimple(_btnSound, report(BTN_SOUND));
}

void VideoPokerBottomBar::handleArrow(bool show) {
  // A pop still running would go on scaling the arrow, and its completion would start the clip
  // again after a hide.
  _tweener.killTweensOf(_icoNextGame.get());
  if (!show) {
    _icoNextGame->setVisible(false);
    _icoNextGame->stop();
    return;
  }
  _icoNextGame->setVisible(true);
  if (framework::config::ConfigData::me().getValue("tutorial").toBool()) return;
  _icoNextGame->setScale(0);
  platform::tween::TweenOptions options;
  options.ease = platform::tween::ease::elasticOut;
  // Held weakly, so the callback does not keep the arrow alive and does nothing once it is gone.
  std::weak_ptr<MovieClip> arrow = _icoNextGame;
  options.onComplete = [arrow] {
    if (auto a = arrow.lock()) a->play();
  };
  _tweener.to(_icoNextGame, ARROW_POP_SECONDS, DisplayProps{.scale = 1}, std::move(options));
}

void VideoPokerBottomBar::setAchievementsConfig(std::shared_ptr<const pugi::xml_document> config) {
  // Targets are read even on a bar without the meter, so `targets()` still answers. A null
  // configuration leaves the list empty, and `target()` then gives 0 for every star.
  _config = std::move(config);
  _targets.clear();
  if (_config)
    for (const auto& node : model::entities::ServerXml::descendants(_config->root(), "objetivo"))
      _targets.push_back(model::entities::ServerXml::intOf(node));
  if (!_achievementProgress) return;
  // Without a positive last target there is no scale to place the stars on: they keep their drawn places.
  if (const double t3 = target(3); t3 > 0) {
    // The third star's place stands for the full scale and is not moved, so repeated calls do not
    // drift. With targets 10, 20, 40 and the third star at y -200, the others go to -50 and -100.
    const double y3 = _stars[2].clip->y();
    _stars[0].clip->setY(y3 * target(1) / t3);
    _stars[1].clip->setY(y3 * target(2) / t3);
  }
  _tweener.killTweensOf(_challengeBar.get());
  _challengeBar->setScaleY(0);
}

void VideoPokerBottomBar::setAchievements(int n) {
  if (!_achievementProgress) {
    _unlocked = 0;
    return;
  }
  n = std::clamp(n, 0, 3);
  for (int k = 1; k <= n; ++k) _stars[k - 1].shape->setVisible(true);
  if (n > 0) {
    _tweener.killTweensOf(_challengeBar.get());
    // The bar stands at the target of the last earned star: targets 10, 20, 40 and n = 2 give 20 /
    // 40 = 0.5. The running fill is stopped first, or it would overwrite this value.
    _challengeBar->setScaleY(fraction(target(n), _targets.empty() ? 0 : _targets.back()));
  }
  _unlocked = n;
}

void VideoPokerBottomBar::setAchievementProgress(const nlohmann::json& reto) {
  // A hand without a challenge object changes nothing.
  if (!_achievementProgress || !reto.is_object()) return;
  _progress = ServerJson::intOf(reto, "estadoActualReto");
  _challengeIndex = ServerJson::intOf(reto, "retoActual");
  const double t3 = target(3);
  // Progress 30 of 40 fills 0.75. The clamp keeps progress beyond the last target from stretching
  // the bar past its full length.
  const double fill = std::clamp(fraction(_progress, t3), 0.0, 1.0);
  _tweener.to(_challengeBar, CHALLENGE_FILL_SECONDS, DisplayProps{.scaleY = fill});

  bool lit = false;
  // Skips stars already lit, so a star bursts and counts towards the alert only on the hand that
  // lights it.
  const auto light = [&](int n) {
    if (starLit(n)) return;
    lightStar(n);
    lit = true;
  };
  // The current challenge implies the ones before it: 2 lights the first star, 3 the first two.
  // The third has no later challenge to prove it, so it is judged by the progress. Lighting in
  // rising order leaves `_unlocked` at the highest new star.
  if (_challengeIndex == 2 || _challengeIndex == 3) light(1);
  if (_challengeIndex == 3) {
    light(2);
    if (_progress >= t3) light(3);
  }
  // One alert covers all stars lit by this hand: going from none to two sends a single "2".
  if (lit && hasAchievementsOn()) sigShowAlert.dispatch(SHOW_ACHIEVEMENT, std::to_string(_unlocked));
}

void VideoPokerBottomBar::setMinijuegoProgress(int percent) {
  if (!_miniJuegoProgress) return;
  percent = std::clamp(percent, 0, 100);
  // The limit itself stays still: 51 shows frame 1, 52 plays from frame 2.
  if (percent > MINIGAME_ANIMATED_ABOVE)
    _miniGameBar->gotoAndPlay(2);
  else
    _miniGameBar->gotoAndStop(1);
  // Stops the earlier fill before the bar is emptied or sent to a new width; otherwise it could
  // widen a bar just set to 0.
  _tweener.killTweensOf(_miniGameBar.get());
  if (percent == 0)
    _miniGameBar->setScaleX(0);
  else
    _tweener.to(_miniGameBar, MINIGAME_FILL_SECONDS, DisplayProps{.scaleX = percent / 100.0});
  if (percent == 100) {
    // From 0 each time, so a full meter turns its icon again on every filling.
    _miniGameIco->setRotation(0);
    _tweener.to(_miniGameIco, ICO_TURN_SECONDS, DisplayProps{.rotation = 360});
  }
}

void VideoPokerBottomBar::setMyRank(const model::entities::RankingUser* entry) {
  if (entry) _rankingButton->setValue(entry->rankPosition());
}

platform::display::DisplayObjectPtr VideoPokerBottomBar::starBurst(int n) const {
  if (!_achievementProgress || n < 1 || n > 3) return nullptr;
  return _stars[n - 1].burst;
}

void VideoPokerBottomBar::onMiniGameMeterClick() {
  // Reads the width on screen, not the last percentage set, so a click during a fill reports the
  // point reached: a scale of 0.372 gives 37.
  const long percent = std::lround(_miniGameBar->scaleX() * 100);
  sigShowAlert.dispatch(GENERIC, PROGRESS_PREFIX + std::to_string(percent) + PROGRESS_SUFFIX);
}

void VideoPokerBottomBar::lightStar(int n) {
  _stars[n - 1].shape->setVisible(true);
  // Must precede the burst, which asks `achievements()` which star to play.
  _unlocked = n;
  std::make_shared<AchievementCompleted>(_tweener, *this)->execute();
}

bool VideoPokerBottomBar::starLit(int n) const { return _stars[n - 1].shape->visible(); }

// Numbers targets from 1, as the stars are; a number outside the list gives 0, which callers treat
// as no scale.
int VideoPokerBottomBar::target(int n) const {
  return n >= 1 && n <= static_cast<int>(_targets.size()) ? _targets[n - 1] : 0;
}

double VideoPokerBottomBar::fraction(double a, double b) {
  if (b > 0) return a / b;
  return a > 0 ? 1 : 0;
}

bool VideoPokerBottomBar::hasAchievementsOn() const {
  const auto& machine = settings::VideoPokerSettings::me().machineSettings();
  // Missing machine settings count as challenges on; only settings that say otherwise silence the
  // alert.
  return !machine || machine->hasAchievements;
}

}  // namespace games::videopoker::view::bar
