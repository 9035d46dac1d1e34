#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/random/RandomSource.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::bonus::slot::controller {

/**
 * One reel of the bonus slot: three rows (top, middle, bottom). Spinning, each row runs its looping
 * strip; stopped, each row shows a still picture of the figure the server chose. The server also says
 * when the reel stops, as a time from the start of the spin; states that come later stop it 10 ms after
 * they arrive. Each stop draws its three figures anew and lets go of the previous stop's pictures.
 */
class VideoPokerBonusSlotRoll final : public platform::display::Sprite {
 public:
  static constexpr int FRAMES_PER_FIGURE = 1;
  static constexpr int ROWS = 3;
  static constexpr std::int64_t LATE_STOP_MS = 10;
  static constexpr std::array<platform::display::Point, ROWS> ROW_POSITIONS{{{88, 38}, {88, 200}, {88, 356}}};
  static constexpr std::array<const char*, ROWS> SPIN_SYMBOLS{"SpinSequenceUI1", "SpinSequenceUI2", "SpinSequenceUI3"};
  static constexpr std::array<const char*, ROWS> IDLE_SYMBOLS{"SpinIdleUI1", "SpinIdleUI2", "SpinIdleUI3"};
  /** The rows' strips and still figures, bound by no child. */
  static constexpr platform::assets::ScreenSpec SPIN_SCREENS[ROWS] = {{"VideoPokerBonusSlotRoll", "SpinSequenceUI1"},
                                                                      {"VideoPokerBonusSlotRoll", "SpinSequenceUI2"},
                                                                      {"VideoPokerBonusSlotRoll", "SpinSequenceUI3"}};
  static constexpr platform::assets::ScreenSpec IDLE_SCREENS[ROWS] = {{"VideoPokerBonusSlotRoll", "SpinIdleUI1"},
                                                                      {"VideoPokerBonusSlotRoll", "SpinIdleUI2"},
                                                                      {"VideoPokerBonusSlotRoll", "SpinIdleUI3"}};

  /** A reel's state as the server sends it: the figures of the three rows and the spin time (s). */
  struct State {
    std::array<int, ROWS> figures{};
    double spinTime = 0;
  };
  /** The state of a record `{figurasVisibles: [3 ints], spinTime}`; none when it does not read. */
  static std::optional<State> stateOf(const nlohmann::json& record);

  VideoPokerBonusSlotRoll(const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                          platform::random::RandomSource* random);
  ~VideoPokerBonusSlotRoll() override;

  void spin();
  /** Keeps the state and stops at its spin time (at once: now). */
  void result(const State& state, bool atOnce = false);
  /** Stops now on the figures it showed last (a spin that brings no result). */
  void stopOnLast();
  void dispose();

  bool initilizited() const { return _initialized; }
  bool spinning() const { return _spinning; }
  const std::array<int, ROWS>& figures() const { return _state.figures; }
  /** The figure pictures the reel holds: those of its current stop only. */
  std::size_t heldBitmaps() const { return _bitmaps.size(); }
  platform::signals::Signal<VideoPokerBonusSlotRoll&>& sigRollStop() { return _sigRollStop; }

 private:
  void stopSpin();
  void cancelTimer();
  std::shared_ptr<platform::display::Sprite> stillFigure(int row, int figure);

  const platform::assets::AssetLibrary& _library;
  platform::runtime::EventLoop& _loop;
  platform::random::RandomSource* _random;
  std::array<std::shared_ptr<platform::display::MovieClip>, ROWS> _spinRows;
  std::array<std::shared_ptr<platform::display::Sprite>, ROWS> _resultRows;
  std::vector<std::shared_ptr<platform::display::BitmapData>> _bitmaps;
  State _state;
  std::int64_t _spinStart = 0;
  platform::runtime::TaskId _stopTimer = 0;
  bool _initialized = false;
  bool _spinning = false;
  platform::signals::Signal<VideoPokerBonusSlotRoll&> _sigRollStop;
};

}  // namespace games::videopokercontainer::bonus::slot::controller
