/*
 * Turns the event loop until a condition holds and decides after each turn whether virtual time
 * may move. pass() is until() with a condition on the virtual clock, and both until() forms share
 * one loop. holding() remembers when the current wait began.
 */
#include "support/ServerPacedPump.hpp"

#include <iostream>
#include <thread>

namespace testsupport {

ServerPacedPump::ServerPacedPump(platform::runtime::EventLoop& loop, platform::runtime::VirtualClock& clock,
                                 Query awaitingServer, std::chrono::microseconds pause)
    : _loop(loop), _clock(clock), _awaitingServer(std::move(awaitingServer)), _pause(pause) {}

bool ServerPacedPump::until(const std::function<bool()>& done, std::chrono::seconds limit) {
  return until(done, limit, _pause);
}

bool ServerPacedPump::until(const std::function<bool()>& done, std::chrono::seconds limit,
                            std::chrono::microseconds pause) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    const bool worked = _loop.runOnce();
    if (holding()) {
      if (!worked) _loop.io().run_one_for(std::chrono::milliseconds(2));
      continue;
    }
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    _clock.advance(kTurnMs);
  }
  return true;
}

bool ServerPacedPump::pass(std::int64_t ms, std::chrono::seconds limit) {
  // Virtual time moves in whole turns, so 25 ms takes three turns and ends at 30.
  const auto until = _clock.now() + ms;
  return this->until([&] { return _clock.now() >= until; }, limit);
}

bool ServerPacedPump::holding() {
  if (!_awaitingServer || !_awaitingServer()) {
    _awaitingSince.reset();
    _toldOfLimit = false;
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!_awaitingSince) _awaitingSince = now;
  // Past the limit _awaitingSince stays set, so the clock keeps moving for the rest of this wait;
  // only a query that turns false starts a new bound.
  if (now - *_awaitingSince < kAnswerLimit) return true;
  if (!_toldOfLimit) std::cerr << "ServerPacedPump: no answer within the real-time bound; the clock moves on\n";
  _toldOfLimit = true;
  return false;
}

}  // namespace testsupport
