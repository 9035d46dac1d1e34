#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/sfs/SmartFoxClient.hpp"
#include "platform/sfs/Transport.hpp"

namespace framework::sfs {

/**
 * Holds the application's one game-server client. `init` says where it runs (once, at start-up);
 * `sfs()` creates the client on first use with its debug output off and logs its version. Every
 * session and every direct user shares that client; it is never replaced.
 */
class SmartfoxFactory {
 public:
  using TransportMaker = std::function<std::unique_ptr<platform::sfs::Transport>()>;

  /** The client's socket on the loop's io_context, the sessions' timers on its scheduler. */
  static void init(platform::runtime::EventLoop& loop);
  /** The same over another transport (tests). */
  static void init(platform::runtime::Scheduler& scheduler, TransportMaker makeTransport);

  /** The shared client; `init` must have been called. */
  static platform::sfs::SmartFoxClient& sfs();
  /** The client when it exists already; never creates it. */
  static platform::sfs::SmartFoxClient* existing();
  /** Where the sessions' timers run. */
  static platform::runtime::Scheduler& scheduler();

  /** Drops the client and the set-up (tests; sessions over it must be gone first). */
  static void reset();
};

}  // namespace framework::sfs
