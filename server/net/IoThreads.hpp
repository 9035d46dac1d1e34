#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace server::net {

/**
 * Threads that read and write the client sockets, so that the server's loop thread spends itself on the
 * requests and not on the system calls of the sockets. Each thread runs an `io_context` of its own;
 * connections are dealt to them in turn.
 */
class IoThreads {
 public:
  /** What each of the threads is called (as the system lists a process's threads). */
  static constexpr const char* kThreadName = "vp-io";

  explicit IoThreads(std::size_t count);
  /** Joins the threads (see `join`). */
  ~IoThreads();
  IoThreads(const IoThreads&) = delete;
  IoThreads& operator=(const IoThreads&) = delete;

  std::size_t count() const { return _contexts.size(); }
  /** The thread the next connection goes to. */
  std::size_t next();
  asio::io_context& context(std::size_t thread) { return *_contexts[thread]; }
  /**
   * Lets each thread finish what it was given and joins it: every socket must be closed (or its close
   * posted) before, or its reads would keep the thread running.
   */
  void join();

 private:
  using Guard = asio::executor_work_guard<asio::io_context::executor_type>;

  std::vector<std::unique_ptr<asio::io_context>> _contexts;
  std::vector<Guard> _guards;
  std::vector<std::thread> _threads;
  std::size_t _next = 0;
};

}  // namespace server::net
