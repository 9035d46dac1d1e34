/*
 * Hosts a bonus game in a window and carries its plays to the server and the results back. The
 * game is built from the data model's bonus record before the window's base, because its view
 * becomes the window's clip; from then on the two talk through signals. A play registers a wait,
 * sends its numbers, and ends with either the record handed over or a failure notice. Ending the
 * game drops it first, so a later answer has nothing left to act on.
 */
#include "games/videopokercontainer/bonus/VideoPokerNorvelBonus.hpp"

#include <string>

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

namespace games::videopokercontainer::bonus {

namespace {

constexpr const char* kPlayCommand = "playBonusGame";

/** The window's own clip: the game's view, or an empty container where no game exists for the type. */
platform::display::DisplayObjectPtr viewOf(const std::shared_ptr<IBonusGame>& game) {
  if (game) return game->view();
  return std::make_shared<platform::display::Sprite>();
}

std::shared_ptr<IBonusGame> gameOf(const VideoPokerNorvelBonus::GameMaker& makeGame) {
  const auto& record = model::VideoPokerNorvelDataModel::me().bonusData();
  return record && makeGame ? makeGame(record) : nullptr;
}

}  // namespace

VideoPokerNorvelBonus::VideoPokerNorvelBonus(controller::IHudController& controller, const GameMaker& makeGame)
    : VideoPokerNorvelBonus(controller, gameOf(makeGame), 0) {}

VideoPokerNorvelBonus::VideoPokerNorvelBonus(controller::IHudController& controller, std::shared_ptr<IBonusGame> game,
                                             int)
    : AbstractWindow(viewOf(game)), _controller(controller), _game(std::move(game)) {
  // The game is drawn around its own centre: the first parent puts it at the middle of the design size.
  addEventListener(platform::display::Event::ADDED, [this](platform::display::Event& event) {
    // Only the window's own addition counts, not that of something inside it, and only the first:
    // a later change of parent keeps the position. A design size of 800 by 600 puts it at 400,
    // 300.
    if (_placed || event.target() != this) return;
    _placed = true;
    const auto& size = model::VideoPokerNorvelDataModel::me().originalSize();
    setPosition(size.width / 2, size.height / 2);
  });
  if (!_game) return;
  _game->sigEnd().addOnce([this] { onBonusEnd(); });
  _game->sigPlay().add([this](const std::vector<int>& play) { onBonusPlay(play); });
  _game->sigBuy().add([this](int item) { _controller.sigBuy().dispatch(item); });
  _game->sigUserDataUpdated().add([this] { _controller.conn().sigUserDataUpdated.dispatch({}); });
  _game->sigError().add([this](int code, const std::string& title, const std::string& text) {
    _controller.handleError(code, title, text);
  });
}

VideoPokerNorvelBonus::~VideoPokerNorvelBonus() {
  *_alive = false;
  if (_wait) _controller.conn().cancelResponse(_wait);
}

void VideoPokerNorvelBonus::onBonusPlay(const std::vector<int>& play) {
  if (_playing || !_game) return;  // one play in flight
  _playing = true;
  auto& proxy = _controller.conn();
  // The wait is registered before the message goes out, so an immediate failure still finds it.
  // The weak pointer expires with the window, and the callback then leaves the destroyed object
  // alone.
  _wait = proxy.awaitResponse(
      kPlayCommand,
      [this, alive = std::weak_ptr<bool>(_alive)](const model::serverconn::ZoneResponse* response) {
        if (alive.expired()) return;
        _wait = 0;
        playBonusGameResult(response != nullptr);
      },
      this);
  model::serverconn::VideoPokerContainerProxy::Params params;
  for (int value : play) params.push_back(std::to_string(value));
  proxy.sendMessage(kPlayCommand, params);
}

void VideoPokerNorvelBonus::playBonusGameResult(bool answered) {
  _playing = false;
  if (!_game) return;  // closed while the play was pending
  if (answered) {
    // The answer itself is only tested for null; the result is read from the data model, which
    // must hold it by now.
    _game->setData(model::VideoPokerNorvelDataModel::me().bonusData());
  } else {
    _game->playFailed();
  }
}

void VideoPokerNorvelBonus::onBonusEnd() {
  // The game is in the middle of raising its own sigEnd; the local copy keeps it alive until this
  // returns.
  auto keep = _game;
  _game.reset();
  sigClose().dispatch(*this);
  _controller.conn().sigUserDataUpdated.dispatch({});
}

}  // namespace games::videopokercontainer::bonus
