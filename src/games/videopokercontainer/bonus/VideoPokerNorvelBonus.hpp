#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "games/videopokercontainer/bonus/IBonusGame.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"

namespace games::videopokercontainer::bonus {

/**
 * The bonus game window: hosts the game of the bonus record's type, relays each play to the server as
 * "playBonusGame", hands the game the answer's result, and passes its buys, errors and balance changes
 * on to the controller. One play is in flight at a time. An error answer (or a play that could not be
 * sent) ends the play's wait, and the game is told so, so it waits for the player again.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerNorvelBonus final : public view::windows::AbstractWindow, public view::windows::IAbstractWindow {
 public:
  /** Builds the game of a record's type; none for a type without a game. */
  using GameMaker = std::function<std::shared_ptr<IBonusGame>(const std::shared_ptr<model::VideoPokerBonusData>&)>;

  VideoPokerNorvelBonus(controller::IHudController& controller, const GameMaker& makeGame);
  ~VideoPokerNorvelBonus() override;

  /** The game being hosted; none once it ended or when the record's type has none. */
  const std::shared_ptr<IBonusGame>& game() const { return _game; }

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<view::windows::AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }

 private:
  VideoPokerNorvelBonus(controller::IHudController& controller, std::shared_ptr<IBonusGame> game, int);
  void onBonusPlay(const std::vector<int>& play);
  void playBonusGameResult(bool answered);
  void onBonusEnd();

  controller::IHudController& _controller;
  std::shared_ptr<IBonusGame> _game;
  model::serverconn::VideoPokerContainerProxy::WaitId _wait = 0;
  bool _playing = false;
  bool _placed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::bonus
