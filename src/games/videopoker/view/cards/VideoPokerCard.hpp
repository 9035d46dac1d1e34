#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::cards {

class VideoPokerCardShapes;

/**
 * One dealt card on the table. It starts face down (its `CardReverse` back showing), is turned face up
 * by `flip()`, and from the end of that flip takes pointer input: a first-hand card toggles its hold
 * on every click, a locked or second-hand card ignores clicks. Its face is a `CardLoader` clip whose
 * `frames` container holds the face picture; a card whose face value the pay table names as wild shows
 * two `CardJokerIcon` marks on a picture of its own.
 *
 * Always made with `std::make_shared`. The card's registration point is its centre: the flip turns
 * the back and the front about the card's vertical axis and lifts the card toward the viewer.
 */
class VideoPokerCard : public platform::display::Sprite {
 public:
  static constexpr const char* TYPE_FIRST_HAND = "1stHand";
  static constexpr const char* TYPE_LOCKED = "1stHandLocked";
  static constexpr const char* TYPE_SECOND_HAND = "2ndHand";
  static constexpr const char* FLIP_SOUND = "com.quenta.videopoker.audio.Flip";

  /** The symbols a card is made of, and the children of its face. */
  static constexpr const char* BACK_SYMBOL = "CardReverse";
  static constexpr const char* FRONT_SYMBOL = "CardLoader";
  static constexpr const char* WIN_SYMBOL = "CardWinAnim";
  static constexpr const char* JOKER_SYMBOL = "CardJokerIcon";
  static constexpr const char* HOLD_ICON_SYMBOL = "HoldIco";
  static constexpr const char* FRAMES = "frames";
  static constexpr const char* HOLD_ICO = "holdIco";
  static constexpr const char* HOLD_BG = "holdBG";
  static constexpr const char* GLOW = "glow";
  static constexpr platform::assets::ChildSpec FRONT_CHILDREN[] = {
      {FRAMES, platform::assets::ChildKind::Container},
      {HOLD_ICO, platform::assets::ChildKind::Any},
      {HOLD_BG, platform::assets::ChildKind::Any},
      {GLOW, platform::assets::ChildKind::Clip},
  };
  /** The card's face, and the other symbols it is made of. */
  static constexpr platform::assets::ScreenSpec FRONT{"VideoPokerCard", FRONT_SYMBOL, FRONT_CHILDREN};
  static constexpr platform::assets::ScreenSpec BACK{"VideoPokerCard", BACK_SYMBOL};
  static constexpr platform::assets::ScreenSpec WIN{"VideoPokerCard", WIN_SYMBOL};
  static constexpr platform::assets::ScreenSpec JOKER{"VideoPokerCard", JOKER_SYMBOL};
  static constexpr platform::assets::ScreenSpec HOLD_ICON{"VideoPokerCard", HOLD_ICON_SYMBOL};

  /** Seconds of the flip's turn; its lift lasts until `FLIP_SETTLE_SECONDS`. */
  static constexpr double FLIP_TURN_SECONDS = 0.6;
  static constexpr double FLIP_SETTLE_SECONDS = 1.05;

  /**
   * Builds the card face down. The store must be complete (or hold this code); the library provides
   * the card's symbols, the tweener runs its flip.
   */
  VideoPokerCard(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener, int code,
                 const VideoPokerCardShapes& store, std::string type = TYPE_FIRST_HAND);
  ~VideoPokerCard() override;

  /** Builds the face for the code and puts it into the front's `frames`; the constructor calls it. */
  void loadCard(int code, const VideoPokerCardShapes& store);
  /** Puts the icon in place of the front's own `holdIco`, hidden; returns the card for chaining. */
  VideoPokerCard& injectHoldIco(platform::display::DisplayObjectPtr icon);

  /** Turns the card face up; `sigFlip` when the turn has ended (0.6 s). */
  void flip();
  /** Face down again: the front goes, the back shows, and the card takes no pointer input. */
  void hide();
  /** Locks the card at the draw: hold off, type `TYPE_LOCKED`, no more clicks. */
  void keep();
  /** Lays the animated win highlight over the card. */
  void highlight();
  /** Takes the win highlight away, if any. */
  void reset();
  /** Drops the hold icon and the win highlight; the owner removes the card from the tree. */
  void dispose();

  const std::shared_ptr<platform::display::MovieClip>& reverse() const { return _reverse; }
  const std::shared_ptr<platform::display::MovieClip>& front() const { return _front; }
  const std::shared_ptr<platform::display::MovieClip>& cardLoader() const { return _front; }
  /** The front's face container. */
  const std::shared_ptr<platform::display::DisplayObjectContainer>& frames() const { return _frames; }
  /** The hold icon shown while the card is held; null after `dispose()`. */
  const platform::display::DisplayObjectPtr& holdIcon() const { return _holdIco; }
  const std::shared_ptr<platform::display::MovieClip>& glow() const { return _glow; }
  /** The win highlight while the card is lit, else null. */
  const std::shared_ptr<platform::display::MovieClip>& winAnim() const { return _winAnim; }
  bool hold() const { return _hold; }
  int cardId() const { return _cardId; }
  const std::string& type() const { return _type; }
  /** Whether the card shows its face (from the middle of a flip until `hide()`). */
  bool faceUp() const { return _faceUp; }

  /** After every hold toggle, with the card (its `hold()` is the new state). */
  platform::signals::Signal<VideoPokerCard&> sigHold;
  /** When a flip's turn has ended. */
  platform::signals::Signal<VideoPokerCard&> sigFlip;

  /** The face value wild cards are matched on: ace 1, two to ten 2 to 10, jack 11, queen 12, king 0. */
  static int faceValue(int code) { return (code + 1) % 13; }
  /** Whether the current pay table names this code's face value as wild. */
  static bool isWild(int code);

 private:
  void onClick(platform::display::Event& event);
  void updateDisplay();
  void onFlipStep();
  void onFlipEnd();
  std::shared_ptr<VideoPokerCard> self();

  const platform::assets::AssetLibrary& _library;
  platform::tween::Tweener& _tweener;
  int _cardId = 0;
  std::string _type;
  bool _hold = false;
  bool _faceUp = false;
  /** Set at the end of a flip: from then on the card takes clicks (of its type). */
  bool _flipped = false;
  std::shared_ptr<platform::display::MovieClip> _reverse;
  std::shared_ptr<platform::display::MovieClip> _front;
  std::shared_ptr<platform::display::DisplayObjectContainer> _frames;
  platform::display::DisplayObjectPtr _holdIco;
  std::shared_ptr<platform::display::MovieClip> _glow;
  std::shared_ptr<platform::display::MovieClip> _winAnim;
};

}  // namespace games::videopoker::view::cards
