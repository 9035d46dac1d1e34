#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "games/videopoker/model/entities/RankingUser.hpp"
#include "games/videopoker/view/bar/VideoPokerSocialRankingButton.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace platform::assets {
class ScreenBinding;
}

namespace games::videopoker::view::bar {

/**
 * The machine's bottom bar over its drawn clip (the main view's `bottomBarUI`): the bet, bet-max and deal
 * buttons, the ranking button with the player's position, the next-game arrow, the three-star challenge
 * meter and the mini-game meter, and the sound button.
 *
 * It reports its buttons by child name on `sigButtonClick` ("btnBet", "btnBetMax", "btnDeal",
 * "btnRanking", and "btnSound" for the sound button) and raises alerts on `sigShowAlert`: a click on a
 * star or the challenge bar asks for the stage's challenge window ("show-achievement" with no data), a
 * click on the mini-game meter for a short message ("generic" with the progress text), and stars lit by
 * a hand's progress for the challenge window with the count ("show-achievement" with the count as text)
 * while the machine settings have challenges on.
 *
 * The challenge meter and the mini-game meter are optional: writes that concern a missing meter do
 * nothing. A challenge configuration with a missing or zero target never divides by it: the stars keep
 * their drawn places and the bar fills as far as the progress allows.
 */
class VideoPokerBottomBar {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;
  using ScreenSpec = platform::assets::ScreenSpec;

  static constexpr const char* BTN_BET = "btnBet";
  static constexpr const char* BTN_BET_MAX = "btnBetMax";
  static constexpr const char* BTN_DEAL = "btnDeal";
  static constexpr const char* BTN_RANKING = "btnRanking";
  static constexpr const char* BTN_SOUND = "btnSound";
  static constexpr const char* ICO_NEXT_GAME = "icoNextGame";
  static constexpr const char* ACHIEVEMENT_PROGRESS = "achievementProgress";
  static constexpr const char* MINI_JUEGO_PROGRESS = "miniJuegoProgress";
  static constexpr const char* PROGRESS_BAR = "progressBar";
  static constexpr const char* ICO = "ico";
  static constexpr const char* STAR_SHAPE = "shape";
  static constexpr const char* STAR_BURST = "shape_anim";

  /** A star of the challenge meter: its lit picture and its burst. */
  static constexpr ChildSpec STAR_CHILDREN[] = {
      {STAR_SHAPE},
      {STAR_BURST},
  };
  static constexpr ScreenSpec STAR{"VideoPokerBottomBar star", "VideoPokerStarUI", STAR_CHILDREN};
  /** The challenge meter: three stars over a bar; all of it there or none. */
  static constexpr ChildSpec CHALLENGE_METER_CHILDREN[] = {
      {"star1", ChildKind::Clip, false, &STAR},
      {"star2", ChildKind::Clip, false, &STAR},
      {"star3", ChildKind::Clip, false, &STAR},
      {PROGRESS_BAR, ChildKind::Clip},
  };
  static constexpr ScreenSpec CHALLENGE_METER{"VideoPokerBottomBar challenge meter", {}, CHALLENGE_METER_CHILDREN};
  /** The mini-game meter: a bar and an icon. */
  static constexpr ChildSpec MINI_GAME_METER_CHILDREN[] = {
      {PROGRESS_BAR, ChildKind::Clip},
      {ICO},
  };
  static constexpr ScreenSpec MINI_GAME_METER{"VideoPokerBottomBar mini-game meter", {}, MINI_GAME_METER_CHILDREN};

  /** The children of `bottomBarUI` the bar binds; the two meters are optional. */
  static constexpr ChildSpec CHILDREN[] = {
      {BTN_BET, ChildKind::Clip},
      {BTN_DEAL, ChildKind::Clip},
      {BTN_BET_MAX, ChildKind::Clip, true},
      {BTN_RANKING, ChildKind::Clip, false, &VideoPokerSocialRankingButton::SCREEN},
      {ICO_NEXT_GAME, ChildKind::Clip},
      {BTN_SOUND, ChildKind::Clip, true},
      {ACHIEVEMENT_PROGRESS, ChildKind::Sprite, true, &CHALLENGE_METER},
      {MINI_JUEGO_PROGRESS, ChildKind::Sprite, true, &MINI_GAME_METER},
  };
  static constexpr ScreenSpec SCREEN{"VideoPokerBottomBar", "VideoPokerBottomBarUI", CHILDREN};

  static constexpr const char* LABEL_BET = "ID_TXTAPUESTA";
  static constexpr const char* LABEL_BET_MAX = "ID_TXTAPUESTA_MAX";
  static constexpr const char* LABEL_DEAL = "ID_TXTREPARTIR";
  /** The mini-game meter's message, fixed in every language: prefix, percent, suffix. */
  static constexpr const char* PROGRESS_PREFIX = "Progreso actual: ";
  static constexpr const char* PROGRESS_SUFFIX = " % ";

  static constexpr double ARROW_POP_SECONDS = 1.2;
  static constexpr double CHALLENGE_FILL_SECONDS = 0.6;
  static constexpr double MINIGAME_FILL_SECONDS = 0.8;
  static constexpr double ICO_TURN_SECONDS = 1.0;
  /** Above this percentage the mini-game bar animates. */
  static constexpr int MINIGAME_ANIMATED_ABOVE = 51;

  /**
   * Binds the children (AssetError when a required one is missing) and makes the buttons: labels from
   * the string table, the ranking button shown only while `VideoPokerSettings.me._showRanking` is true.
   */
  VideoPokerBottomBar(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::Sprite> bottomBarUI,
                      model::entities::RankingUser::PictureSource pictures = {});
  ~VideoPokerBottomBar();
  VideoPokerBottomBar(const VideoPokerBottomBar&) = delete;
  VideoPokerBottomBar& operator=(const VideoPokerBottomBar&) = delete;

  /** Shows the next-game arrow (popping it up and animating it unless the setting "tutorial" is true) or hides it. */
  void handleArrow(bool show);
  /** The stage's challenge configuration: its `objetivo` elements are the stars' targets. Places the stars. */
  void setAchievementsConfig(std::shared_ptr<const pugi::xml_document> config);
  /** Stars already earned (0 to 3): lit at once, the bar filled to match; no burst, no alert. */
  void setAchievements(int n);
  /** The unlocked count: -1 until the first `setAchievements`, 0 on a bar without the challenge meter. */
  int achievements() const { return _unlocked; }
  /** The challenge object of a hand result (`estadoActualReto`, `retoActual`): fills the bar, lights stars. */
  void setAchievementProgress(const nlohmann::json& reto);
  /** The mini-game meter in percent, 0 to 100. */
  void setMinijuegoProgress(int percent);
  /** Shows the entry's position on the ranking button; none changes nothing. */
  void setMyRank(const model::entities::RankingUser* entry);

  /** The bar's clip. */
  const std::shared_ptr<platform::display::Sprite>& view() const { return _view; }
  VideoPokerSocialRankingButton& rankingButton() { return *_rankingButton; }
  /** The challenge meter's clip; null on a layout without it. */
  const std::shared_ptr<platform::display::Sprite>& achievementProgressView() const { return _achievementProgress; }
  /** The burst of star n (1 to 3); null for another n or without the challenge meter. */
  platform::display::DisplayObjectPtr starBurst(int n) const;
  /** The challenge targets read from the configuration, first star first. */
  const std::vector<int>& targets() const { return _targets; }

  /** A button was clicked: its child name. */
  platform::signals::Signal<const std::string&> sigButtonClick;
  /** An alert for the container: its type and data. */
  platform::signals::Signal<const std::string&, const nlohmann::json&> sigShowAlert;

 private:
  struct Star {
    std::shared_ptr<platform::display::MovieClip> clip;
    platform::display::DisplayObjectPtr shape;
    platform::display::DisplayObjectPtr burst;
  };

  void bindChallengeMeter(const platform::assets::ScreenBinding& bar);
  void bindMiniGameMeter(const platform::assets::ScreenBinding& bar);
  void makeButtons();
  void onMiniGameMeterClick();
  void lightStar(int n);
  bool starLit(int n) const;
  int target(int n) const;
  /** a / b for a target b; a target of 0 or less gives a full bar for any progress, an empty one without. */
  static double fraction(double a, double b);
  bool hasAchievementsOn() const;

  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::MovieClip> _btnBet;
  std::shared_ptr<platform::display::MovieClip> _btnDeal;
  std::shared_ptr<platform::display::MovieClip> _btnBetMax;
  std::shared_ptr<platform::display::MovieClip> _btnRanking;
  std::shared_ptr<platform::display::MovieClip> _btnSound;
  std::shared_ptr<platform::display::MovieClip> _icoNextGame;
  std::unique_ptr<VideoPokerSocialRankingButton> _rankingButton;

  std::shared_ptr<platform::display::Sprite> _achievementProgress;
  std::array<Star, 3> _stars;
  std::shared_ptr<platform::display::MovieClip> _challengeBar;

  std::shared_ptr<platform::display::Sprite> _miniJuegoProgress;
  std::shared_ptr<platform::display::MovieClip> _miniGameBar;
  platform::display::DisplayObjectPtr _miniGameIco;

  int _unlocked = -1;
  std::shared_ptr<const pugi::xml_document> _config;
  std::vector<int> _targets;
  int _progress = 0;
  int _challengeIndex = 0;
};

}  // namespace games::videopoker::view::bar
