/*
 * Keeps one process-wide state: where timers run, how to make a transport, and the client built
 * with it. Both `init` forms only store the set-up; the first `sfs()` call runs the maker, and
 * later calls return the same client until `reset`.
 */
#include "framework/sfs/SmartfoxFactory.hpp"

#include <stdexcept>

#include "framework/tools/output.hpp"
#include "platform/sfs/AsioTransport.hpp"

namespace framework::sfs {

namespace {

struct FactoryState {
  platform::runtime::Scheduler* scheduler = nullptr;
  SmartfoxFactory::TransportMaker makeTransport;
  std::unique_ptr<platform::sfs::SmartFoxClient> client;
};

FactoryState& state() {
  static FactoryState s;
  return s;
}

}  // namespace

void SmartfoxFactory::init(platform::runtime::EventLoop& loop) {
  // The maker keeps this bare pointer until the client is first asked for, so the loop must still
  // exist then.
  auto* io = &loop.io();
  init(loop.scheduler(), [io] { return std::make_unique<platform::sfs::AsioTransport>(*io); });
}

void SmartfoxFactory::init(platform::runtime::Scheduler& scheduler, TransportMaker makeTransport) {
  // With a client already built, a second call switches the scheduler at once but leaves that
  // client on its old transport.
  state().scheduler = &scheduler;
  state().makeTransport = std::move(makeTransport);
}

platform::sfs::SmartFoxClient& SmartfoxFactory::sfs() {
  auto& s = state();
  if (!s.client) {
    if (!s.makeTransport) throw std::logic_error("SmartfoxFactory: init was not called before the client was used");
    s.client = std::make_unique<platform::sfs::SmartFoxClient>(s.makeTransport());
    s.client->setDebug(false);
    tools::output(std::string("SmartfoxFactory: init: API Version SmartFox Server: ") + s.client->getVersion() +
                  ", sfs.debug=" + (s.client->debug() ? "true" : "false"));
  }
  return *s.client;
}

platform::sfs::SmartFoxClient* SmartfoxFactory::existing() { return state().client.get(); }

platform::runtime::Scheduler& SmartfoxFactory::scheduler() {
  if (!state().scheduler) throw std::logic_error("SmartfoxFactory: init was not called before a session was built");
  return *state().scheduler;
}

void SmartfoxFactory::reset() {
  // From here `sfs()` and `scheduler()` throw until the next `init`.
  state().client.reset();
  state().makeTransport = nullptr;
  state().scheduler = nullptr;
}

}  // namespace framework::sfs
