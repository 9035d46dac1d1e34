#pragma once

#include <memory>
#include <vector>

#include "games/videopoker/settings/CardAnimSettings.hpp"
#include "games/videopoker/view/anims/IVideoPokerAnim.hpp"
#include "games/videopoker/view/cards/VideoPokerCard.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::anims {

/**
 * What the card animations share: the card container, the cards (slots may be empty), the tweener,
 * and the card settings as they stand when the animation executes. Tweens and flip listeners the
 * animation started are dropped when it is destroyed, so an animation let go early never calls back.
 */
class CardAnim : public IVideoPokerAnim {
 public:
  using CardPtr = std::shared_ptr<cards::VideoPokerCard>;

  ~CardAnim() override;
  CardAnim(const CardAnim&) = delete;
  CardAnim& operator=(const CardAnim&) = delete;

  const std::shared_ptr<platform::display::DisplayObjectContainer>& container() const { return _container; }

 protected:
  /** The card settings with every unset value resolved (start and slot positions at 0, no rotation). */
  struct Layout {
    platform::display::Point posIni;
    std::array<platform::display::Point, 5> posFin{};
    std::array<int, 5> rotIni{};
    std::array<double, 5> rotFin{};
    double dealSpeed = 0.3;
  };

  CardAnim(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::DisplayObjectContainer> container,
           std::vector<CardPtr> cards);

  /** Reads `VideoPokerSettings.me.cardAnimSettings`. */
  static Layout readSettings();
  /** Places the card at the deal's start for its slot and shows it. */
  static void placeAtStart(cards::VideoPokerCard& card, const Layout& layout, int slot);
  /** A tween this animation owns. */
  platform::tween::TweenId tween(const CardPtr& card, double seconds, const platform::tween::DisplayProps& props,
                                 platform::tween::TweenOptions options = {});
  /** Moves the card to its slot's final place, rotation and full scale in `dealSpeed`. */
  void dealTo(const CardPtr& card, const Layout& layout, int slot, std::function<void()> arrived);
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  /** The first slot from `from` on (among the first five) that holds a card, or NONE. */
  std::size_t nextPresent(std::size_t from) const;
  /** Listens once to the card's `sigFlip`; dropped with the animation. */
  void onceFlipped(const CardPtr& card, std::function<void()> fn);

  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::DisplayObjectContainer> _container;
  std::vector<CardPtr> _cards;

 private:
  std::vector<platform::tween::TweenId> _tweens;
  struct FlipWait {
    std::weak_ptr<cards::VideoPokerCard> card;
    platform::signals::ListenerId id;
  };
  std::vector<FlipWait> _flipWaits;
};

}  // namespace games::videopoker::view::anims
