#pragma once

#include <memory>
#include <string>

#include "games/videopoker/minijuego/MiniGameContext.hpp"
#include "games/videopoker/model/serverdata/MiniJuegoData.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::cards {
class VideoPokerCardShapes;
}
namespace games::videopoker::view::tutorial {
class VideoPokerTutorial;
}

namespace games::videopoker::minijuego {

namespace view {
class MiniGameViewController;
}

/**
 * One double-or-nothing game, offered after a winning hand. The server has settled its outcome: the
 * offer's `count` (`dat`) is how many steps the player will win. A step is a reference card, a press on
 * higher or lower and one face-down card picked; the panel reveals a card that proves the player right
 * while fewer than `dat` steps are won and wrong in the step after. The player may stand at any
 * reference card.
 *
 * When it ends, `sigCompleted` fires once and `stepsPlayed` is the count the server is told: the steps
 * won when the player stands, 1 after the one step of a class-2 game, `dat` + 2 after a lost step.
 *
 * The game holds its panel (`view()`) and, the first time it reaches the display, may show the
 * mini-game tutorial above it. Always made with `std::make_shared`; one game per offer.
 */
class VideoPokerMiniGame : public platform::display::Sprite {
 public:
  static constexpr const char* TUTORIAL_CLIP = "MiniJuegoTutorialUI";
  static constexpr const char* TUTORIAL_ROOT = "IDS_MINIJUEGO_STEP_";
  static constexpr platform::assets::ChildSpec TUTORIAL_CHILDREN[] = {
      {"txtCurrentStep", platform::assets::ChildKind::Text},
      {"btn", platform::assets::ChildKind::Any},
  };
  /** The tutorial's clip: the step's text and a button of no behaviour; its frame 2 completes it. */
  static constexpr platform::assets::ScreenSpec TUTORIAL_SCREEN{"VideoPokerMiniGame", TUTORIAL_CLIP, TUTORIAL_CHILDREN};
  static constexpr const char* TUTORIAL_SETTING = "tutorialDobleNada";
  static constexpr const char* LABEL_LOSE = "Mini Juego - PLAYER LOSE";
  static constexpr const char* CLICK_SOUND = "com.quenta.videopoker.audio.ButtonClick";
  /** The class that goes on after every won step, and the class of one step only. */
  static constexpr int GOES_ON = 1;
  static constexpr int ONE_STEP = 2;
  /** The largest `dat` taken from an offer, so that `dat` + 2 is still a 32-bit number. */
  static constexpr int MAX_DAT = 0x7FFFFFFF - 2;

  VideoPokerMiniGame(MiniGameContext context, const model::serverdata::MiniJuegoData& data);
  ~VideoPokerMiniGame() override;

  /**
   * Moves the panel (and its strip) within the game, so that a game placed at a point other than the
   * view's origin still shows the panel where it is drawn.
   */
  void placePanel(double x, double y);
  /**
   * Hands the loaded card images to the panel, before the first reference card is drawn; `owner` holds
   * them (the machine's view), and once it is gone no picture is read from them.
   */
  void withCards(const ::games::videopoker::view::cards::VideoPokerCardShapes* cards, std::weak_ptr<const void> owner);

  view::MiniGameViewController& view() { return *_panel; }
  const model::serverdata::MiniJuegoData& data() const { return _data; }
  int clase() const { return _clase; }
  int dat() const { return _dat; }
  int stepsPlayed() const { return _stepsPlayed; }
  bool completed() const { return _completed; }
  /** The mini-game tutorial while it is shown; null otherwise. */
  const std::shared_ptr<::games::videopoker::view::tutorial::VideoPokerTutorial>& tutorial() const { return _tutorial; }

  /** A higher, lower or stand press: the tutorial goes on, and the click sounds. */
  void onInteraction();
  /** Counts one played step; false when that step is lost (the count is then `dat` + 2). */
  bool nextStep();
  /** Whether the coming step is the losing one. */
  bool lastStep() const { return _stepsPlayed == _dat; }
  /** Ends the game: `sigCompleted`, the first time only. */
  void complete();
  /** Sends an analytics event of the game with the played count. */
  void track(const std::string& label) const;

  /** The game has ended; once. */
  platform::signals::Signal<> sigCompleted;
  /** A status for the machine's info panel (`VideoPokerStatus` mini-game names). */
  platform::signals::Signal<const std::string&> sigDisplay;
  /** A won round, for a "double-game-win" alert; this game never raises it. */
  platform::signals::Signal<> sigWin;

 private:
  void onFirstOnStage(platform::display::Event& event);
  void tutorialCheck();
  void onTutorialCompleted(::games::videopoker::view::tutorial::VideoPokerTutorial& tutorial);

  MiniGameContext _context;
  model::serverdata::MiniJuegoData _data;
  int _clase;
  int _dat;
  int _stepsPlayed = 0;
  bool _completed = false;
  std::unique_ptr<view::MiniGameViewController> _panel;
  std::shared_ptr<::games::videopoker::view::tutorial::VideoPokerTutorial> _tutorial;
};

}  // namespace games::videopoker::minijuego
