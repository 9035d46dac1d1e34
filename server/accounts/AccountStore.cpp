/*
 * Keeps players and their unlocked stages in SQLite, answering from memory where it can. Reads by
 * id fill a player's kept entry. Saves compare against that entry, skip the SQL when nothing
 * differs, and otherwise write the database first and patch the entry only after success. Entries
 * are reached through one function, which empties the whole map when the database has undone a
 * change, so a rolled-back value is not served. The tables must be created before any other method
 * runs.
 */
#include "server/accounts/AccountStore.hpp"

#include <string>
#include <tuple>

#include "server/accounts/Language.hpp"
#include "server/world/Levels.hpp"
#include "server/world/StageCatalog.hpp"

namespace server::accounts {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;
using storage::Statement;

namespace {

// IF NOT EXISTS leaves an existing table as it is, so editing a column here does not change a
// database already created. SQLite treats NULLs as distinct under UNIQUE, so many accounts may
// have no loginKey, while a given kind and key belong to one row. The checks make a write of
// negative fichas, or of more than 2147483647, fail instead of being stored.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL,
  loginKey TEXT,
  nombre TEXT NOT NULL,
  idIdioma TEXT NOT NULL,
  fechaAlta INTEGER NOT NULL,
  ultimoAcceso INTEGER NOT NULL,
  lastBonusAt INTEGER NOT NULL,
  fichas INTEGER NOT NULL CHECK (fichas >= 0 AND fichas <= 2147483647),
  gemas INTEGER NOT NULL CHECK (gemas >= 0),
  puntosExperiencia INTEGER NOT NULL CHECK (puntosExperiencia >= 0),
  currentStage INTEGER NOT NULL,
  tutorial INTEGER NOT NULL,
  tutorialDobleNada INTEGER NOT NULL,
  freeBonusGames INTEGER NOT NULL CHECK (freeBonusGames >= 0),
  sonido INTEGER NOT NULL,
  UNIQUE (kind, loginKey)
);
CREATE TABLE IF NOT EXISTS user_stages (
  userId INTEGER NOT NULL REFERENCES users(id),
  stageId INTEGER NOT NULL,
  razonDesbloqueo INTEGER NOT NULL,
  fechaDesbloqueo INTEGER NOT NULL,
  fechaUltimoAcceso INTEGER NOT NULL,
  gananciaAcumulada INTEGER NOT NULL,
  gastoAcumulado INTEGER NOT NULL,
  numJugadasPremiadasParaMinijuego INTEGER NOT NULL,
  estadoReto INTEGER NOT NULL,
  retosConseguidos INTEGER NOT NULL CHECK (retosConseguidos BETWEEN 0 AND 3),
  PRIMARY KEY (userId, stageId)
);
)sql";

// readAccount takes these by position, so a column added in the middle shifts every index after
// it; kStageColumns and readStage are tied in the same way.
constexpr const char* kUserColumns =
    "id, kind, loginKey, nombre, idIdioma, fechaAlta, ultimoAcceso, lastBonusAt, fichas, gemas, "
    "puntosExperiencia, currentStage, tutorial, tutorialDobleNada, freeBonusGames, sonido";

constexpr const char* kStageColumns =
    "userId, stageId, razonDesbloqueo, fechaDesbloqueo, fechaUltimoAcceso, gananciaAcumulada, gastoAcumulado, "
    "numJugadasPremiadasParaMinijuego, estadoReto, retosConseguidos";

// The text is stored in the kind column and matched by findByLogin, so a renamed kind would no
// longer match rows already written. The last return covers a value outside the enum.
const char* kindName(AccountKind kind) {
  switch (kind) {
    case AccountKind::Guest: return "guest";
    case AccountKind::Facebook: return "facebook";
    case AccountKind::Session: return "session";
    case AccountKind::Standalone: return "standalone";
  }
  return "guest";
}

// Must mirror kindName: text it does not recognise becomes Guest.
AccountKind kindFromName(const std::string& name) {
  if (name == "facebook") return AccountKind::Facebook;
  if (name == "session") return AccountKind::Session;
  if (name == "standalone") return AccountKind::Standalone;
  return AccountKind::Guest;
}

Account readAccount(const Statement& row) {
  Account account;
  account.id = row.columnInt(0);
  account.kind = kindFromName(row.columnText(1));
  if (!row.columnIsNull(2)) {
    account.loginKey = row.columnText(2);
  }
  account.nombre = row.columnText(3);
  account.idIdioma = row.columnText(4);
  account.fechaAlta = row.columnInt(5);
  account.ultimoAcceso = row.columnInt(6);
  account.lastBonusAt = row.columnInt(7);
  account.fichas = row.columnInt(8);
  account.gemas = row.columnInt(9);
  account.puntosExperiencia = row.columnInt(10);
  account.currentStage = static_cast<int>(row.columnInt(11));
  account.tutorial = row.columnInt(12) != 0;
  account.tutorialDobleNada = row.columnInt(13) != 0;
  account.freeBonusGames = static_cast<int>(row.columnInt(14));
  account.sonido = row.columnInt(15) != 0;
  return account;
}

UserStage readStage(const Statement& row) {
  UserStage stage;
  stage.userId = row.columnInt(0);
  stage.stageId = static_cast<int>(row.columnInt(1));
  stage.razonDesbloqueo = static_cast<int>(row.columnInt(2));
  stage.fechaDesbloqueo = row.columnInt(3);
  stage.fechaUltimoAcceso = row.columnInt(4);
  stage.gananciaAcumulada = row.columnInt(5);
  stage.gastoAcumulado = row.columnInt(6);
  stage.numJugadasPremiadasParaMinijuego = static_cast<int>(row.columnInt(7));
  stage.estadoReto = row.columnInt(8);
  stage.retosConseguidos = static_cast<int>(row.columnInt(9));
  return stage;
}

// Takes the outcome of prepare as it is, so callers bind only on success and leave the error to be
// passed on here. An empty optional means the query ran and matched no row.
Result<std::optional<Account>> firstAccount(Result<Statement> query) {
  if (!query) {
    return query.error();
  }
  auto row = query->step();
  if (!row) {
    return row.error();
  }
  if (!*row) {
    return std::optional<Account>();
  }
  return std::optional<Account>(readAccount(*query));
}

}  // namespace

AccountStore::AccountStore(storage::Database& database, const core::WallClock& clock)
    : _database(database), _clock(clock) {}

Status AccountStore::createSchema(storage::Database& database) { return database.exec(kSchema); }

// Returns a reference into the map, adding an empty entry for a player not seen yet. Either
// condition clears every entry, so a reference from an earlier call may dangle after the next one.
// The size is tested before the lookup: with 20,000 entries held, the next call clears them even
// if the player is among them.
AccountStore::Known& AccountStore::known(std::int64_t id) {
  if (_database.undoneChanges() != _knownSinceUndone || _known.size() >= kMaxKnown) {
    _known.clear();
    _knownSinceUndone = _database.undoneChanges();
  }
  return _known[id];
}

Result<std::optional<Account>> AccountStore::find(std::int64_t id) {
  if (const Known& kept = known(id); kept.account) return kept.account;
  static const storage::Sql kSql(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
  auto query = _database.prepare(kSql);
  if (query) {
    query->bind(1, id);
  }
  auto found = firstAccount(std::move(query));
  // Only a found row is kept, so an unknown id is looked up in the table on each call.
  if (found && *found) known(id).account = **found;
  return found;
}

// Asks the database each time and leaves the kept entries alone. Rows whose loginKey is NULL never
// match, since comparing NULL with = is not true in SQL.
Result<std::optional<Account>> AccountStore::findByLogin(AccountKind kind, std::string_view loginKey) {
  auto query = _database.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE kind = ? AND loginKey = ?");
  if (query) {
    query->bind(1, kindName(kind)).bind(2, loginKey);
  }
  return firstAccount(std::move(query));
}

Result<std::int64_t> AccountStore::freeRandomId() {
  // Ids are how a guest signs in again, so they must not be guessed from one another: SQLite's random()
  // is a ChaCha20 stream seeded from the system's randomness. A taken id is drawn again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The mask keeps the low 31 bits, 0 to 2147483647, and r > 0 rules out zero. A zero or taken
    // draw yields no row, which sends the loop round again; a database error ends it at once.
    auto draw = _database.prepare(
        "SELECT r FROM (SELECT (random() & 2147483647) AS r) WHERE r > 0 AND NOT EXISTS (SELECT 1 FROM users WHERE id "
        "= r)");
    if (!draw) return draw.error();
    auto found = draw->step();
    if (!found) return found.error();
    if (*found) return draw->columnInt(0);
  }
  // Even with half of all ids taken, sixteen misses in a row would come about once in 65,536
  // calls.
  return platform::base::Error{storage::DATABASE_ERROR, "no free account id was drawn"};
}

// The row goes in with an empty name, save then writes the name made from the id, and stage 1 is
// unlocked last. The insert has to come first, because save fails when no row has the id and the
// stage row references the user. An error from any step is returned out of the lambda, so the
// transaction fails as a whole.
Result<Account> AccountStore::create(AccountKind kind, std::optional<std::string> loginKey) {
  Account account;
  account.kind = kind;
  account.loginKey = std::move(loginKey);
  account.fechaAlta = account.ultimoAcceso = _clock.nowSeconds();
  // The first timed bonus is due at once.
  account.lastBonusAt = account.fechaAlta - Account::BONUS_TIME;
  const Status status = _database.transaction([&]() -> Status {
    // The literals for gemas, currentStage, sonido and the like last only until save overwrites
    // them with the values in account.
    auto insert = _database.prepare(
        "INSERT INTO users (id, kind, loginKey, nombre, idIdioma, fechaAlta, ultimoAcceso, lastBonusAt, fichas, gemas, "
        "puntosExperiencia, currentStage, tutorial, tutorialDobleNada, freeBonusGames, sonido) "
        "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, 0, 0, 1, 1, 1, 0, 1)");
    if (!insert) {
      return insert.error();
    }
    auto id = freeRandomId();
    if (!id) {
      return id.error();
    }
    insert->bind(1, *id).bind(2, kindName(kind));
    if (account.loginKey) {
      insert->bind(3, *account.loginKey);
    } else {
      insert->bindNull(3);
    }
    insert->bind(4, account.idIdioma)
        .bind(5, account.fechaAlta)
        .bind(6, account.ultimoAcceso)
        .bind(7, account.lastBonusAt)
        .bind(8, account.fichas);
    // A kind and loginKey pair that already exists breaks the UNIQUE constraint and ends here.
    if (auto done = insert->run(); !done) {
      return done;
    }
    account.id = *id;
    account.nombre = Language::guestName(account.id, account.idIdioma);
    if (auto saved = save(account); !saved) {
      return saved;
    }
    return unlockStage(account.id, 1, UNLOCK_START);
  });
  if (!status) {
    return status.error();
  }
  return account;
}

// The account keeps its id, credits and stages; only its way of signing in changes. A socialId
// already linked to another account fails on the UNIQUE constraint.
Status AccountStore::linkSocial(std::int64_t id, std::string_view socialId) {
  auto update = _database.prepare("UPDATE users SET kind = ?, loginKey = ? WHERE id = ?");
  if (!update) {
    return update.error();
  }
  update->bind(1, kindName(AccountKind::Facebook)).bind(2, socialId).bind(3, id);
  if (auto done = update->run(); !done) {
    return done;
  }
  // An UPDATE that matches no row still succeeds in SQLite, so the row count is what reveals an
  // unknown id.
  if (_database.changes() != 1) {
    return Error{storage::DATABASE_ERROR, "no account " + std::to_string(id)};
  }
  // Without this patch a later find would answer with the old kind and key from memory.
  if (auto& kept = known(id).account) {
    kept->kind = AccountKind::Facebook;
    kept->loginKey = std::string(socialId);
  }
  return platform::base::okStatus();
}

namespace {

/** The columns `save` writes: what decides whether it has anything to write. */
template <class A>
auto accountColumns(A& a) {
  // A new changeable field has to be added here as well as to the UPDATE and its binds. Missing
  // here, a change to that field alone would compare equal and never be written.
  return std::tie(a.nombre, a.idIdioma, a.ultimoAcceso, a.lastBonusAt, a.fichas, a.gemas, a.puntosExperiencia,
                  a.currentStage, a.tutorial, a.tutorialDobleNada, a.freeBonusGames, a.sonido);
}

/** The columns `saveStage` writes, compared before it and copied to the kept row after it. */
template <class S>
auto stageColumns(S& s) {
  // The tuple holds references, so assigning one to another copies the values into the row it was
  // built from.
  return std::tie(s.fechaUltimoAcceso, s.gananciaAcumulada, s.gastoAcumulado, s.numJugadasPremiadasParaMinijuego,
                  s.estadoReto, s.retosConseguidos);
}

}  // namespace

// One statement, atomic by itself: no savepoint of its own. Nothing is written when the row known as
// stored holds every value already (a hand that moves no credits).
Status AccountStore::save(const Account& account) {
  if (const auto& kept = known(account.id).account; kept && accountColumns(*kept) == accountColumns(account)) {
    return platform::base::okStatus();
  }
  {
    static const storage::Sql kSql(
        "UPDATE users SET nombre = ?, idIdioma = ?, ultimoAcceso = ?, lastBonusAt = ?, fichas = ?, gemas = ?, "
        "puntosExperiencia = ?, currentStage = ?, tutorial = ?, tutorialDobleNada = ?, freeBonusGames = ?, "
        "sonido = ? WHERE id = ?");
    auto update = _database.prepare(kSql);
    if (!update) {
      return update.error();
    }
    update->bindKept(1, account.nombre)
        .bindKept(2, account.idIdioma)
        .bind(3, account.ultimoAcceso)
        .bind(4, account.lastBonusAt)
        .bind(5, account.fichas)
        .bind(6, account.gemas)
        .bind(7, account.puntosExperiencia)
        .bind(8, account.currentStage)
        .bind(9, account.tutorial ? 1 : 0)
        .bind(10, account.tutorialDobleNada ? 1 : 0)
        .bind(11, account.freeBonusGames)
        .bind(12, account.sonido ? 1 : 0)
        .bind(13, account.id);
    if (auto done = update->run(); !done) {
      return done;
    }
    if (_database.changes() != 1) {
      return Error{storage::DATABASE_ERROR, "no account " + std::to_string(account.id)};
    }
  }
  // An account that is not kept is not added here: the caller's kind, loginKey and fechaAlta were
  // not written and may differ from the row.
  if (auto& kept = known(account.id).account) {
    // Only the columns the statement writes; the others stay as stored.
    const Account stored = *kept;
    *kept = account;
    // The caller's copy may predate linkSocial and still say Guest where the row says Facebook.
    kept->kind = stored.kind;
    kept->loginKey = stored.loginKey;
    kept->fechaAlta = stored.fechaAlta;
  }
  return platform::base::okStatus();
}

Result<std::vector<UserStage>> AccountStore::stages(std::int64_t userId) {
  // A kept empty list is an answer too, so a player without stages is not queried again.
  if (const Known& kept = known(userId); kept.stages) return *kept.stages;
  static const storage::Sql kSql(std::string("SELECT ") + kStageColumns +
                                 " FROM user_stages WHERE userId = ? ORDER BY stageId");
  auto query = _database.prepare(kSql);
  if (!query) {
    return query.error();
  }
  query->bind(1, userId);
  std::vector<UserStage> result;
  for (;;) {
    auto row = query->step();
    if (!row) {
      return row.error();
    }
    if (!*row) {
      // Stored only after the last row, so a step that fails midway never leaves a partial list
      // that stage and saveStage would take for the whole.
      known(userId).stages = result;
      return result;
    }
    result.push_back(readStage(*query));
  }
}

// The first question about one stage loads the player's whole list, and later ones are answered
// from memory. An empty optional means the stage is not unlocked.
Result<std::optional<UserStage>> AccountStore::stage(std::int64_t userId, int stageId) {
  auto all = stages(userId);
  if (!all) return all.error();
  for (const UserStage& stage : *all)
    if (stage.stageId == stageId) return std::optional<UserStage>(stage);
  return std::optional<UserStage>();
}

// One statement, atomic by itself; none when the row known as stored holds every value already.
Status AccountStore::saveStage(const UserStage& stage) {
  // Points into the kept list, so it is valid only until the next call to known. It stays null
  // when the list was not read, and then every column is written.
  const UserStage* held = nullptr;
  if (const auto& kept = known(stage.userId).stages) {
    for (const UserStage& row : *kept)
      if (row.stageId == stage.stageId) held = &row;
  }
  if (held && stageColumns(*held) == stageColumns(stage)) return platform::base::okStatus();
  {
    // The stage ranking's index holds the spend. SQLite rewrites an index whose column a statement sets,
    // whatever the value, so a save that leaves the spend as stored (every draw) does not set it.
    const bool spendKept = held && held->gastoAcumulado == stage.gastoAcumulado;
    static const storage::Sql kSql(
        "UPDATE user_stages SET fechaUltimoAcceso = ?, gananciaAcumulada = ?, gastoAcumulado = ?, "
        "numJugadasPremiadasParaMinijuego = ?, estadoReto = ?, retosConseguidos = ? WHERE userId = ? AND stageId = ?");
    static const storage::Sql kKeepingSpend(
        "UPDATE user_stages SET fechaUltimoAcceso = ?, gananciaAcumulada = ?, numJugadasPremiadasParaMinijuego = ?, "
        "estadoReto = ?, retosConseguidos = ? WHERE userId = ? AND stageId = ?");
    auto update = _database.prepare(spendKept ? kKeepingSpend : kSql);
    if (!update) {
      return update.error();
    }
    update->bind(1, stage.fechaUltimoAcceso).bind(2, stage.gananciaAcumulada);
    // Leaving the spend out moves the later parameters down by one: the stage id is parameter 8
    // with it and 7 without it.
    const int afterSpend = spendKept ? 3 : 4;
    if (!spendKept) update->bind(3, stage.gastoAcumulado);
    update->bind(afterSpend, stage.numJugadasPremiadasParaMinijuego)
        .bind(afterSpend + 1, stage.estadoReto)
        .bind(afterSpend + 2, stage.retosConseguidos)
        .bind(afterSpend + 3, stage.userId)
        .bind(afterSpend + 4, stage.stageId);
    if (auto done = update->run(); !done) {
      return done;
    }
    if (_database.changes() != 1) {
      return Error{storage::DATABASE_ERROR, "stage " + std::to_string(stage.stageId) + " is not unlocked"};
    }
  }
  if (auto& kept = known(stage.userId).stages) {
    for (UserStage& row : *kept)
      if (row.stageId == stage.stageId) stageColumns(row) = stageColumns(stage);  // only what it wrote
  }
  return platform::base::okStatus();
}

// One statement, atomic by itself.
Status AccountStore::unlockStage(std::int64_t userId, int stageId, UnlockReason reason) {
  {
    // The primary key on player and stage makes a repeated unlock do nothing: OR IGNORE keeps the
    // first reason, date and progress.
    static const storage::Sql kSql(
        "INSERT OR IGNORE INTO user_stages (userId, stageId, razonDesbloqueo, fechaDesbloqueo, fechaUltimoAcceso, "
        "gananciaAcumulada, gastoAcumulado, numJugadasPremiadasParaMinijuego, estadoReto, retosConseguidos) "
        "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0)");
    auto insert = _database.prepare(kSql);
    if (!insert) {
      return insert.error();
    }
    insert->bind(1, userId).bind(2, stageId).bind(3, static_cast<int>(reason)).bind(4, _clock.nowSeconds());
    if (auto done = insert->run(); !done) return done;
  }
  // A new stage is read again when next asked for; `changes()` still tells the caller whether one was added.
  if (_database.changes() > 0) known(userId).stages.reset();
  return platform::base::okStatus();
}

// The level is worked out from the experience points on each call. At level 5, with stages
// requiring 1, 3 and 7, the first two are tried; if one of them was unlocked already, the result
// is 1.
Result<int> AccountStore::unlockByLevel(const Account& account) {
  const int level = world::Levels::forPoints(account.puntosExperiencia).nivel;
  int unlocked = 0;
  const Status status = _database.transaction([&]() -> Status {
    for (const world::Stage& stage : world::StageCatalog::all()) {
      if (stage.requiredLevel > level) {
        continue;
      }
      if (auto done = unlockStage(account.id, stage.id, UNLOCK_LEVEL); !done) {
        return done;
      }
      // Relies on unlockStage running no other write after its insert: changes() is 1 for a new
      // stage and 0 for one already there.
      unlocked += _database.changes();
    }
    return platform::base::okStatus();
  });
  if (!status) {
    return status.error();
  }
  return unlocked;
}

}  // namespace server::accounts
