#include "server/net/IoThreads.hpp"

#include <pthread.h>

#include <algorithm>

namespace server::net {

IoThreads::IoThreads(std::size_t count) {
  for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
    _contexts.push_back(std::make_unique<asio::io_context>(1));
    _guards.push_back(asio::make_work_guard(*_contexts.back()));
  }
  for (auto& context : _contexts) {
    _threads.emplace_back([&io = *context] {
      // Named, so that a profile or the load benchmark tells the sockets' CPU from the loop's and the storage's.
      pthread_setname_np(pthread_self(), kThreadName);
      io.run();
    });
  }
}

IoThreads::~IoThreads() { join(); }

std::size_t IoThreads::next() {
  const std::size_t thread = _next;
  _next = (_next + 1) % _contexts.size();
  return thread;
}

void IoThreads::join() {
  for (Guard& guard : _guards) guard.reset();
  for (std::thread& thread : _threads)
    if (thread.joinable()) thread.join();
}

}  // namespace server::net
