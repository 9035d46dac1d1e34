/*
 * Serves a stage's four room commands: it checks parameters, lets the HandEngine play and turns
 * the outcome into an answer. Each of the three hand commands first looks for a repeat of a
 * request already served, and only then calls the engine. A new answer is saved with its hand
 * before it is given, which is what lets a later repeat be answered from storage. The pay-table
 * texts are written at construction, while the ranking is read from the database for each
 * getStageInfo.
 */
#include "server/game/StageExtension.hpp"

#include <cassert>
#include <limits>

#include "server/accounts/Language.hpp"
#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/game/CodeList.hpp"
#include "server/game/HandAnswers.hpp"
#include "server/game/HandDocument.hpp"
#include "server/game/HandStore.hpp"
#include "server/game/PayTableDocument.hpp"
#include "server/game/StagePayTables.hpp"
#include "server/game/StageRanking.hpp"

namespace server::game {

using platform::base::Error;
using platform::base::Status;

namespace {

// A code's position here is also its index in _payTables, so both hold five entries; the first is
// the one an unknown code falls back to.
constexpr std::array<std::string_view, 5> kLanguages{"es", "en", "pt", "fr", "de"};

const PayTable& tableOf(const world::Stage& stage) {
  const PayTable* table = StagePayTables::find(stage.id);
  assert(table && "every stage of the catalogue has a pay table");
  return *table;
}

Status expectParams(const ext::Request& request, std::size_t count) {
  if (request.params.size() == count) return platform::base::okStatus();
  return Error{ext::GENERAL_ERROR, request.command + " takes " + std::to_string(count) + " parameter(s)"};
}

}  // namespace

// The engine is given *_random because the parameter has been moved from by then; that works
// because _random is declared before _engine and so is initialised first. Holding the shared
// pointer keeps the source alive as long as the extension.
StageExtension::StageExtension(const world::Stage& stage, std::shared_ptr<RandomSource> random)
    : Extension(std::string(stage.extensionName)),
      _stage(stage),
      _random(std::move(random)),
      _engine(stage, tableOf(stage), *_random) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i)
    _payTables[i] = PayTableDocument::write(_engine.table(), kLanguages[i]);
  on("getStageInfo", &StageExtension::getStageInfo);
  // A hand's steps check everything before they write (the engine keeps what a later check may refuse
  // in a savepoint of its own), so they need no savepoint of the request's.
  on("getFirstHand", &StageExtension::getFirstHand, Writes::AfterChecks);
  on("getSecondHand", &StageExtension::getSecondHand, Writes::AfterChecks);
  on("setMiniJuegoResult", &StageExtension::setMiniJuegoResult, Writes::AfterChecks);
}

Status StageExtension::prepareStorage(storage::Database& database) {
  if (auto hands = HandStore::createSchema(database); !hands) return hands;
  if (auto answers = HandAnswers::createSchema(database); !answers) return answers;
  return StageRanking::createSchema(database);
}

// The language of the stage information is the player's: the account keeps it, and a guest's name follows it.
Status StageExtension::rememberLanguage(ext::Context& ctx, std::string_view code) {
  // An unknown code, or a session not signed in, is no error: the request goes on and nothing is
  // stored.
  if (!accounts::Language::known(code) || !ctx.session().signedIn()) return platform::base::okStatus();
  auto account = ctx.account();
  if (!account) return account.error();
  if (!accounts::Language::take(*account, code)) return platform::base::okStatus();
  return ctx.accounts().save(*account);
}

Status StageExtension::getStageInfo(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 1); !ok) return ok;
  if (auto kept = rememberLanguage(ctx, request.params[0]); !kept) return kept;
  // An unknown language gets the Spanish texts.
  std::size_t lang = 0;
  for (std::size_t i = 0; i < kLanguages.size(); ++i)
    if (kLanguages[i] == request.params[0]) lang = i;
  auto ranking = StageRanking::entries(ctx.database(), _stage.id, ctx.session().accountId);
  if (!ranking) return ranking.error();
  ctx.answer(
      std::move(ext::Answer("getStageInfo").text("_resultXML", _payTables[lang]).json("_rankingByStage", *ranking)));
  return platform::base::okStatus();
}

Status StageExtension::getFirstHand(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 1); !ok) return ok;
  // The bounds are those of int, so the casts below lose nothing; whether the position is a valid
  // bet is not decided here.
  auto position = request.integer(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!position) return position.error();
  // Has to come before deal: a repeated request must get the hand already open, not a second one.
  auto repeated = answerAgain(ctx, static_cast<int>(*position));
  if (!repeated) return repeated.error();
  if (*repeated) return platform::base::okStatus();
  auto out = _engine.deal(ctx, static_cast<int>(*position));
  if (!out) return out.error();
  return answerAndKeep(ctx, out->hand.id, handAnswer(request.command, ctx, *out));
}

Status StageExtension::getSecondHand(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 2); !ok) return ok;
  auto handId = request.integer(0, 0, std::numeric_limits<std::int64_t>::max());
  if (!handId) return handId.error();
  // Codes are parsed before the lookup for a repeat, so a malformed list is refused even for a
  // hand already drawn.
  auto discards = CodeList::parse(request.params[1]);
  if (!discards) return Error{ext::GENERAL_ERROR, "parameter 2 of getSecondHand is not a list of cards"};
  // The repeat is recognised by hand id alone: the discards sent the second time are not compared
  // with the first ones, and the first draw's answer stands.
  auto repeated = drawnAgain(ctx, *handId);
  if (!repeated) return repeated.error();
  if (*repeated) return platform::base::okStatus();
  auto out = _engine.draw(ctx, *handId, *discards);
  if (!out) return out.error();
  ext::Answer answer = handAnswer(request.command, ctx, *out);
  // The offer is read only in the Offered state; a draw without one reports the meter instead.
  const bool offered = out->hand.state == HandRecord::State::Offered;
  if (offered) {
    answer.json("_minijuego", {{"porcentajeObjetivo", 100}, {"miniJuegoData", out->hand.offer->data()}});
  } else {
    // The meter alone, as the object {"porcentajeObjetivo":n} is written: most draws answer it.
    answer.text("_minijuego", "{\"porcentajeObjetivo\":" +
                                  std::to_string(MiniGameOffer::meterPercent(out->progress.numJugadasPremiadasParaMinijuego)) +
                                  "}");
  }
  return answerAndKeep(ctx, out->hand.id, std::move(answer));
}

// A first hand whose answer was lost is asked for again with the same bet: the open hand is the answer.
platform::base::Result<bool> StageExtension::answerAgain(ext::Context& ctx, int position) {
  auto open = _engine.hands(ctx).findOpen(ctx.session().accountId, _stage.id);
  if (!open) return open.error();
  // All three conditions must hold. A hand open at bet position 2 is no repeat for a request at
  // position 3, which goes on to deal.
  if (!*open || (*open)->state != HandRecord::State::Dealt || (*open)->betId != position) return false;
  return answerStored(ctx, (*open)->id, "getFirstHand");
}

// A draw whose answer was lost is asked for again: the player's latest hand, drawn, answers as it was drawn.
platform::base::Result<bool> StageExtension::drawnAgain(ext::Context& ctx, std::int64_t handId) {
  auto hand = latestOwnHand(ctx, handId);
  if (!hand) return hand.error();
  // A drawn hand may be in either state, depending on whether the draw came with an offer. Once
  // settled it no longer matches, and the request goes to the engine.
  if (!*hand || ((*hand)->state != HandRecord::State::Drawn && (*hand)->state != HandRecord::State::Offered))
    return false;
  return answerStored(ctx, handId, "getSecondHand");
}

// A settlement whose answer was lost is asked for again with the same count: the player's latest hand,
// settled, answers as it was settled, and nothing is paid again.
platform::base::Result<bool> StageExtension::settledAgain(ext::Context& ctx, std::int64_t handId, int steps) {
  auto hand = latestOwnHand(ctx, handId);
  if (!hand) return hand.error();
  // A different count is not a repeat: after settling with 3 steps, a request with 4 goes on to
  // settle.
  if (!*hand || (*hand)->state != HandRecord::State::Settled || (*hand)->steps != steps) return false;
  return answerStored(ctx, handId, "setMiniJuegoResult");
}

platform::base::Result<std::optional<HandRecord>> StageExtension::latestOwnHand(ext::Context& ctx,
                                                                                std::int64_t handId) {
  const std::int64_t player = ctx.session().accountId;
  auto hand = _engine.hands(ctx).findOf(player, _stage.id, handId);
  if (!hand) return hand.error();
  if (!*hand || (*hand)->userId != player || (*hand)->stageId != _stage.id) return std::optional<HandRecord>();
  auto latest = _engine.hands(ctx).latestId(player, _stage.id);
  if (!latest) return latest.error();
  // Only the newest hand can be repeated. If the player has since been dealt hand 12, a repeat for
  // hand 11 gives an empty result and is handled as a new request.
  if (*latest != handId) return std::optional<HandRecord>();
  return std::move(*hand);
}

platform::base::Result<bool> StageExtension::answerStored(ext::Context& ctx, std::int64_t handId,
                                                          const std::string& command) {
  auto stored = HandAnswers(ctx.database()).find(handId, command);
  if (!stored) return stored.error();
  // Without a kept answer the caller goes on as for a first request.
  if (!*stored) return false;
  ctx.log().info("user " + std::to_string(ctx.session().accountId) + ": hand " + std::to_string(handId) +
                 " asked for again; " + command + " answered as before");
  ctx.answer(std::move(**stored));
  return true;
}

Status StageExtension::answerAndKeep(ext::Context& ctx, std::int64_t handId, ext::Answer answer) {
  // Saved first, since the next line moves the answer away; a failed save ends the request with
  // its error and no answer set.
  if (auto kept = HandAnswers(ctx.database()).save(handId, answer); !kept) return kept;
  ctx.answer(std::move(answer));
  return platform::base::okStatus();
}

Status StageExtension::setMiniJuegoResult(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (auto ok = expectParams(request, 2); !ok) return ok;
  auto handId = request.integer(0, 0, std::numeric_limits<std::int64_t>::max());
  if (!handId) return handId.error();
  auto steps = request.integer(1, 0, std::numeric_limits<int>::max());
  if (!steps) return steps.error();
  auto repeated = settledAgain(ctx, *handId, static_cast<int>(*steps));
  if (!repeated) return repeated.error();
  if (*repeated) return platform::base::okStatus();
  auto out = _engine.settle(ctx, *handId, static_cast<int>(*steps));
  if (!out) return out.error();
  ext::Answer answer = handAnswer(request.command, ctx, *out);
  // The settled offer is shown with the hand's final prize, whereas the draw's answer calls data
  // without one.
  answer.json("_minijuego",
              {{"porcentajeObjetivo", MiniGameOffer::meterPercent(out->progress.numJugadasPremiadasParaMinijuego)},
               {"miniJuegoData", out->hand.offer->data(out->hand.finalPrize)}});
  return answerAndKeep(ctx, out->hand.id, std::move(answer));
}

// Builds the fields the three hand commands share; getSecondHand and setMiniJuegoResult add their
// _minijuego afterwards.
ext::Answer StageExtension::handAnswer(const std::string& command, const ext::Context& ctx,
                                       const HandEngine::Outcome& out) const {
  HandDocument::Content doc{out.hand.betId, out.hand.bet, out.account.fichas, out.hand.cards, std::nullopt};
  // Only the draw fills in the win; a first hand and a settlement leave it empty.
  if (command == "getSecondHand") doc.win = out.win;
  std::string reto;
  if (out.newUnlockedStage) {
    nlohmann::json withUnlocked = _engine.challenge().object(out.progress);
    // dump turns the stage into text, so it travels as a JSON string inside the object and the
    // reader has to parse it a second time.
    withUnlocked["_newUnlockedStage"] = out.newUnlockedStage->dump();
    reto = withUnlocked.dump();
  } else {
    reto = _engine.challenge().text(out.progress);
  }
  ext::Answer answer(command);
  answer.number("_idPartida", out.hand.id)
      .text("_resultXML", HandDocument::write(doc))
      .text("_user", accounts::UserRecord::stateText(out.account, out.stages, ctx.clock().nowSeconds()))
      .text("_reto", std::move(reto));
  return answer;
}

}  // namespace server::game
