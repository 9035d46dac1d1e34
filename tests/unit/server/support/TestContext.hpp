/*
 * Lets a test run a handler without a dispatcher. The handler reads its request, session,
 * accounts, clock and log from what the test supplied, and its answers, pushes and room change are
 * recorded for the test to inspect afterwards.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "server/ext/Context.hpp"

namespace server::test {

/** The server's side of one request, as the dispatcher gives it to a handler; what it queues is kept. */
class TestContext final : public ext::Context {
 public:
  // Only references are kept, so everything passed in must outlive the context; a temporary would
  // dangle.
  TestContext(const ext::Request& request, const ext::Session& session, accounts::AccountStore& accounts,
              const core::WallClock& clock, core::Logger& log)
      : _request(request), _session(session), _accounts(accounts), _clock(clock), _log(log) {}
  const ext::Request& request() const override { return _request; }
  const ext::Session& session() const override { return _session; }
  accounts::AccountStore& accounts() override { return _accounts; }
  const core::WallClock& clock() const override { return _clock; }
  core::Logger& log() override { return _log; }
  void answer(ext::Answer answer) override { answers.push_back(std::move(answer)); }
  void push(std::int64_t accountId, ext::Answer answer) override { pushes.emplace_back(accountId, std::move(answer)); }
  // Keeps the room's address, not a copy, and a later move replaces an earlier one.
  void moveTo(const world::Room& room) override { movedTo = &room; }

  std::vector<ext::Answer> answers;
  std::vector<std::pair<std::int64_t, ext::Answer>> pushes;
  // Stays null until the handler moves the player.
  const world::Room* movedTo = nullptr;

 private:
  const ext::Request& _request;
  const ext::Session& _session;
  accounts::AccountStore& _accounts;
  const core::WallClock& _clock;
  core::Logger& _log;
};

}  // namespace server::test
