#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace testsupport {

/**
 * Turns a loop whose clock is virtual against a real server. The clock moves 10 ms a turn, but stands
 * still while the client awaits the server, so no time-out on that clock (the login's, a retry's) can
 * pass while a loaded server answers. The stand-still is bounded in real time: a wait that never ends
 * costs `answerLimit` once and the clock moves on, so the run cannot hang.
 */
class ServerPacedPump {
 public:
  using Query = std::function<bool()>;
  /** Virtual time per turn. */
  static constexpr std::int64_t kTurnMs = 10;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::chrono::milliseconds kAnswerLimit{30000};
#else
  static constexpr std::chrono::milliseconds kAnswerLimit{10000};
#endif

  /** `awaitingServer` tells whether an answer is due now; `pause` is real time given each moving turn. */
  ServerPacedPump(platform::runtime::EventLoop& loop, platform::runtime::VirtualClock& clock, Query awaitingServer,
                  std::chrono::microseconds pause = std::chrono::microseconds(0));

  /** Turns until done holds or `limit` of real time has passed; returns whether done held. */
  bool until(const std::function<bool()>& done, std::chrono::seconds limit);
  /** The same, giving each moving turn `pause` of real time (for what the server times itself). */
  bool until(const std::function<bool()>& done, std::chrono::seconds limit, std::chrono::microseconds pause);
  /** Lets `ms` of virtual time pass, answers waited for without it. */
  bool pass(std::int64_t ms, std::chrono::seconds limit);

 private:
  /** Whether this turn holds the clock: an answer is due and has not been awaited too long. */
  bool holding();

  platform::runtime::EventLoop& _loop;
  platform::runtime::VirtualClock& _clock;
  Query _awaitingServer;
  std::chrono::microseconds _pause;
  std::optional<std::chrono::steady_clock::time_point> _awaitingSince;
  bool _toldOfLimit = false;
};

}  // namespace testsupport
