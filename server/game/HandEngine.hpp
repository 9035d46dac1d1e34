#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/accounts/Account.hpp"
#include "server/accounts/UserStage.hpp"
#include "server/ext/Context.hpp"
#include "server/game/HandEvaluator.hpp"
#include "server/game/HandRecord.hpp"
#include "server/game/HandStore.hpp"
#include "server/game/PayTable.hpp"
#include "server/game/PrizeLookup.hpp"
#include "server/game/RandomSource.hpp"
#include "server/game/StageChallenge.hpp"
#include "server/world/Stage.hpp"

namespace server::game {

/**
 * The hands of one stage: deals, draws and settles the double-or-nothing game, moving the player's
 * credits, experience, challenge and mini-game meter. It decides every outcome itself and takes from
 * the client only the choices a player makes (bet position, cards to replace, steps played), each
 * checked against what the server dealt or offered. It runs inside the request's transaction: a
 * failure anywhere leaves nothing applied.
 */
class HandEngine {
 public:
  HandEngine(const world::Stage& stage, const PayTable& table, RandomSource& random);

  /** What one step leaves behind, for the answer. */
  struct Outcome {
    HandRecord hand;
    accounts::Account account;
    accounts::UserStage progress;
    /** Every stage the player has unlocked (the user-state record counts them). */
    std::vector<accounts::UserStage> stages;
    /** The hand's win, after a draw. */
    std::optional<HandEvaluator::Win> win;
    /** Set when this step unlocked a stage (the item of the stage) or finished the last challenge ({}). */
    std::optional<nlohmann::json> newUnlockedStage;
  };

  /**
   * Deals a hand at a bet position. Refused while this connection's last hand is still dealt; a hand an
   * earlier connection left dealt is first finished as it stands, and a prize left on offer is paid.
   */
  platform::base::Result<Outcome> deal(ext::Context& ctx, int position);
  /** Replaces the given cards of the open hand and pays it, or holds its prize for a game on offer. */
  platform::base::Result<Outcome> draw(ext::Context& ctx, std::int64_t handId, const std::vector<int>& discards);
  /** Settles the game on offer for the hand with the steps played. */
  platform::base::Result<Outcome> settle(ext::Context& ctx, std::int64_t handId, int steps);

  const StageChallenge& challenge() const { return _challenge; }
  /** The stage's hands, with what the engine keeps of them in memory. */
  HandStore hands(ext::Context& ctx) { return HandStore(ctx.database(), &_handMemory); }
  const PayTable& table() const { return _table; }

 private:
  platform::base::Result<Outcome> begin(ext::Context& ctx);
  platform::base::Status finishDraw(ext::Context& ctx, Outcome& out, const std::vector<int>& discards, bool mayOffer);
  platform::base::Status settleOffer(ext::Context& ctx, Outcome& out, int steps);
  platform::base::Status takeOver(ext::Context& ctx, Outcome& out, HandRecord open);
  platform::base::Status recordChallenge(ext::Context& ctx, Outcome& out, bool won, int prizeId, std::int64_t paid);
  platform::base::Status unlockNextStage(ext::Context& ctx, Outcome& out);
  platform::base::Status finish(ext::Context& ctx, Outcome& out);

  /** This run of the server: the time of its first deal, on the server's clock. */
  std::int64_t serverRun(const ext::Context& ctx);

  const world::Stage& _stage;
  const PayTable& _table;
  PrizeLookup _prizes;
  RandomSource& _random;
  StageChallenge _challenge;
  HandMemory _handMemory;
  /** Tells this run of the server from earlier ones, whose connection numbers start again at 1. */
  std::optional<std::int64_t> _serverRun;
};

}  // namespace server::game
