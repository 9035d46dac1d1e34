/*
 * Lets a test play a stage's commands against an in-memory database without a running server. The
 * constructor creates the account tables, has the extension prepare its own storage, and then
 * enters a first player whose session `call` uses by default. `call` builds a request, runs it
 * through the active extension as one unit of database work and wraps the first answer in a
 * `Reply`; `ok` and `refusal` add which outcome the test expects. Commands, account reads and
 * credit changes share the one database, so each works on what the earlier ones committed.
 */
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <memory>
#include <sstream>
#include <variant>

#include "server/accounts/AccountStore.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/core/Logger.hpp"
#include "server/ext/Context.hpp"
#include "server/game/StageExtension.hpp"
#include "server/storage/Database.hpp"
#include "server/world/StageCatalog.hpp"
#include "unit/server/game/ScriptedRandom.hpp"
#include "unit/server/support/TestContext.hpp"

namespace server::game::test {

using server::test::TestContext;

/** What an answer holds, read the way the client reads it. */
struct Reply {
  ext::Answer answer{""};
  std::string text(const char* name) const {
    const auto* v = answer.find(name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
  }
  // A missing field and a field of another type both read as 0, so 0 alone does not show that the
  // field was sent.
  std::int64_t number(const char* name) const {
    const auto* v = answer.find(name);
    return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : 0;
  }
  // Throws a parse error when the field is missing, since there is then no text to parse.
  nlohmann::json json(const char* name) const { return nlohmann::json::parse(text(name)); }
  // `path` is an XPath expression. pugixml passes null nodes along instead of failing, so a path
  // that matches nothing gives 0.
  int docInt(const char* path) const {
    pugi::xml_document doc;
    doc.load_string(text("_resultXML").c_str());
    return doc.select_node(path).node().text().as_int();
  }
  // Codes keep their document order and come only from a `cards` element directly beneath the
  // root; without one the list is empty.
  std::vector<int> cards() const {
    pugi::xml_document doc;
    doc.load_string(text("_resultXML").c_str());
    std::vector<int> codes;
    for (auto c : doc.document_element().child("cards").children("card")) codes.push_back(c.text().as_int());
    return codes;
  }
  /** Credits of the prize, 0 without one. */
  int prize() const {
    pugi::xml_document doc;
    doc.load_string(text("_resultXML").c_str());
    return doc.select_node("//premio").node().attribute("credits").as_int();
  }
  int prizeId() const {
    pugi::xml_document doc;
    doc.load_string(text("_resultXML").c_str());
    return doc.select_node("//premio/combi").node().attribute("id").as_int();
  }
};

/** One player in one stage's room, over a database in memory. */
class StageFixture : public ::testing::Test {
 protected:
  // Members are built in the order of their declarations: `log` needs `logText`, `accounts` needs
  // `database` and `clock`, `extension` needs `stage` and `random`. Keep each declared after what
  // it uses. `stageId` must be known to the catalog, because the pointer found is dereferenced at
  // once.
  explicit StageFixture(int stageId = 1)
      : database(storage::Database::openInMemory().value()),
        clock(1'700'000'000'000),
        log(logText),
        accounts(database, clock),
        random(std::make_shared<ScriptedRandom>()),
        stage(*world::StageCatalog::byId(stageId)),
        extension(stage, random) {
    EXPECT_TRUE(accounts::AccountStore::createSchema(database));
    EXPECT_TRUE(extension.prepareStorage(database));
    session = newPlayer(stageId);
  }

  // Needs the account schema in place. Each call makes a separate guest with a connection id of
  // his own, so several players can sit in the same room; pass the returned session as `as` to act
  // for him.
  ext::Session newPlayer(int stageId) {
    auto account = accounts.create(accounts::AccountKind::Guest, std::nullopt);
    EXPECT_TRUE(account);
    EXPECT_TRUE(accounts.unlockStage(account->id, stageId, accounts::UNLOCK_PURCHASE));
    ext::Session s;
    s.connectionId = nextConnection++;
    s.accountId = account->id;
    s.roomId = world::StageCatalog::byId(stageId)->roomId;
    return s;
  }

  /**
   * Runs a command as the dispatcher does: one transaction (in a group, a savepoint unless the command writes
   * only after its checks), answers kept only when it commits.
   */
  platform::base::Result<Reply> call(const std::string& command, std::vector<std::string> params,
                                     const ext::Session* as = nullptr) {
    ext::Request request{std::string(stage.extensionName), command, stage.roomId, std::move(params)};
    TestContext ctx(request, as ? *as : session, accounts, clock, log);
    const auto work = [&] { return active->handle(ctx); };
    // The extension itself says how the command writes, and that picks the database call; a
    // refused command returns here, before its answers are looked at.
    const auto status = active->writesOf(command) == ext::Extension::Writes::AfterChecks ? database.attempt(work)
                                                                                          : database.transaction(work);
    if (!status) return status.error();
    // More than one answer fails the test but still returns the first; none at all becomes error
    // -1.
    EXPECT_EQ(ctx.answers.size(), 1u);
    if (ctx.answers.empty()) return platform::base::Error{-1, "no answer"};
    return Reply{ctx.answers.front()};
  }

  // A refusal is recorded as a failure, yet the test runs on with a blank reply.
  Reply ok(const std::string& command, std::vector<std::string> params, const ext::Session* as = nullptr) {
    auto reply = call(command, std::move(params), as);
    EXPECT_TRUE(reply) << command << ": " << (reply ? "" : reply.error().message);
    return reply ? *reply : Reply{};
  }

  // Gives the error code, or 0 with a recorded failure when the command was accepted.
  int refusal(const std::string& command, std::vector<std::string> params, const ext::Session* as = nullptr) {
    auto reply = call(command, std::move(params), as);
    EXPECT_FALSE(reply) << command << " was accepted";
    return reply ? 0 : reply.error().code;
  }

  accounts::Account account(const ext::Session& s) { return **accounts.find(s.accountId); }
  accounts::Account account() { return account(session); }
  // Reads the stored account first so that only `fichas` changes and the other fields are saved
  // back as they were.
  void setCredits(std::int64_t credits) {
    auto a = account();
    a.fichas = credits;
    ASSERT_TRUE(accounts.save(a));
  }

  storage::Database database;
  core::FixedWallClock clock;
  std::ostringstream logText;
  core::Logger log;
  accounts::AccountStore accounts;
  // Shared with the extension, so a test can script the draws after the fixture is built.
  std::shared_ptr<ScriptedRandom> random;
  const world::Stage& stage;
  StageExtension extension;
  /** The extension requests go to (another one stands for the server started again). */
  ext::Extension* active = &extension;
  std::uint64_t nextConnection = 1;
  ext::Session session;
};

}  // namespace server::game::test
