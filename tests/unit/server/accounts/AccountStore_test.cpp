/*
 * Tests the storage of player accounts and their stages against an in-memory database, and the
 * record built from them. The store writes through to SQL while remembering what it has read, so
 * many tests compare the two: they break statements, roll back transactions or query the tables
 * directly to catch a memory that differs from the rows. The fixture opens the database, creates
 * the tables and then builds the store on it with a fixed clock. The `UserRecord` tests need no
 * database: they fill accounts and stages by hand and check the resulting JSON.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/accounts/AccountStore.hpp"
#include "server/accounts/UserRecord.hpp"
#include "server/core/FixedWallClock.hpp"

namespace {

using server::accounts::Account;
using server::accounts::AccountKind;
using server::accounts::AccountStore;
using server::storage::Database;

// The store is declared after the database and the clock it is built on, so it is destroyed before
// them. A failed assertion in `SetUp` keeps the test body from running on a half-built fixture.
class AccountStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Database::openInMemory();
    ASSERT_TRUE(opened.ok());
    _db = std::make_unique<Database>(std::move(*opened));
    ASSERT_TRUE(AccountStore::createSchema(*_db).ok());
    _store = std::make_unique<AccountStore>(*_db, _clock);
  }

  // Counts rows by SQL, past the store and what it remembers. The table name is joined into the
  // text because SQL takes no bound parameter in its place; callers pass fixed names.
  int rows(const char* table) {
    auto statement = _db->prepare(std::string("SELECT COUNT(*) FROM ") + table);
    EXPECT_TRUE(statement.ok());
    EXPECT_TRUE(*statement->step());
    return static_cast<int>(statement->columnInt(0));
  }

  server::core::FixedWallClock _clock{1'700'000'000'000};
  std::unique_ptr<Database> _db;
  std::unique_ptr<AccountStore> _store;
};

TEST_F(AccountStoreTest, ANewAccountStartsWithCreditsAndTheFirstStage) {
  auto created = _store->create(AccountKind::Guest, std::nullopt);
  ASSERT_TRUE(created.ok());
  auto found = _store->find(created->id);
  ASSERT_TRUE(found.ok() && found->has_value());
  EXPECT_EQ((*found)->fichas, Account::START_CREDITS);
  // The default name contains the id, so it can be formed only once the id has been drawn.
  EXPECT_EQ((*found)->nombre, "Invitado " + std::to_string(created->id));
  auto stages = _store->stages(created->id);
  ASSERT_TRUE(stages.ok());
  ASSERT_EQ(stages->size(), 1u);
  EXPECT_EQ(stages->front().stageId, 1);
  EXPECT_EQ(stages->front().fechaUltimoAcceso, 0);
}

// Creating an account takes several statements; a disk failure at any of them leaves no trace.
TEST_F(AccountStoreTest, ACreationBrokenAtAnyStepLeavesNothing) {
  // Faults after 0, 1 and 2 statements hit each stage of the creation in turn. The same login is
  // used every time, so a row left by one round would also get in the way of the final creation,
  // which must succeed.
  for (int step = 0; step < 3; ++step) {
    _db->simulateFaultAfter(step);
    EXPECT_FALSE(_store->create(AccountKind::Facebook, std::string("1234")).ok()) << "fault at step " << step;
    // Has to come before the counts, which run statements of their own and would meet the fault
    // too.
    _db->clearFault();
    EXPECT_EQ(rows("users"), 0) << "fault at step " << step;
    EXPECT_EQ(rows("user_stages"), 0) << "fault at step " << step;
  }
  EXPECT_TRUE(_store->create(AccountKind::Facebook, std::string("1234")).ok());
}

TEST_F(AccountStoreTest, AccountIdsAreDrawnOverTheWholeRangeNotCounted) {
  // A guest signs in again by its id alone: one player's id must not give away the next one's.
  std::set<std::int64_t> ids;
  // With even draws over about two thousand million ids, the chance that two of twenty are equal
  // is around one in eleven million, so the check for 20 different ids is steady.
  for (int i = 0; i < 20; ++i) {
    const auto account = _store->create(AccountKind::Guest, std::nullopt);
    ASSERT_TRUE(account.ok());
    EXPECT_GE(account->id, 1);
    EXPECT_LE(account->id, 2147483647);
    ids.insert(account->id);
  }
  EXPECT_EQ(ids.size(), 20u);
  // Ids handed out by counting would lie just 19 apart from first to last.
  EXPECT_GT(*ids.rbegin() - *ids.begin(), 1000) << "twenty ids in a row";
}

TEST_F(AccountStoreTest, FindsAccountsAgainByTheirLogin) {
  auto facebook = _store->create(AccountKind::Facebook, std::string("100000000000000042"));
  ASSERT_TRUE(facebook.ok());
  auto again = _store->findByLogin(AccountKind::Facebook, "100000000000000042");
  ASSERT_TRUE(again.ok() && again->has_value());
  EXPECT_EQ((*again)->id, facebook->id);
  EXPECT_EQ((*again)->idFacebook(), "100000000000000042");
  // The same text under another kind of login finds nothing: kind and login together identify an
  // account. The lookup itself succeeds with an empty result, so "not found" is kept apart from a
  // database error.
  auto other = _store->findByLogin(AccountKind::Session, "100000000000000042");
  ASSERT_TRUE(other.ok());
  EXPECT_FALSE(other->has_value());
  // A second account for the same kind and login is refused, otherwise a later lookup could have
  // two answers.
  EXPECT_FALSE(_store->create(AccountKind::Facebook, std::string("100000000000000042")).ok());
}

TEST_F(AccountStoreTest, ReachingALevelUnlocksItsStages) {
  auto account = _store->create(AccountKind::Guest, std::nullopt);
  ASSERT_TRUE(account.ok());
  account->puntosExperiencia = 6000;  // level 4
  ASSERT_TRUE(_store->save(*account).ok());
  // Returns how many stages were newly opened. Stage 1 came with the account and is not counted,
  // and the repeated call below gives 0 because the stages are already there.
  auto unlocked = _store->unlockByLevel(*account);
  ASSERT_TRUE(unlocked.ok());
  EXPECT_EQ(*unlocked, 2);  // stages 2 (level 2) and 3 (level 4)
  auto again = _store->unlockByLevel(*account);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, 0);
}

TEST_F(AccountStoreTest, CreditsCannotGoNegative) {
  auto account = _store->create(AccountKind::Guest, std::nullopt);
  ASSERT_TRUE(account.ok());
  account->fichas = -1;
  // The refused save must leave no mark, neither in the row nor in what the store remembers: the
  // `find` after it still gives the starting credits.
  EXPECT_FALSE(_store->save(*account).ok());
  auto found = _store->find(account->id);
  ASSERT_TRUE(found.ok() && found->has_value());
  EXPECT_EQ((*found)->fichas, Account::START_CREDITS);
}

// What the store remembers of a player is what is stored: a change that a rollback undid (a failed
// request's savepoint, a lost group) is not given back afterwards.
TEST_F(AccountStoreTest, AChangeUndoneByARollbackIsNotRemembered) {
  auto account = _store->create(AccountKind::Guest, std::nullopt);
  ASSERT_TRUE(account.ok());
  ASSERT_TRUE(_store->find(account->id).ok());  // remembered from here on
  ASSERT_TRUE(_store->stages(account->id).ok());
  // The inner transaction fails while the outer one succeeds. The store must therefore forget at
  // the inner rollback, and cannot wait for the outcome of the whole.
  const auto outer = _db->transaction([&]() -> platform::base::Status {
    const auto inner = _db->transaction([&]() -> platform::base::Status {
      Account changed = *account;
      changed.fichas = 7;
      EXPECT_TRUE(_store->save(changed).ok());
      // The two stars unwrap the result and then the optional inside it; stage 1 is there since
      // the account was created.
      auto stage = **_store->stage(account->id, 1);
      stage.gastoAcumulado = 99;
      EXPECT_TRUE(_store->saveStage(stage).ok());
      EXPECT_EQ((**_store->find(account->id)).fichas, 7) << "written through";
      // Returning an error is what makes the transaction roll back, although both saves before it
      // went well.
      return platform::base::Error{1, "the request fails after its writes"};
    });
    EXPECT_FALSE(inner.ok());
    return platform::base::okStatus();
  });
  ASSERT_TRUE(outer.ok());
  // Were the undone 7 still remembered, `find` would return it here although the row holds the
  // starting credits.
  EXPECT_EQ((**_store->find(account->id)).fichas, Account::START_CREDITS);
  EXPECT_EQ((**_store->stage(account->id, 1)).gastoAcumulado, 0);

  // A whole group lost with its commit is forgotten too.
  ASSERT_TRUE(_db->beginGroup(std::chrono::milliseconds(0)).ok());
  Account changed = *account;
  // Differs from the 7 used above, so a wrong value below shows which of the two undone writes it
  // came from.
  changed.fichas = 8;
  ASSERT_TRUE(_store->save(changed).ok());
  // Ends the group without keeping it, so the save inside it is lost even though it reported
  // success.
  ASSERT_TRUE(_db->endGroup(false).ok());
  EXPECT_EQ((**_store->find(account->id)).fichas, Account::START_CREDITS);
  // A stage unlocked later is seen.
  ASSERT_TRUE(_store->unlockStage(account->id, 2, server::accounts::UNLOCK_LEVEL).ok());
  // The list of stages was already read at the top of the test with one entry; unlocking must
  // refresh it.
  EXPECT_EQ(_store->stages(account->id)->size(), 2u);
}

TEST_F(AccountStoreTest, ASaveOfWhatIsStoredWritesNothingButWhatARollbackUndidIsWrittenAgain) {
  auto account = _store->create(AccountKind::Guest, std::nullopt);
  ASSERT_TRUE(account.ok());
  // Makes the store read the account first, so that it has something to compare the next save
  // with.
  ASSERT_TRUE(_store->find(account->id).ok());
  auto stage = **_store->stage(account->id, 1);
  // Any statement would fail now: saving what is stored runs none.
  _db->simulateFaultAfter(0);
  EXPECT_TRUE(_store->save(*account).ok());
  EXPECT_TRUE(_store->saveStage(stage).ok());
  // The fault has to go before the transaction below, whose statements are meant to work and be
  // undone by the returned error.
  _db->clearFault();

  Account changed = *account;
  changed.fichas = 7;
  stage.gastoAcumulado = 99;
  const auto undone = _db->transaction([&]() -> platform::base::Status {
    EXPECT_TRUE(_store->save(changed).ok());
    EXPECT_TRUE(_store->saveStage(stage).ok());
    return platform::base::Error{1, "the request fails after its writes"};
  });
  ASSERT_FALSE(undone.ok());
  // The same values again: the store must not take them as stored.
  ASSERT_TRUE(_store->save(changed).ok());
  ASSERT_TRUE(_store->saveStage(stage).ok());
  // Reads one column straight from the table. Asking the store would not do, as it could answer
  // from memory without the row having been written.
  const auto stored = [&](const char* sql) {
    auto query = _db->prepare(sql);
    EXPECT_TRUE(query.ok());
    query->bind(1, account->id);
    EXPECT_TRUE(*query->step());
    return query->columnInt(0);
  };
  EXPECT_EQ(stored("SELECT fichas FROM users WHERE id = ?"), 7);
  EXPECT_EQ(stored("SELECT gastoAcumulado FROM user_stages WHERE userId = ? AND stageId = 1"), 99);
}

// A save that leaves the spend as it is (a draw's) writes the other columns by a statement without it.
TEST_F(AccountStoreTest, ASaveWithOrWithoutANewSpendStoresEveryColumn) {
  auto account = _store->create(AccountKind::Guest, std::nullopt);
  ASSERT_TRUE(account.ok());
  auto stage = **_store->stage(account->id, 1);
  // Returns the six columns in the order of the expected vector below; the two lists have to be
  // changed together.
  const auto stored = [&] {
    auto query = _db->prepare(
        "SELECT fechaUltimoAcceso, gananciaAcumulada, gastoAcumulado, numJugadasPremiadasParaMinijuego, estadoReto, "
        "retosConseguidos FROM user_stages WHERE userId = ? AND stageId = 1");
    EXPECT_TRUE(query.ok());
    query->bind(1, account->id);
    EXPECT_TRUE(*query->step());
    std::vector<std::int64_t> columns;
    for (int i = 0; i < 6; ++i) columns.push_back(query->columnInt(i));
    return columns;
  };
  // The account starts with a spend of 0, so the rounds run through unchanged, changed to 40 and
  // unchanged again, which covers both forms of the save.
  for (const std::int64_t spend : {0, 40, 40}) {
    stage.gastoAcumulado = spend;
    // The other five columns get a new value in each round, so one left out of either statement
    // would show up as an old value. The remainders keep two of them in small ranges, below 3 and
    // below 4.
    stage.gananciaAcumulada += 5;
    stage.fechaUltimoAcceso += 1;
    stage.numJugadasPremiadasParaMinijuego = (stage.numJugadasPremiadasParaMinijuego + 1) % 3;
    stage.estadoReto += 2;
    stage.retosConseguidos = (stage.retosConseguidos + 1) % 4;
    ASSERT_TRUE(_store->saveStage(stage).ok()) << spend;
    EXPECT_EQ(stored(), (std::vector<std::int64_t>{stage.fechaUltimoAcceso, stage.gananciaAcumulada, spend,
                                                    stage.numJugadasPremiadasParaMinijuego, stage.estadoReto,
                                                    stage.retosConseguidos}))
        << spend;
  }
}

TEST(UserRecord, StateCarriesTheThirteenFieldsAndTheLevelBand) {
  Account account;
  account.id = 7;
  account.puntosExperiencia = 1500;
  account.lastBonusAt = 1000;
  server::accounts::UserStage stage;
  stage.stageId = 3;
  // The last argument is the present time, 600 after the last bonus, which is why 600 is taken off
  // the waiting time below.
  const auto state = server::accounts::UserRecord::state(account, {stage}, 1000 + 600);
  EXPECT_EQ(state.size(), 13u);
  // 1500 points lie in the band from 1000 to 3000, which is level 2.
  EXPECT_EQ(state["nivelExperiencia"]["nivel"], 2);
  EXPECT_EQ(state["nivelExperiencia"]["puntosDesde"], 1000);
  EXPECT_EQ(state["nivelExperiencia"]["puntosHasta"], 3000);
  EXPECT_EQ(state["secondsToNextBonus"], Account::BONUS_TIME - 600);
  EXPECT_EQ(state["maxActiveStage"], 3);
}

// The text is written by a path of its own, so it is compared character by character with the dump
// of the record: order of fields, number format and clamping must all agree. A field added to one
// has to be added to the other.
TEST(UserRecord, TheStateTextIsTheStateRecordWritten) {
  Account fresh;
  Account far;
  far.fichas = Account::MAX_CREDITS + 5;  // clamped as the record clamps it
  far.gemas = 12;
  far.puntosExperiencia = 987'654;
  far.lastBonusAt = 5'000;
  far.ultimoAcceso = -3;
  far.currentStage = 4;
  far.tutorial = false;
  far.freeBonusGames = 2;
  server::accounts::UserStage first, fourth;
  first.stageId = 1;
  fourth.stageId = 4;
  for (const auto& [account, stages] :
       {std::pair{fresh, std::vector<server::accounts::UserStage>{}}, std::pair{far, std::vector{first, fourth}}}) {
    // For the account with its last bonus at 5000, the first two times lie before that bonus and
    // the third long after it, so the waiting time is worked out on both sides.
    for (std::int64_t now : {0LL, 4'000LL, 1'000'000LL})
      EXPECT_EQ(server::accounts::UserRecord::stateText(account, stages, now),
                server::accounts::UserRecord::state(account, stages, now).dump());
  }
}

TEST(UserRecord, UnlockedStagesComeNewestFirstWithTheirStars) {
  server::accounts::UserStage first, second;
  first.stageId = 1;
  first.retosConseguidos = 2;
  second.stageId = 2;
  // Stage 1 goes in first and has to come out last.
  const auto items = server::accounts::UserRecord::unlockedStages({first, second});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["stage"]["idStage"], 2);
  EXPECT_EQ(items[1]["stage"]["extensionName"], "VIDEO_POKER_1");
  // With two challenges won, stage 1 carries the second entry but not the third; stage 2, with
  // none set, does not even carry the first.
  EXPECT_TRUE(items[1].contains("objetivoReto2"));
  EXPECT_FALSE(items[1].contains("objetivoReto3"));
  EXPECT_FALSE(items[0].contains("objetivoReto1"));
}

}  // namespace
