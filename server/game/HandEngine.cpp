/*
 * Carries a hand through its states: dealt, then drawn and paid, or offered and later settled.
 * Each public step loads the account and stage progress with `begin`, changes them and the hand in
 * an `Outcome`, stores the hand and ends in `finish`, which saves the balance and progress.
 * Payment and challenge progress are worked out in memory, while stage unlocks are written at
 * once, so a step that fails half way relies on the surrounding transaction to undo them. A hand's
 * state is checked before it is paid, which is what keeps it from being paid twice.
 */
#include "server/game/HandEngine.hpp"

#include <algorithm>
#include <string>

#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/game/Deck.hpp"
#include "server/game/HandStore.hpp"
#include "server/world/Levels.hpp"
#include "server/world/StageCatalog.hpp"

namespace server::game {

using accounts::Account;
using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

std::string handName(std::int64_t id) { return "hand " + std::to_string(id); }

/** Credits never go past what the client's records can show. */
void pay(Account& account, std::int64_t credits) {
  // The sum is made in 64 bits before it is cut, so it cannot wrap first. The cut is silent; the
  // check in `deal` is what keeps a prize from reaching it.
  account.fichas = std::min(Account::MAX_CREDITS, account.fichas + credits);
}

}  // namespace

// The stage, pay table and random source are kept by reference and must outlive the engine.
HandEngine::HandEngine(const world::Stage& stage, const PayTable& table, RandomSource& random)
    : _stage(stage),
      _table(table),
      _prizes(table),
      _random(random),
      _challenge(stage.tipoReto, stage.retoConfig),
      _handMemory(stage.id) {}

std::int64_t HandEngine::serverRun(const ext::Context& ctx) {
  // Fixed at the first call and kept for the engine's life, so later calls compare against the
  // same value.
  if (!_serverRun) _serverRun = ctx.clock().nowMs();
  return *_serverRun;
}

// The common start of `deal`, `draw` and `settle`: copies the account and the player's progress on
// this stage into a new `Outcome`. A player without a progress row here has not unlocked the stage
// and gets no further.
Result<HandEngine::Outcome> HandEngine::begin(ext::Context& ctx) {
  Outcome out;
  auto account = ctx.account();
  if (!account) return account.error();
  out.account = std::move(*account);
  auto progress = ctx.accounts().stage(out.account.id, _stage.id);
  if (!progress) return progress.error();
  if (!*progress) return Error{ext::GENERAL_ERROR, "stage " + std::to_string(_stage.id) + " is locked"};
  out.progress = **progress;
  return out;
}

// The bet is checked against the ladder first, then a hand left open is dealt with, then the
// credits and the shuffle. The bet is taken only after all of these have passed.
Result<HandEngine::Outcome> HandEngine::deal(ext::Context& ctx, int position) {
  auto began = begin(ctx);
  if (!began) return began;
  Outcome out = std::move(*began);
  const auto bet = _table.betAt(position);
  if (!bet) return Error{ext::POKER_ENGINE_ERROR, "bet position " + std::to_string(position) + " is not in the ladder"};

  HandStore hands = this->hands(ctx);
  auto open = hands.findOpen(out.account.id, _stage.id);
  if (!open) return open.error();
  std::optional<Deck> deck;
  // What may still refuse the deal once the hand left open is closed: the credits, then the cards.
  const auto betAndShuffle = [&]() -> Status {
    // `out` is captured by reference, so after a takeover this sees the balance with the old
    // hand's prize already in it: with 5 credits, a prize of 20 and a bet of 10, the deal goes
    // through.
    if (out.account.fichas < *bet) {
      return Error{ext::SALDO_INSUFICIENTE, "a bet of " + std::to_string(*bet) + " needs more credits"};
    }
    // The balance is the protocol's 32-bit number: a hand whose best outcome (its top prize doubled in every
    // step of the mini-game) could not be paid in full is not dealt, so no prize is ever cut.
    const std::int64_t bestOutcome = std::int64_t{_table.topPrize(position)} << MiniGameOffer::MAX_STEPS;
    // The bet is taken off first because it leaves the balance before a prize can come in. The
    // shift doubles the top prize once per step, in 64 bits so that it cannot overflow an int.
    if (out.account.fichas - *bet + bestOutcome > Account::MAX_CREDITS) {
      return Error{ext::GENERAL_ERROR, "a bet of " + std::to_string(*bet) + " could win more than the " +
                                           std::to_string(Account::MAX_CREDITS) + " credits a balance can hold"};
    }
    // The shuffle comes last, so a bet that is refused uses no random numbers.
    auto shuffled = Deck::shuffled(_random);
    if (!shuffled) return Error{ext::POKER_ENGINE_ERROR, "the cards could not be shuffled"};
    deck = std::move(*shuffled);
    return platform::base::okStatus();
  };
  if (*open) {
    // Both parts are needed: connection 1 of this run is not the connection 1 that dealt a hand
    // before a restart.
    const bool sameConnection = (*open)->serverRun == serverRun(ctx) &&
                                (*open)->connectionId == static_cast<std::int64_t>(ctx.session().connectionId);
    // Only a hand still dealt blocks its own connection. A prize on offer does not: it is settled
    // below, even on the same connection.
    if ((*open)->state == HandRecord::State::Dealt && sameConnection)
      return Error{ext::FIRST_HAND_NOT_TERMINATED, handName((*open)->id) + " is not finished"};
    // Closing it writes before the checks can refuse the deal: both share a savepoint, so that a refused
    // deal leaves that hand as it was and the request nothing to undo.
    const Status ready = ctx.database().transaction([&]() -> Status {
      // The takeover must come first, since the balance that `betAndShuffle` judges includes what
      // it pays.
      if (auto taken = takeOver(ctx, out, std::move(**open)); !taken) return taken;
      return betAndShuffle();
    });
    if (!ready) return ready.error();
  } else if (auto ready = betAndShuffle(); !ready) {
    return ready.error();
  }
  // Read after a takeover and before the bet adds experience, so that the comparison further down
  // shows just what this bet changed.
  const int levelBefore = world::Levels::forPoints(out.account.puntosExperiencia).nivel;
  out.account.fichas -= *bet;
  out.account.puntosExperiencia += *bet;
  out.progress.gastoAcumulado += *bet;

  HandRecord hand;
  hand.userId = out.account.id;
  hand.stageId = _stage.id;
  hand.connectionId = static_cast<std::int64_t>(ctx.session().connectionId);
  hand.serverRun = serverRun(ctx);
  hand.betId = position;
  hand.bet = *bet;
  // The first five cards leave the deck here, and the text stored next holds the other 47, from
  // which the draw takes its replacements.
  for (int& card : hand.cards) card = deck->draw();
  hand.deck = deck->text();
  auto id = hands.insert(hand);
  if (!id) return id.error();
  // The id comes from the insert, and the client names the hand by it in the later steps.
  hand.id = *id;
  out.hand = std::move(hand);

  // Stages are looked up only when the level rose, which spares most deals the extra queries.
  if (world::Levels::forPoints(out.account.puntosExperiencia).nivel > levelBefore) {
    // The list from before the unlock is needed to tell new stages from old ones. The loop goes on
    // after a match, so with two new stages the later in the list is announced; it also replaces a
    // stage announced by a takeover.
    auto before = ctx.accounts().stages(out.account.id);
    if (!before) return before.error();
    auto unlocked = ctx.accounts().unlockByLevel(out.account);
    if (!unlocked) return unlocked.error();
    if (*unlocked > 0) {
      auto after = ctx.accounts().stages(out.account.id);
      if (!after) return after.error();
      // The newest stage the level opened is the one to announce.
      for (const auto& stage : *after)
        if (std::none_of(before->begin(), before->end(), [&](const auto& s) { return s.stageId == stage.stageId; }))
          out.newUnlockedStage = accounts::UserRecord::unlockedStage(stage);
    }
  }
  if (auto done = finish(ctx, out); !done) return done.error();
  return out;
}

// Closes a hand left open as part of a new deal: a dealt one is finished without replacing cards
// and without a new offer, another is settled with 0 steps. The account and progress changes stay
// in `out` for the deal to go on with and are saved by its `finish`; the hand itself is stored
// here, because `out.hand` is about to be reused.
Status HandEngine::takeOver(ext::Context& ctx, Outcome& out, HandRecord open) {
  const Outcome kept = out;
  out.hand = std::move(open);
  const Status done =
      out.hand.state == HandRecord::State::Dealt ? finishDraw(ctx, out, {}, false) : settleOffer(ctx, out, 0);
  if (!done) return done;
  if (auto stored = hands(ctx).update(out.hand); !stored) return stored;
  ctx.log().info("user " + std::to_string(out.account.id) + ": " + handName(out.hand.id) + " left open was closed");
  // The old hand and its win must not show in the new deal's answer. A stage unlocked on the way
  // stays in `newUnlockedStage`, so the player still hears of it.
  out.hand = kept.hand;
  out.win.reset();
  return platform::base::okStatus();
}

Result<HandEngine::Outcome> HandEngine::draw(ext::Context& ctx, std::int64_t handId, const std::vector<int>& discards) {
  auto began = begin(ctx);
  if (!began) return began;
  Outcome out = std::move(*began);
  HandStore hands = this->hands(ctx);
  auto hand = hands.findOf(out.account.id, _stage.id, handId);
  if (!hand) return hand.error();
  if (!*hand || (*hand)->userId != out.account.id || (*hand)->stageId != _stage.id)
    return Error{ext::PARTIDA_NOT_FOUND, "no " + handName(handId) + " of this player here"};
  // Refusing a hand in another state keeps a repeated request from replacing cards or paying
  // again.
  if ((*hand)->state != HandRecord::State::Dealt)
    return Error{ext::DUPLICATED_SECOND_HAND, handName(handId) + " is already drawn"};
  out.hand = std::move(**hand);

  std::vector<int> seen;
  // The whole list is checked before a card moves: a code must be one of the five dealt and be
  // named once. An empty list is fine and keeps the hand as it is.
  for (int code : discards) {
    const bool dealt = std::find(out.hand.cards.begin(), out.hand.cards.end(), code) != out.hand.cards.end();
    if (!dealt || std::find(seen.begin(), seen.end(), code) != seen.end())
      return Error{ext::POKER_ENGINE_ERROR,
                   "card " + std::to_string(code) + " is not one to replace in " + handName(handId)};
    seen.push_back(code);
  }
  if (auto done = finishDraw(ctx, out, discards, true); !done) return done.error();
  // The hand is stored with its new state in the same step that pays it, so a later draw finds it
  // no longer dealt.
  if (auto stored = hands.update(out.hand); !stored) return stored.error();
  if (auto done = finish(ctx, out); !done) return done.error();
  return out;
}

// Shared by `draw` and `takeOver`: replaces cards, evaluates the hand and either pays the prize or
// holds it for a game. It changes `out` alone, apart from a stage unlock; storing the hand is left
// to the caller.
Status HandEngine::finishDraw(ext::Context& ctx, Outcome& out, const std::vector<int>& discards, bool mayOffer) {
  auto deck = Deck::fromText(out.hand.deck);
  // Five cards are the most a draw can replace, so this check covers the precondition of
  // `Deck::draw` in the loop below.
  if (!deck || deck->size() < out.hand.cards.size())
    return Error{storage::DATABASE_ERROR, handName(out.hand.id) + " has an unreadable deck"};
  // Replacements go in slot order and stay in the slot of the card they replace: discarding slots
  // 1 and 3 puts the next card in 1 and the one after in 3.
  for (int& card : out.hand.cards)
    if (std::find(discards.begin(), discards.end(), card) != discards.end()) card = deck->draw();
  out.hand.deck.clear();

  out.win = _prizes.evaluate(out.hand.cards, out.hand.betId);
  auto& meter = out.progress.numJugadasPremiadasParaMinijuego;
  if (out.win) {
    out.hand.prizeId = out.win->prizeId;
    out.hand.prize = out.win->credits;
    // The meter stops at the full mark because a takeover can fill it without opening a game. It
    // then stays full, and the next win in an ordinary draw gets the offer.
    meter = std::min(meter + 1, MiniGameOffer::WINS_PER_OFFER);
  }
  std::int64_t paid = 0;
  if (out.win && mayOffer && meter >= MiniGameOffer::WINS_PER_OFFER) {
    out.hand.offer = MiniGameOffer::draw(_random, out.hand.id, out.hand.prize);
    if (!out.hand.offer) return Error{ext::POKER_ENGINE_ERROR, "the double-or-nothing game could not be drawn"};
    out.hand.state = HandRecord::State::Offered;
    // The meter starts over when the game is offered, whatever its result will be.
    meter = 0;  // the prize waits for the game's settlement
  } else {
    out.hand.state = HandRecord::State::Drawn;
    paid = out.hand.prize;
    pay(out.account, paid);
    out.progress.gananciaAcumulada += paid;
  }
  // For a prize on offer `paid` is still 0, so the challenge counts the win now and the credits
  // when the game is settled.
  return recordChallenge(ctx, out, out.win.has_value(), out.hand.prizeId, paid);
}

Result<HandEngine::Outcome> HandEngine::settle(ext::Context& ctx, std::int64_t handId, int steps) {
  auto began = begin(ctx);
  if (!began) return began;
  Outcome out = std::move(*began);
  HandStore hands = this->hands(ctx);
  auto hand = hands.findOf(out.account.id, _stage.id, handId);
  if (!hand) return hand.error();
  if (!*hand || (*hand)->userId != out.account.id || (*hand)->stageId != _stage.id ||
      (*hand)->state != HandRecord::State::Offered)
    return Error{ext::PARTIDA_NOT_FOUND, "no double-or-nothing game on offer for " + handName(handId)};
  out.hand = std::move(**hand);
  // The number of steps comes from the client, so the offer itself has to accept it before a prize
  // is worked out.
  if (!out.hand.offer->accepts(steps))
    return Error{ext::POKER_ENGINE_ERROR, std::to_string(steps) + " steps cannot end the game of " + handName(handId)};
  if (auto done = settleOffer(ctx, out, steps); !done) return done.error();
  if (auto stored = hands.update(out.hand); !stored) return stored.error();
  if (auto done = finish(ctx, out); !done) return done.error();
  return out;
}

// Needs a hand whose offer is set. The final prize is paid in full here, as `finishDraw` paid
// nothing when it made the offer.
Status HandEngine::settleOffer(ext::Context& ctx, Outcome& out, int steps) {
  const std::int64_t pf = out.hand.offer->finalPrize(steps);
  out.hand.state = HandRecord::State::Settled;
  out.hand.steps = steps;
  out.hand.finalPrize = pf;
  pay(out.account, pf);
  out.progress.gananciaAcumulada += pf;
  // Recorded as no win with prize id 0, since the win was already counted at the draw; the credits
  // alone are new.
  return recordChallenge(ctx, out, false, 0, pf);
}

Status HandEngine::recordChallenge(ext::Context& ctx, Outcome& out, bool won, int prizeId, std::int64_t paid) {
  // Completion is compared before and after recording, so the next stage is unlocked by the step
  // that completes the challenge and not again by later hands.
  const bool wasCompleted = _challenge.completed(out.progress);
  _challenge.record(out.progress, won, prizeId, paid);
  if (wasCompleted || !_challenge.completed(out.progress)) return platform::base::okStatus();
  return unlockNextStage(ctx, out);
}

Status HandEngine::unlockNextStage(ext::Context& ctx, Outcome& out) {
  const world::Stage* next = world::StageCatalog::byId(_stage.id + 1);
  if (!next) {
    out.newUnlockedStage = nlohmann::json::object();  // nothing is left to unlock
    return platform::base::okStatus();
  }
  auto existing = ctx.accounts().stage(out.account.id, next->id);
  if (!existing) return existing.error();
  // The stage may already be open, through the player's level for one; then nothing is written or
  // announced.
  if (*existing) return platform::base::okStatus();
  if (auto unlocked = ctx.accounts().unlockStage(out.account.id, next->id, accounts::UNLOCK_CHALLENGE); !unlocked)
    return unlocked;
  // Read back after the unlock, so that the announced item is made from the stored row.
  auto added = ctx.accounts().stage(out.account.id, next->id);
  if (!added) return added.error();
  if (*added) out.newUnlockedStage = accounts::UserRecord::unlockedStage(**added);
  return platform::base::okStatus();
}

// Progress is saved before the stages are read, so the list in the answer already holds this
// step's changes, along with a stage unlocked earlier in it.
Status HandEngine::finish(ext::Context& ctx, Outcome& out) {
  if (auto saved = ctx.accounts().save(out.account); !saved) return saved;
  if (auto saved = ctx.accounts().saveStage(out.progress); !saved) return saved;
  auto stages = ctx.accounts().stages(out.account.id);
  if (!stages) return stages.error();
  out.stages = std::move(*stages);
  return platform::base::okStatus();
}

}  // namespace server::game
