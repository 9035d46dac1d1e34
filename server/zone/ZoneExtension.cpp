/*
 * Signs players in and lets them enter rooms; its constructor also ties request names to their
 * handlers. A login passes the zone check, the name parser and, for a social id, the token check
 * before a transaction finds or creates the account, updates it and builds the answer. Room
 * requests check their parameters and the room's capacity first, then store the progress, answer
 * and move the session. Handlers report failure by returning an error Status, whereas login turns
 * each failure into an answer of its own.
 */
#include "server/zone/ZoneExtension.hpp"

#include <algorithm>
#include <array>

#include "server/accounts/Language.hpp"
#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/game/SecureRandomSource.hpp"
#include "server/world/Levels.hpp"
#include "server/world/RoomList.hpp"
#include "server/zone/ZoneRecords.hpp"

namespace server::zone {

using accounts::Account;
using accounts::AccountKind;
using accounts::UserRecord;
using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

constexpr const char* kLoginCommand = "loginReturn";

// An account id of 0 in the outcome means that nobody was signed in. This form carries the reason
// alone, without a user record.
ZoneExtension::LoginOutcome refuseWithErr(const std::string& why) {
  ext::Answer answer(kLoginCommand);
  answer.text("err", why);
  return {std::move(answer), 0};
}

// Unlike refuseWithErr, this also sends a user record that marks the refusal, with the code and
// reason repeated beside it.
ZoneExtension::LoginOutcome refuseUser(int code, const std::string& why) {
  ext::Answer answer(kLoginCommand);
  answer.json("user", UserRecord::refused(code, why)).number("_err", code).text("_errDescription", why);
  return {std::move(answer), 0};
}

}  // namespace

// The cipher is kept by reference, so it must outlive the extension. The random source is shared
// and can be replaced through setRandom.
ZoneExtension::ZoneExtension(const platform::cipher::Aes128Ecb& cipher)
    : Extension(std::string(NAME)), _cipher(cipher), _random(std::make_shared<game::SecureRandomSource>()) {
  on("joinRoom", &ZoneExtension::joinRoom);
  on("getUnlockedStagesByUser", &ZoneExtension::getUnlockedStagesByUser);
  on("updateFBData", &ZoneExtension::updateFBData);
  on("updateFBReferer", &ZoneExtension::updateFBReferer);
  on("getFBFriends", &ZoneExtension::getFBFriends);
  on("getTimeBonus", &ZoneExtension::getTimeBonus);
  on("getInAppPurchasePacks", &ZoneExtension::getInAppPurchasePacks);
  on("reportError", &ZoneExtension::reportError);
  on("getDailyBonus", &ZoneExtension::getDailyBonus);
  on("collectDailyBonus", &ZoneExtension::collectDailyBonus);
  on("purchasePack", &ZoneExtension::purchasePack);
  on("getTransactionId", &ZoneExtension::getTransactionId);
  on("purchaseCompleted", &ZoneExtension::purchaseCompleted);
  on("purchaseError", &ZoneExtension::purchaseError);
  on("playBonusGame", &ZoneExtension::playBonusGame);
  on("getGlobalRanking", &ZoneExtension::getGlobalRanking);
  on("getRanking", &ZoneExtension::getRanking);
}

// Runs inside login's transaction, so an account created here is stored together with the changes
// login makes to it. Every kind except Guest must arrive with a loginKey, because it is
// dereferenced without a test.
Result<Account> ZoneExtension::findOrCreate(const LoginName& name, const ext::Session& session,
                                            accounts::AccountStore& accounts) {
  if (name.kind == AccountKind::Guest) {
    if (!name.guestId) {
      // The gate is asked only when a new guest account would be created; a guest returning with
      // an id never reaches it.
      if (_guestGate) {
        if (auto allowed = _guestGate(session); !allowed) return allowed.error();
      }
      return accounts.create(AccountKind::Guest, std::nullopt);
    }
    auto found = accounts.find(*name.guestId);
    if (!found) {
      return found.error();
    }
    // A guest name finds guest accounts only, never a session or stand-alone account by its id. A guest
    // who linked the social network stays that device's guest: after a social logout it signs in again.
    if (!*found || ((*found)->kind != AccountKind::Guest && (*found)->kind != AccountKind::Facebook)) {
      return Error{ext::USER_NOT_FOUND, "no guest " + std::to_string(*name.guestId)};
    }
    return **found;
  }
  auto found = accounts.findByLogin(name.kind, *name.loginKey);
  if (!found) {
    return found.error();
  }
  if (*found) {
    return **found;
  }
  // A social id is trusted only once a checked access token linked it to an account.
  if (name.kind == AccountKind::Facebook) {
    return Error{ext::LOGIN_ERROR, "no account is linked to this social id; sign in as a guest and link it first"};
  }
  // Session and stand-alone names get here on their first login; later logins find the account by
  // the same key.
  return accounts.create(name.kind, name.loginKey);
}

ZoneExtension::LoginOutcome ZoneExtension::loginNotStored() {
  return refuseUser(ext::DATABASE_ERROR, "the server could not sign you in");
}

ZoneExtension::LoginOutcome ZoneExtension::login(std::string_view zone, std::string_view nick,
                                                 std::string_view password, const ext::Session& session,
                                                 accounts::AccountStore& accounts, const core::WallClock& clock,
                                                 core::Logger& log) {
  const std::string connection = "connection " + std::to_string(session.connectionId);
  if (zone != NAME) {
    log.warn(connection + ": login to an unknown zone refused");
    return refuseWithErr("unknown zone");
  }
  auto name = LoginName::parse(nick, _cipher);
  if (!name) {
    log.warn(connection + ": login refused: " + name.error().message);
    return refuseWithErr(name.error().message);
  }
  if (name->kind == AccountKind::Facebook) {
    // A social id alone is no proof: the login must carry a token the social network issued for it.
    auto token = _cipher.decryptFromHex(password);
    // The order of these tests matters: the token is read only after it was deciphered, and the
    // check is called only when one is set, since calling an empty std::function throws. It runs
    // before the transaction is opened.
    if (!token || token->empty() || !_socialTokenCheck || !_socialTokenCheck(*name->loginKey, *token)) {
      log.warn(connection + ": login refused: " + name->logName + " without a valid access token");
      return refuseUser(ext::LOGIN_ERROR, "the social login carries no valid access token");
    }
  }
  // The transaction hands back only a Status, so the answer leaves the lambda through this
  // variable.
  std::optional<LoginOutcome> outcome;
  const Status status = accounts.database().transaction([&]() -> Status {
    auto account = findOrCreate(*name, session, accounts);
    if (!account) {
      return account.error();
    }
    account->ultimoAcceso = clock.nowSeconds();
    // The client keeps the tutorial's completion; the user state's flag follows what its name says.
    if (name->wantsTutorial) account->tutorial = *name->wantsTutorial;
    if (auto saved = accounts.save(*account); !saved) return saved;
    // Must come before the stages are read below; otherwise stages unlocked by this login would be
    // absent from the answer.
    if (auto unlocked = accounts.unlockByLevel(*account); !unlocked) return unlocked.error();
    auto stages = accounts.stages(account->id);
    if (!stages) return stages.error();

    ext::Answer answer(kLoginCommand);
    answer
        .json("user",
              UserRecord::user(*account, *stages, static_cast<std::int64_t>(session.connectionId), clock.nowSeconds()))
        .text("serverDateTime", std::to_string(clock.nowMs()))
        .json("unlockedStages", UserRecord::unlockedStages(*stages))
        .json("bonusGame", ZoneRecords::bonusGame(world::Levels::forPoints(account->puntosExperiencia).nivel))
        .json("activeRankingPromo", ZoneRecords::activeRankingPromo(clock.nowMs()))
        .json("costesPorTrayecto", ZoneRecords::travelCosts());
    // Set as the last step before success, so a good status implies a filled outcome. The
    // dereferences after the transaction depend on that.
    outcome = LoginOutcome{std::move(answer), account->id};
    return platform::base::okStatus();
  });
  if (status) {
    log.info(connection + ": signed in " + name->logName + " as user " + std::to_string(outcome->accountId));
    return std::move(*outcome);
  }
  // These two codes carry reasons meant for the player, such as an unknown guest id or a refusal
  // by the guest gate. Any other error is logged in full and answered with loginNotStored's
  // general text.
  if (status.error().code == ext::USER_NOT_FOUND || status.error().code == ext::LOGIN_ERROR) {
    log.warn(connection + ": login refused: " + status.error().message);
    return refuseUser(status.error().code, status.error().message);
  }
  log.error(connection + ": login failed: " + status.error().message);
  return loginNotStored();
}

// Takes the room id, then optionally a language, then optionally "0". Parameters, room and
// capacity are checked before the account is loaded, so those refusals change nothing.
Status ZoneExtension::joinRoom(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  const ext::Session& session = ctx.session();
  if (request.params.empty() || request.params.size() > 3) {
    return Error{ext::GENERAL_ERROR, "joinRoom takes one to three parameters"};
  }
  // The bounds are those of a 32-bit int, so the cast below loses nothing.
  auto roomId = request.integer(0, -2147483647 - 1, 2147483647);
  if (!roomId) {
    return roomId.error();
  }
  const world::Room* room = world::RoomList::byId(static_cast<int>(*roomId));
  if (!room) {
    return Error{ext::ROOM_DOESNT_EXIST, "no room " + std::to_string(*roomId)};
  }
  if (request.params.size() >= 2 && !accounts::Language::known(request.params[1])) {
    return Error{ext::GENERAL_ERROR, "unknown language"};
  }
  if (request.params.size() == 3 && request.params[2] != "0") {
    return Error{ext::GENERAL_ERROR, "the third parameter of joinRoom can only be 0"};
  }
  // A session already in this room skips the capacity test, so it can join again even when the
  // room is full.
  if (session.roomId != room->id && !ctx.hasRoomFor(*room)) {
    ctx.log().warn("connection " + std::to_string(session.connectionId) + ": room " + std::string(room->name) +
                   " is full");
    return Error{ext::GENERAL_ERROR, "the room is full"};
  }
  auto account = ctx.account();
  if (!account) {
    return account.error();
  }
  if (request.params.size() >= 2) {
    accounts::Language::take(*account, request.params[1]);
  }
  if (request.params.size() == 3) {
    account->tutorial = false;  // the client has seen the machine's tutorial
  }
  // Filled only for a room with a stage. The lobby has none and answers with an empty userStage
  // element.
  accounts::UserStage progress;
  if (room->stage) {
    auto stage = ctx.accounts().stage(account->id, room->stage->id);
    if (!stage) {
      return stage.error();
    }
    // The lookup worked but the player has no row for this stage, which is how a locked stage
    // shows.
    if (!*stage) {
      return Error{ext::GENERAL_ERROR, "stage " + std::to_string(room->stage->id) + " is locked"};
    }
    progress = **stage;
    progress.fechaUltimoAcceso = ctx.clock().nowSeconds();
    if (auto saved = ctx.accounts().saveStage(progress); !saved) return saved;
    account->currentStage = room->stage->id;
  }
  // One save stores the language, the tutorial flag and the current stage set above.
  if (auto saved = ctx.accounts().save(*account); !saved) return saved;
  // Read after saveStage, so the list includes the access time just written.
  auto stages = ctx.accounts().stages(account->id);
  if (!stages) {
    return stages.error();
  }
  ext::Answer answer("joinRoom");
  answer
      .json("user", UserRecord::user(*account, *stages, static_cast<std::int64_t>(ctx.session().connectionId),
                                     ctx.clock().nowSeconds()))
      .text("_resultXML", room->stage ? ZoneRecords::userStageXml(progress) : std::string("<userStage/>"));
  ctx.answer(std::move(answer));
  // The move comes last: an error return further up leaves the session in the room it was in.
  ctx.moveTo(*room);
  return platform::base::okStatus();
}

}  // namespace server::zone
