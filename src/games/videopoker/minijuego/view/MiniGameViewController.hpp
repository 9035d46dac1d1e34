#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/components/IncrementalDisplay.hpp"
#include "games/videopoker/minigame/MiniGameMachine.hpp"
#include "games/videopoker/minijuego/MiniGameContext.hpp"
#include "games/videopoker/model/serverdata/MiniJuegoData.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/Timer.hpp"

namespace platform::assets {
class ScreenBinding;
}

namespace games::videopoker::view::cards {
class VideoPokerCardShapes;
}

namespace games::videopoker::minijuego {
class VideoPokerMiniGame;
}

namespace games::videopoker::minijuego::view {

class CarrouselAnimStart;

/**
 * The panel on which a double-or-nothing game is played, over the drawn clip `MiniJuegoMainViewUI`
 * whose frames "type1" to "type3" are the three layouts: the reference card, the won and next prize
 * displays, the higher, lower and stand buttons, and the face-down cards as a pile (1), a row (2) or a
 * carousel (3). It runs the game's rule steps and calls back into its game for each.
 *
 * Phases: counting (the displays count; only stand is taken), choosing (the reference card is shown;
 * the three buttons are taken), picking (a face-down card is taken; the row is highlighted or the
 * carousel runs), revealed (nothing is taken until the next reference card), ended.
 */
class MiniGameViewController {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;
  enum class Phase { Counting, Choosing, Picking, Revealed, Ended };

  static constexpr const char* SYMBOL = "MiniJuegoMainViewUI";
  static constexpr const char* BACKGROUND = "com.quenta.games.videopoker.minijuego.view.MiniJuegoMainViewBG";
  static constexpr const char* BTN_MAYOR = "btnMayor";
  static constexpr const char* BTN_MENOR = "btnMenor";
  static constexpr const char* BTN_CLOSE = "btnClose";
  static constexpr const char* LBL_ACUMULADO = "lblAcumulado";
  static constexpr const char* DISPLAY_ACUMULADO = "displayAcumulado";
  static constexpr const char* DISPLAY_SIGUIENTE = "displaySiguiente";
  static constexpr const char* RANDOM_CARD_HOLDER = "randomCardHolder";
  static constexpr const char* SHOWED_CARD = "showedCard";
  static constexpr const char* CARD_OVERLAY = "cardoverlay";
  static constexpr const char* BTN_CARD = "btnCard";
  static constexpr const char* ANCHOR_FROM = "anchorFrom";
  static constexpr const char* ANCHOR_TO = "anchorTo";
  /**
   * The children the panel binds. The face-down cards and the anchors exist on some layouts only: the
   * pile (`btnCard`) on "type1", `btnCard1` to `btnCard4` on "type2" and "type3", the anchors on "type3".
   */
  static constexpr ChildSpec CHILDREN[] = {
      {BTN_MAYOR, ChildKind::Clip},
      {"btnMayor/label", ChildKind::Text},
      {"btnMayor/hitZone", ChildKind::Clip},
      {BTN_MENOR, ChildKind::Clip},
      {"btnMenor/label", ChildKind::Text},
      {"btnMenor/hitZone", ChildKind::Clip},
      {BTN_CLOSE, ChildKind::Clip},
      {"btnClose/label", ChildKind::Text},
      {LBL_ACUMULADO, ChildKind::Text},
      {DISPLAY_ACUMULADO, ChildKind::Text},
      {DISPLAY_SIGUIENTE, ChildKind::Text, true},
      {RANDOM_CARD_HOLDER, ChildKind::Container},
      {SHOWED_CARD, ChildKind::Container},
      {CARD_OVERLAY, ChildKind::Clip},
      {BTN_CARD, ChildKind::Sprite, true},
      {"idle0", ChildKind::Any, true},
      {"idle1", ChildKind::Any, true},
      {"btnCard1", ChildKind::Sprite, true},
      {"btnCard2", ChildKind::Sprite, true},
      {"btnCard3", ChildKind::Sprite, true},
      {"btnCard4", ChildKind::Sprite, true},
      {"btnCard5", ChildKind::Sprite, true},
      {ANCHOR_FROM, ChildKind::Any, true},
      {ANCHOR_TO, ChildKind::Any, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"MiniGameViewController", SYMBOL, CHILDREN};
  static constexpr ChildSpec BACKGROUND_CHILDREN[] = {{"column", ChildKind::Any, true}};
  /** The strip's picture: its left-most column is repeated behind the panel. */
  static constexpr platform::assets::ScreenSpec BACKGROUND_SCREEN{"MiniGameViewController", BACKGROUND,
                                                                  BACKGROUND_CHILDREN};

  /** Milliseconds between two highlighted cards of the row. */
  static constexpr int HIGHLIGHT_MS = 2000;
  /** Where the carousel's cards wait before the carousel runs. */
  static constexpr double CAROUSEL_WAIT_X = 1060;
  static constexpr double FLIP_SECONDS = 0.5;
  /** Scale of a card picture in the holders. */
  static constexpr double CARD_SCALE_X = 0.91;
  static constexpr double CARD_SCALE_Y = 0.87;
  static constexpr int CLASS_TWO_END_MS = 1000;
  static constexpr int LOST_END_MS = 1500;
  static constexpr const char* FLIP_SOUND = "com.quenta.videopoker.audio.Flip";
  static constexpr const char* WIN_SOUND = "com.quenta.videopoker.audio.IncrementSound";

  /** Builds the panel for the offer's layout (an unknown layout shows the pile). AssetError on a bad clip. */
  MiniGameViewController(VideoPokerMiniGame& game, const model::serverdata::MiniJuegoData& offer,
                         MiniGameContext context);
  ~MiniGameViewController();
  MiniGameViewController(const MiniGameViewController&) = delete;
  MiniGameViewController& operator=(const MiniGameViewController&) = delete;

  /** The drawn clip the game shows. */
  const std::shared_ptr<platform::display::MovieClip>& clip() const { return _clip; }
  /** The strip laid under the panel, when the library has its picture. */
  const std::shared_ptr<platform::display::Sprite>& background() const { return _background; }
  /** Where the strip lies relative to the clip's origin. */
  double backgroundX() const { return _backgroundX; }
  double backgroundY() const { return STRIP_Y; }
  static constexpr double STRIP_WIDTH = 1200;
  static constexpr double STRIP_Y = 235;
  /** Keeps the card images; `owner` is what holds them, so that they are never read once it is gone. */
  void withCards(const ::games::videopoker::view::cards::VideoPokerCardShapes* cards, std::weak_ptr<const void> owner) {
    _cards = cards;
    _cardsOwner = std::move(owner);
  }
  /** Stops the highlight, the carousel and the end timer; the panel then takes nothing. */
  void dispose();

  Phase phase() const { return _phase; }
  int tipo() const { return _tipo; }
  /** 1 higher, -1 lower. */
  int option() const { return _option; }
  /** The reference card's mini-game id, -1 before the first; the last revealed card's id, -1 before. */
  int referenceId() const { return _referenceId; }
  int revealedId() const { return _revealedId; }
  int highlightIndex() const { return _highlightIndex; }
  bool highlightRunning() const { return _highlightTimer.running(); }
  const framework::components::IncrementalDisplay& wonDisplay() const { return *_won; }
  const framework::components::IncrementalDisplay& nextDisplay() const { return *_next; }
  /** The face-down cards of the layout, in the carousel's order of the row (`btnCard1` first). */
  const std::vector<std::shared_ptr<platform::display::Sprite>>& faceDownCards() const { return _faceDown; }
  platform::display::DisplayObjectContainer& randomCardHolder() const { return *_randomCardHolder; }
  platform::display::DisplayObjectContainer& showedCard() const { return *_showedCard; }
  platform::display::MovieClip& cardOverlay() const { return *_cardOverlay; }
  platform::display::MovieClip& buttonMayor() const { return *_btnMayor; }
  platform::display::MovieClip& buttonMenor() const { return *_btnMenor; }
  platform::display::MovieClip& buttonClose() const { return *_btnClose; }
  double anchorFromX() const;
  double anchorToX() const;
  platform::tween::Tweener& tweener() const { return _context.tweener; }

 private:
  enum class Choice { Higher, Lower, Stand };

  void bindChildren();
  template <typename T>
  std::shared_ptr<T> layoutChild(const platform::assets::ScreenBinding& bind, std::string_view name) const;
  void setTexts();
  void buildBackground();
  void hideFaceDownCards();
  void onAddedToStage(platform::display::Event& event);

  void countPrizes();
  void onNextCounted();
  void drawReference();
  void showFaceDownCards();
  void dealFaceDownCards();
  void setButtonsActive(bool active);
  void setCardsActive(bool active);
  void onButton(Choice choice);
  void onCardClick(const std::shared_ptr<platform::display::Sprite>& card);
  void judge();
  void onStepWon();
  void onStepLost();
  void endAfter(int ms, bool lost);
  void onHighlightTick();
  void stopHighlight();
  void stopCarousel();
  /** The list the carousel runs: `btnCard5` (when present) down to `btnCard1`. */
  std::vector<std::shared_ptr<platform::display::Sprite>> carouselCards() const;
  /** Lays a new picture of the card into the holder in place of the one before. */
  void showCardIn(platform::display::DisplayObjectContainer& holder, int id) const;

  VideoPokerMiniGame& _game;
  MiniGameContext _context;
  int _tipo;
  int _pi;
  minigame::MiniGameMachine _machine;
  const ::games::videopoker::view::cards::VideoPokerCardShapes* _cards = nullptr;
  std::weak_ptr<const void> _cardsOwner;

  std::shared_ptr<platform::display::MovieClip> _clip;
  std::shared_ptr<platform::display::Sprite> _background;
  double _backgroundX = 0;
  std::shared_ptr<platform::display::MovieClip> _btnMayor, _btnMenor, _btnClose;
  std::shared_ptr<platform::display::MovieClip> _hitMayor, _hitMenor;
  std::shared_ptr<platform::display::TextField> _labelMayor, _labelMenor, _labelClose;
  std::shared_ptr<platform::display::TextField> _lblAcumulado, _displayAcumulado, _displaySiguiente;
  /** Counts the next prize when the clip shows no field for it. */
  std::shared_ptr<platform::display::TextField> _unseenNext;
  std::shared_ptr<platform::display::DisplayObjectContainer> _randomCardHolder, _showedCard;
  std::shared_ptr<platform::display::MovieClip> _cardOverlay;
  std::shared_ptr<platform::display::Sprite> _pile;
  std::vector<platform::display::DisplayObjectPtr> _idles;
  std::vector<std::shared_ptr<platform::display::Sprite>> _faceDown;
  platform::display::DisplayObjectPtr _anchorFrom, _anchorTo;

  std::unique_ptr<framework::components::IncrementalDisplay> _won, _next;
  platform::runtime::Timer _highlightTimer;
  int _highlightIndex = 1;
  std::shared_ptr<CarrouselAnimStart> _carousel;
  platform::runtime::TaskId _endTask = 0;

  Phase _phase = Phase::Counting;
  bool _onStage = false;
  int _referenceId = -1;
  int _revealedId = -1;
  int _option = 1;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::minijuego::view
