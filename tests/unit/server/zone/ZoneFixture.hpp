/*
 * Builds a whole zone in memory, with its database, fixed clock, log and account store, and sends
 * requests to it as a signed-in guest. ok() and refusal() both go through call(), which runs the
 * handler in a transaction and gives back its answer or its error. Tests then read the account
 * from the store to see what was really kept, and move the shared clock to let time pass.
 */
#pragma once

// The zone extension served as the dispatcher serves it: one transaction per request, answers kept
// only when it commits. Shared by the tests of the zone's requests.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "server/accounts/AccountStore.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/core/Logger.hpp"
#include "server/storage/Database.hpp"
#include "server/zone/ZoneExtension.hpp"
#include "unit/server/support/TestContext.hpp"

namespace server::test {

using zone::ZoneExtension;

// Gives "" both for a missing field and for one of another type, such as a null field, so it can't
// tell these from an empty text.
inline std::string textOf(const server::ext::Answer& answer, const char* name) {
  const auto* v = answer.find(name);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
}

// Gives -1 when the field is missing or isn't an integer.
inline std::int64_t numberOf(const server::ext::Answer& answer, const char* name) {
  const auto* v = answer.find(name);
  return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : -1;
}

// A missing field gives empty text, which parse() rejects with an exception, so the test fails at
// this point.
inline nlohmann::json jsonOf(const server::ext::Answer& answer, const char* name) {
  return nlohmann::json::parse(textOf(answer, name));
}

class ZoneFixture : public ::testing::Test {
 protected:
  ZoneFixture()
      : database(server::storage::Database::openInMemory().value()),
        clock(1'700'000'000'000),
        log(logText),
        accounts(database, clock),
        cipher(platform::cipher::Aes128Ecb::fromHexKey("000102030405060708090a0b0c0d0e0f").value()),
        zone(cipher) {
    EXPECT_TRUE(server::accounts::AccountStore::createSchema(database));
    EXPECT_TRUE(zone.prepareStorage(database));
    guest = newGuest();
  }

  // Creates the account directly, without a login, and gives each session a connection id of its
  // own.
  server::ext::Session newGuest() {
    auto account = accounts.create(server::accounts::AccountKind::Guest, std::nullopt);
    EXPECT_TRUE(account);
    server::ext::Session s;
    s.connectionId = ++connections;
    s.accountId = account->id;
    s.roomId = 1;
    return s;
  }

  /** Serves one request; the error's code, or the answer (pushes land in `pushes`). */
  platform::base::Result<server::ext::Answer> call(const std::string& command, std::vector<std::string> params,
                                                   const server::ext::Session& as) {
    server::ext::Request request{std::string(ZoneExtension::NAME), command, as.roomId, std::move(params)};
    server::test::TestContext ctx(request, as, accounts, clock, log);
    EXPECT_TRUE(zone.handles(command)) << command;
    // A failed request returns before pushes is replaced, so pushes then still holds those of the
    // last request that succeeded.
    const auto status = database.transaction([&] { return zone.handle(ctx); });
    if (!status) return status.error();
    EXPECT_EQ(ctx.answers.size(), 1u) << command;
    pushes = ctx.pushes;
    if (ctx.answers.empty()) return platform::base::Error{-1, "no answer"};
    return ctx.answers.front();
  }
  server::ext::Answer ok(const std::string& command, std::vector<std::string> params) {
    return ok(command, params, guest);
  }
  server::ext::Answer ok(const std::string& command, std::vector<std::string> params, const server::ext::Session& as) {
    auto answer = call(command, std::move(params), as);
    EXPECT_TRUE(answer) << command << ": " << (answer ? "" : answer.error().message);
    // After a failure the test goes on with an empty answer instead of reading a result that isn't
    // there.
    return answer ? *answer : server::ext::Answer("");
  }
  int refusal(const std::string& command, std::vector<std::string> params, const server::ext::Session& as) {
    auto answer = call(command, std::move(params), as);
    EXPECT_FALSE(answer) << command << " was accepted";
    // 0 stands for "accepted", so comparing it with an error code fails as well.
    return answer ? 0 : answer.error().code;
  }

  // Reads a copy from the store, so a change to it counts only after accounts.save(). The session
  // must name a stored account.
  server::accounts::Account account(const server::ext::Session& s) { return **accounts.find(s.accountId); }

  // Members are built in this order, and it matters: log needs logText, accounts needs database
  // and clock, and zone needs cipher.
  server::storage::Database database;
  server::core::FixedWallClock clock;
  std::ostringstream logText;
  server::core::Logger log;
  server::accounts::AccountStore accounts;
  platform::cipher::Aes128Ecb cipher;
  ZoneExtension zone;
  server::ext::Session guest;
  // Each push is paired with the id of the account it is meant for.
  std::vector<std::pair<std::int64_t, server::ext::Answer>> pushes;
  std::uint64_t connections = 0;
};

}  // namespace server::test
