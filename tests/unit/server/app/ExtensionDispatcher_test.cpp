/*
 * Sends enciphered requests through an ExtensionDispatcher wired to an in-memory database, and
 * checks what comes out: answers, pushes, the log and the credits left in the store. Two small
 * extensions stand behind it, one bound to a room and one to the zone. A request that fails after
 * its command name was deciphered yields a good result holding one error answer, while an unusable
 * command name yields a failed result. Credits are read back from the store, so a change that
 * should have been undone would show.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "server/app/ExtensionDispatcher.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/ext/ServerErrors.hpp"

namespace {

using platform::base::Error;
using platform::base::Status;
using platform::sfs::protocol::ExtensionRequest;
using server::ext::Answer;
using server::ext::Context;

constexpr const char* kZone = "videoPokerNorvelLobby";
constexpr const char* kRoom = "VIDEO_POKER_1";  // room id 2
constexpr int kRoomId = 2;

/** A room extension that pays credits, and one command that fails after writing. */
class PayingExtension final : public server::ext::Extension {
 public:
  PayingExtension() : Extension(kRoom) {
    on("pay", &PayingExtension::pay);
    on("payThenFail", &PayingExtension::payThenFail);
  }

 private:
  // Shared by both commands. It takes the first parameter as a number from 1 to 1000 and saves the
  // raised balance at once, so the store has already been written when the calling command goes
  // on.
  Status credit(Context& ctx) {
    auto amount = ctx.request().integer(0, 1, 1000);
    if (!amount) return amount.error();
    auto account = ctx.account();
    if (!account) return account.error();
    account->fichas += *amount;
    return ctx.accounts().save(*account);
  }
  Status pay(Context& ctx) {
    if (auto paid = credit(ctx); !paid) return paid;
    ctx.answer(Answer("pay").number("paid", 1));
    ctx.push(ctx.session().accountId, Answer("paidPush"));
    return platform::base::okStatus();
  }
  // By the time the error is returned the credits are saved and an answer is queued. The
  // dispatcher therefore has to undo the write and drop the answer, which a command failing
  // earlier would not show.
  Status payThenFail(Context& ctx) {
    if (auto paid = credit(ctx); !paid) return paid;
    ctx.answer(Answer("payThenFail"));
    return Error{server::ext::PARTIDA_NOT_FOUND, "no open hand"};
  }
};

/** The zone's extension: answers where the player stands. */
class ZoneEcho final : public server::ext::Extension {
 public:
  ZoneEcho() : Extension(kZone) { on("whereAmI", &ZoneEcho::whereAmI); }

 private:
  // Reports the room held in the session, not the one named in the request; the two can differ for
  // a zone request.
  Status whereAmI(Context& ctx) {
    ctx.answer(Answer("whereAmI").number("room", ctx.session().roomId));
    return platform::base::okStatus();
  }
};

// Members are built in the order they are declared, so the dispatcher comes after the registry,
// store, clock, log and cipher handed to it. Keep that order when adding members.
class ExtensionDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server::accounts::AccountStore::createSchema(_db).ok());
    auto account = _accounts.create(server::accounts::AccountKind::Guest, std::nullopt);
    ASSERT_TRUE(account.ok());
    _session.connectionId = 1;
    _session.accountId = account->id;
    // Matches the room of PayingExtension and the default room of request(), so a test has to
    // change one of them to be refused for its place.
    _session.roomId = kRoomId;
    ASSERT_TRUE(_registry.add(std::make_unique<PayingExtension>()).ok());
    ASSERT_TRUE(_registry.add(std::make_unique<ZoneEcho>()).ok());
  }

  // Builds a request as a client would send it: the command and the parameters are enciphered to
  // hex, the extension name and room id stay in clear. It uses the dispatcher's own key.
  ExtensionRequest request(const std::string& extension, const std::string& command, std::vector<std::string> params,
                           int room = kRoomId) {
    ExtensionRequest wire{extension, _cipher.encryptToHex(command), room, {}};
    for (const auto& param : params) wire.params.push_back(_cipher.encryptToHex(param));
    return wire;
  }

  std::int64_t credits() { return (*_accounts.find(_session.accountId))->fichas; }

  // Checks that the client gets the error and nothing else: no second answer, no push, no room
  // move. A failed ASSERT here leaves this helper, not the test that called it.
  static void expectOneError(const server::app::Outgoing& out, const std::string& command, int code) {
    ASSERT_EQ(out.answers.size(), 1u) << command;
    EXPECT_EQ(out.answers[0].command(), command);
    const auto* err = out.answers[0].find("_err");
    ASSERT_NE(err, nullptr) << command;
    EXPECT_EQ(std::get<std::int64_t>(*err), code) << command;
    EXPECT_TRUE(out.pushes.empty());
    EXPECT_EQ(out.moveTo, nullptr);
  }

  server::storage::Database _db = server::storage::Database::openInMemory().value();
  server::core::FixedWallClock _clock{1'700'000'000'000};
  std::ostringstream _logText;
  server::core::Logger _log{_logText};
  server::accounts::AccountStore _accounts{_db, _clock};
  server::ext::ExtensionRegistry _registry;
  platform::cipher::Aes128Ecb _cipher =
      platform::cipher::Aes128Ecb::fromHexKey("000102030405060708090a0b0c0d0e0f").value();
  server::app::ExtensionDispatcher _dispatcher{_registry, kZone, _accounts, _clock, _log, _cipher};
  server::ext::Session _session;
};

TEST_F(ExtensionDispatcherTest, RunsTheCommandAndSendsWhatItQueued) {
  const auto out = _dispatcher.dispatch(_session, request(kRoom, "pay", {"250"}));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->fromRoom, kRoomId);
  ASSERT_EQ(out->answers.size(), 1u);
  EXPECT_EQ(out->answers[0].command(), "pay");
  ASSERT_EQ(out->pushes.size(), 1u);
  EXPECT_EQ(out->pushes[0].first, _session.accountId);
  EXPECT_EQ(credits(), server::accounts::Account::START_CREDITS + 250);
}

TEST_F(ExtensionDispatcherTest, AFailingCommandAppliesNothingAndSendsOnlyItsError) {
  const auto out = _dispatcher.dispatch(_session, request(kRoom, "payThenFail", {"250"}));
  ASSERT_TRUE(out.ok());
  expectOneError(*out, "payThenFail", server::ext::PARTIDA_NOT_FOUND);
  EXPECT_EQ(credits(), server::accounts::Account::START_CREDITS);
  // A refusal by the game is logged as a warning, whereas the storage failure in the next test is
  // logged as an error.
  EXPECT_NE(_logText.str().find("WARN"), std::string::npos);
}

TEST_F(ExtensionDispatcherTest, AStorageFailureIsADatabaseErrorThatTellsTheClientNoDetails) {
  _db.simulateFaultAfter(1);  // the account is read, its save fails
  const auto out = _dispatcher.dispatch(_session, request(kRoom, "pay", {"250"}));
  // The fault must be gone before credits() goes to the same database below.
  _db.clearFault();
  ASSERT_TRUE(out.ok());
  expectOneError(*out, "pay", server::ext::DATABASE_ERROR);
  // The storage layer's own wording must stay out of the description sent to the client.
  EXPECT_EQ(std::get<std::string>(*out->answers[0].find("_errDescription")).find("I/O"), std::string::npos);
  EXPECT_EQ(credits(), server::accounts::Account::START_CREDITS);
  EXPECT_NE(_logText.str().find("ERROR"), std::string::npos);
}

TEST_F(ExtensionDispatcherTest, RefusesCallersThatMayNotSendThere) {
  // One refusal: arrange spoils a copy of the signed-in session, the other fields make the
  // request, and code is the error expected.
  struct Case {
    const char* why;
    std::function<void(server::ext::Session&)> arrange;
    std::string extension;
    std::string command;
    std::vector<std::string> params;
    int room;
    int code;
  };
  // Two cases turn on the room. With the session in room 2 and the request naming room 1, the
  // mismatch gives GENERAL_ERROR. With both at room 1 they agree, so the check against the
  // extension's own room is what refuses, with ROOM_DOESNT_EXIST.
  const std::vector<Case> cases{
      {"not signed in", [](auto& s) { s.accountId = 0; }, kRoom, "pay", {"1"}, kRoomId, server::ext::LOGIN_ERROR},
      {"room id other than the current room", [](auto&) {}, kRoom, "pay", {"1"}, 1, server::ext::GENERAL_ERROR},
      {"not in the extension's room",
       [](auto& s) { s.roomId = 1; },
       kRoom,
       "pay",
       {"1"},
       1,
       server::ext::ROOM_DOESNT_EXIST},
      {"unknown extension", [](auto&) {}, "VIDEO_POKER_9", "pay", {"1"}, kRoomId, server::ext::UNKNOWN_SOURCE},
      {"unknown command", [](auto&) {}, kRoom, "steal", {}, kRoomId, server::ext::GENERAL_ERROR},
      {"bad parameter", [](auto&) {}, kRoom, "pay", {"1e9"}, kRoomId, server::ext::GENERAL_ERROR},
      {"missing parameter", [](auto&) {}, kRoom, "pay", {}, kRoomId, server::ext::GENERAL_ERROR},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's changes from reaching the next.
    server::ext::Session session = _session;
    c.arrange(session);
    const auto out = _dispatcher.dispatch(session, request(c.extension, c.command, c.params, c.room));
    ASSERT_TRUE(out.ok()) << c.why;
    expectOneError(*out, c.command, c.code);
  }
  // Checked once after the loop: had any of the cases paid, the sum would differ.
  EXPECT_EQ(credits(), server::accounts::Account::START_CREDITS);
}

// A zone request sent just before the player's move to another room arrives after the move.
TEST_F(ExtensionDispatcherTest, AZoneRequestSentFromTheRoomJustLeftIsAnswered) {
  _session.roomId = 1;  // moved to the lobby; the request still names the stage's room
  const auto out = _dispatcher.dispatch(_session, request(kZone, "whereAmI", {}, kRoomId));
  ASSERT_TRUE(out.ok());
  ASSERT_EQ(out->answers.size(), 1u);
  EXPECT_EQ(out->answers[0].find("_err"), nullptr);
  EXPECT_EQ(out->answers[0].command(), "whereAmI");
}

TEST_F(ExtensionDispatcherTest, UndecipherableTextIsRefused) {
  ExtensionRequest wire = request(kRoom, "pay", {"1"});
  // Valid hex, but two bytes cannot be an AES block of 16. The command name is still readable, so
  // the refusal can be sent as an answer to it.
  wire.params[0] = "00ff";
  const auto badParam = _dispatcher.dispatch(_session, wire);
  ASSERT_TRUE(badParam.ok());
  expectOneError(*badParam, "pay", server::ext::GENERAL_ERROR);

  wire.command = "not hex at all";
  EXPECT_FALSE(_dispatcher.dispatch(_session, wire).ok());  // garbage: the connection is closed
}

TEST_F(ExtensionDispatcherTest, TextNoXmlAnswerCanCarryIsRefused) {
  // A NUL, another control character or a non-character would come back in the error answer's XML.
  for (const std::string& bad : {std::string("1\0", 2), std::string("1\x1b"), std::string("1\xEF\xBF\xBF")}) {
    // The bad text is enciphered properly, so deciphering succeeds and the refusal comes from
    // looking at the characters themselves.
    const auto badParam = _dispatcher.dispatch(_session, request(kRoom, "pay", {bad}));
    ASSERT_TRUE(badParam.ok());
    expectOneError(*badParam, "pay", server::ext::GENERAL_ERROR);
    // The same text inside the command name gives a failed result instead, since an error answer
    // would have to repeat that name.
    EXPECT_FALSE(_dispatcher.dispatch(_session, request(kRoom, "pay" + bad, {"1"})).ok());
  }
  EXPECT_EQ(credits(), server::accounts::Account::START_CREDITS);
}

}  // namespace
