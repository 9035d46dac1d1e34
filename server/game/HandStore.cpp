/*
 * Stores hands as rows of one SQL table and mirrors some of them in an optional per-stage memory,
 * so that repeated lookups need no query. A write binds the hand's fields, runs the statement and
 * only then changes the memory. Lookups by player try the memory first, and latestId and findOpen
 * fill it from what they read. A memory entry tracks the latest and the open hand separately, each
 * with a flag that tells a hand known to be absent from one not read yet.
 */
#include "server/game/HandStore.hpp"

#include <string>

#include "server/game/CodeList.hpp"

namespace server::game {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;
using storage::Statement;

namespace {

// The state column holds the enum's number, so reordering HandRecord::State would change what
// stored rows mean. AUTOINCREMENT keeps ids growing, which lets the queries below find the newest
// hand by sorting on id.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS vp_hands (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  userId INTEGER NOT NULL REFERENCES users(id),
  stageId INTEGER NOT NULL,
  connectionId INTEGER NOT NULL,
  serverRun INTEGER NOT NULL,
  state INTEGER NOT NULL CHECK (state BETWEEN 0 AND 3),
  betId INTEGER NOT NULL,
  bet INTEGER NOT NULL CHECK (bet > 0),
  cards TEXT NOT NULL,
  deck TEXT NOT NULL,
  prizeId INTEGER NOT NULL,
  prize INTEGER NOT NULL CHECK (prize >= 0),
  offerClase INTEGER,
  offerTipo INTEGER,
  offerCondicion INTEGER,
  offerDat INTEGER,
  steps INTEGER NOT NULL,
  finalPrize INTEGER NOT NULL CHECK (finalPrize >= 0)
);
CREATE INDEX IF NOT EXISTS vp_hands_open ON vp_hands(userId, stageId, state);
)sql";

// A column's position here is its index in read and also in bindFields: id takes column 0 and
// parameters count from 1, so userId is 1 in both. Columns are named because createSchema may
// append serverRun at the end of an older table.
constexpr const char* kColumns =
    "id, userId, stageId, connectionId, serverRun, state, betId, bet, cards, deck, prizeId, prize, offerClase, "
    "offerTipo, offerCondicion, offerDat, steps, finalPrize";

Result<HandRecord> read(const Statement& row) {
  HandRecord hand;
  hand.id = row.columnInt(0);
  hand.userId = row.columnInt(1);
  hand.stageId = static_cast<int>(row.columnInt(2));
  hand.connectionId = row.columnInt(3);
  hand.serverRun = row.columnInt(4);
  hand.state = static_cast<HandRecord::State>(row.columnInt(5));
  hand.betId = static_cast<int>(row.columnInt(6));
  hand.bet = static_cast<int>(row.columnInt(7));
  auto cards = CodeList::parse(row.columnText(8));
  // The array has exactly five slots, so a longer list would be copied past its end and a shorter
  // one would leave zeros that look like cards.
  if (!cards || cards->size() != hand.cards.size()) {
    return Error{storage::DATABASE_ERROR, "hand " + std::to_string(hand.id) + " has unreadable cards"};
  }
  std::copy(cards->begin(), cards->end(), hand.cards.begin());
  hand.deck = row.columnText(9);
  hand.prizeId = static_cast<int>(row.columnInt(10));
  hand.prize = row.columnInt(11);
  // offerClase alone tells whether there is an offer. The offer's id and pi have no columns and
  // come from the hand, so prize must be read before this.
  if (!row.columnIsNull(12)) {
    hand.offer = MiniGameOffer{hand.id,
                               static_cast<int>(row.columnInt(12)),
                               static_cast<int>(row.columnInt(13)),
                               static_cast<int>(row.columnInt(14)),
                               static_cast<int>(row.columnInt(15)),
                               hand.prize};
  }
  hand.steps = static_cast<int>(row.columnInt(16));
  hand.finalPrize = row.columnInt(17);
  return hand;
}

// Takes the Result of a prepare, so callers can pass a failed one straight through. Finding no row
// is a success that holds none, not an error.
Result<std::optional<HandRecord>> first(Result<Statement> query) {
  if (!query) return query.error();
  auto row = query->step();
  if (!row) return row.error();
  if (!*row) return std::optional<HandRecord>();
  auto hand = read(*query);
  if (!hand) return hand.error();
  return std::optional<HandRecord>(std::move(*hand));
}

std::string cardsText(const HandRecord& hand) { return CodeList::join({hand.cards.begin(), hand.cards.end()}); }

/** Binds the columns after `id` from index 1 on, in the order of kColumns. */
void bindFields(Statement& statement, const HandRecord& hand) {
  statement.bind(1, hand.userId)
      .bind(2, hand.stageId)
      .bind(3, hand.connectionId)
      .bind(4, hand.serverRun)
      .bind(5, static_cast<int>(hand.state))
      .bind(6, hand.betId)
      .bind(7, hand.bet)
      .bind(8, cardsText(hand))
      .bindKept(9, hand.deck)
      .bind(10, hand.prizeId)
      .bind(11, hand.prize);
  if (hand.offer) {
    statement.bind(12, hand.offer->clase)
        .bind(13, hand.offer->tipo)
        .bind(14, hand.offer->condicion)
        .bind(15, hand.offer->dat);
  } else {
    // Nulls are bound explicitly so that an update also erases an offer the row held before.
    statement.bindNull(12).bindNull(13).bindNull(14).bindNull(15);
  }
  statement.bind(16, hand.steps).bind(17, hand.finalPrize);
}

}  // namespace

// A missing entry is created with both flags false. The pointer lasts only until a later call
// empties the map, so the lookups fetch it anew after their query.
HandMemory::Player* HandMemory::of(storage::Database& database, std::int64_t userId, int stageId) {
  if (stageId != _stageId) return nullptr;
  // A rollback may have removed rows mirrored here. The bound is tested before the lookup: at
  // 20,000 entries, even a call for a player already held empties the map and leaves that player a
  // blank entry.
  if (database.undoneChanges() != _sinceUndone || _players.size() >= kMaxPlayers) {
    _players.clear();
    _sinceUndone = database.undoneChanges();
  }
  return &_players[userId];
}

namespace {

bool isOpen(const HandRecord& hand) {
  return hand.state == HandRecord::State::Dealt || hand.state == HandRecord::State::Offered;
}

}  // namespace

void HandStore::remember(const HandRecord& hand) {
  HandMemory::Player* player = _memory ? _memory->of(_database, hand.userId, hand.stageId) : nullptr;
  if (!player) return;
  // With hand 41 as the latest, an update of 41 replaces the copy and an update of 40 leaves it
  // alone. A side not yet known stays unknown, for a later lookup to read.
  if (player->latestKnown && (!player->latest || player->latest->id <= hand.id)) player->latest = hand;
  // When open hand 7 goes from Offered to Settled, open is reset but openKnown stays true, so
  // findOpen then answers none without a query.
  if (player->openKnown && player->open && player->open->id == hand.id) {
    // A player has one open hand on a stage at most: a deal closes the one left open before it stores its own.
    if (isOpen(hand))
      player->open = hand;
    else
      player->open.reset();
  } else if (player->openKnown && !player->open && isOpen(hand)) {
    player->open = hand;
  }
}

Status HandStore::createSchema(storage::Database& database) {
  // An existing table is left as it is by this statement, so an older one can still lack a column
  // afterwards.
  if (auto created = database.exec(kSchema); !created) return created;
  // Tables made before hands knew their server run get the column, every old hand counted as foreign.
  if (database.prepare("SELECT serverRun FROM vp_hands LIMIT 0")) return platform::base::okStatus();
  return database.exec("ALTER TABLE vp_hands ADD COLUMN serverRun INTEGER NOT NULL DEFAULT 0");
}

Result<std::int64_t> HandStore::insert(const HandRecord& hand) {
  static const storage::Sql kSql(
      "INSERT INTO vp_hands (userId, stageId, connectionId, serverRun, state, betId, bet, cards, deck, prizeId, "
      "prize, offerClase, offerTipo, offerCondicion, offerDat, steps, finalPrize) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto insert = _database.prepare(kSql);
  if (!insert) return insert.error();
  bindFields(*insert, hand);
  if (auto done = insert->run(); !done) return done.error();
  const std::int64_t id = _database.lastInsertId();
  HandRecord stored = hand;
  stored.id = id;
  if (HandMemory::Player* player = _memory ? _memory->of(_database, hand.userId, hand.stageId) : nullptr) {
    // The newest hand is the latest, and when it is open, the open one (the newest open hand is the one found).
    player->latestKnown = true;
    player->latest = stored;
    // A hand stored already closed says nothing about an earlier open one, so that side keeps what
    // it had.
    if (isOpen(stored)) {
      player->openKnown = true;
      player->open = stored;
    }
  }
  return id;
}

Status HandStore::update(const HandRecord& hand) {
  static const storage::Sql kSql(
      "UPDATE vp_hands SET userId = ?, stageId = ?, connectionId = ?, serverRun = ?, state = ?, betId = ?, bet = ?, "
      "cards = ?, deck = ?, prizeId = ?, prize = ?, offerClase = ?, offerTipo = ?, offerCondicion = ?, offerDat = ?, "
      "steps = ?, finalPrize = ? WHERE id = ?");
  auto update = _database.prepare(kSql);
  if (!update) return update.error();
  bindFields(*update, hand);
  update->bind(18, hand.id);
  if (auto done = update->run(); !done) return done;
  // An UPDATE that matches no row still succeeds in SQL, so an unknown id shows only in this
  // count. It is checked before the memory takes the hand.
  if (_database.changes() != 1) return Error{storage::DATABASE_ERROR, "no hand " + std::to_string(hand.id)};
  remember(hand);
  return platform::base::okStatus();
}

Result<std::optional<HandRecord>> HandStore::find(std::int64_t id) {
  static const storage::Sql kSql(std::string("SELECT ") + kColumns + " FROM vp_hands WHERE id = ?");
  auto query = _database.prepare(kSql);
  if (query) query->bind(1, id);
  return first(std::move(query));
}

// userId and stageId only choose the memory entry; the fallback searches by id alone.
Result<std::optional<HandRecord>> HandStore::findOf(std::int64_t userId, int stageId, std::int64_t id) {
  if (HandMemory::Player* player = _memory ? _memory->of(_database, userId, stageId) : nullptr) {
    if (player->latestKnown && player->latest && player->latest->id == id) return player->latest;
    if (player->openKnown && player->open && player->open->id == id) return player->open;
  }
  return find(id);
}

Result<std::optional<std::int64_t>> HandStore::latestId(std::int64_t userId, int stageId) {
  HandMemory::Player* player = _memory ? _memory->of(_database, userId, stageId) : nullptr;
  if (!player || !player->latestKnown) {
    static const storage::Sql kSql(std::string("SELECT ") + kColumns +
                                   " FROM vp_hands WHERE userId = ? AND stageId = ? ORDER BY id DESC LIMIT 1");
    auto query = _database.prepare(kSql);
    if (query) query->bind(1, userId).bind(2, stageId);
    // The whole row is read although only its id is returned, because the memory keeps the record
    // for findOf.
    auto latest = first(std::move(query));
    if (!latest) return latest.error();
    if (!player) return *latest ? std::optional<std::int64_t>((*latest)->id) : std::nullopt;
    player = _memory->of(_database, userId, stageId);
    // Set even when no row was found, so a player without hands is not queried again while the
    // entry lasts.
    player->latestKnown = true;
    player->latest = std::move(*latest);
  }
  return player->latest ? std::optional<std::int64_t>(player->latest->id) : std::nullopt;
}

Result<std::optional<HandRecord>> HandStore::findOpen(std::int64_t userId, int stageId) {
  if (HandMemory::Player* player = _memory ? _memory->of(_database, userId, stageId) : nullptr;
      player && player->openKnown) {
    return player->open;
  }
  static const storage::Sql kSql(std::string("SELECT ") + kColumns +
                                 " FROM vp_hands WHERE userId = ? AND stageId = ? AND state IN (?, ?) ORDER BY id "
                                 "DESC LIMIT 1");
  auto query = _database.prepare(kSql);
  if (query) {
    query->bind(1, userId)
        .bind(2, stageId)
        .bind(3, static_cast<int>(HandRecord::State::Dealt))
        .bind(4, static_cast<int>(HandRecord::State::Offered));
  }
  auto open = first(std::move(query));
  // A failed read leaves openKnown false, so the next call asks the database again.
  if (open) {
    if (HandMemory::Player* player = _memory ? _memory->of(_database, userId, stageId) : nullptr) {
      player->openKnown = true;
      player->open = *open;
    }
  }
  return open;
}

}  // namespace server::game
