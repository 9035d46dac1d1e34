#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Result.hpp"
#include "server/ext/Context.hpp"
#include "server/ext/Extension.hpp"
#include "server/game/HandEngine.hpp"
#include "server/game/RandomSource.hpp"
#include "server/world/Stage.hpp"

namespace server::game {

/**
 * The room extension of one stage, named like the stage's room: "getStageInfo" (language) answers the
 * pay table and the stage ranking; "getFirstHand" (bet position), "getSecondHand" (hand id, codes to
 * replace) and "setMiniJuegoResult" (hand id, steps played) play the hands. A first hand or a draw
 * asked for again (its answer was lost) is answered with what the hand was, and changes nothing.
 */
class StageExtension final : public ext::Extension {
 public:
  /** `random` deals the cards and draws the double-or-nothing games. */
  StageExtension(const world::Stage& stage, std::shared_ptr<RandomSource> random);

  platform::base::Status prepareStorage(storage::Database& database) override;

 private:
  platform::base::Status getStageInfo(ext::Context& ctx);
  static platform::base::Status rememberLanguage(ext::Context& ctx, std::string_view code);
  platform::base::Status getFirstHand(ext::Context& ctx);
  platform::base::Status getSecondHand(ext::Context& ctx);
  platform::base::Status setMiniJuegoResult(ext::Context& ctx);

  /** Answers a repeated first hand, or a repeated draw, with the hand's kept answer; false when it is none. */
  platform::base::Result<bool> answerAgain(ext::Context& ctx, int position);
  platform::base::Result<bool> drawnAgain(ext::Context& ctx, std::int64_t handId);
  /** Answers a repeated settlement (the same count for the same hand) with its kept answer; false when it is none. */
  platform::base::Result<bool> settledAgain(ext::Context& ctx, std::int64_t handId, int steps);
  /** The hand when it is this player's latest on this stage; none otherwise. */
  platform::base::Result<std::optional<HandRecord>> latestOwnHand(ext::Context& ctx, std::int64_t handId);
  platform::base::Result<bool> answerStored(ext::Context& ctx, std::int64_t handId, const std::string& command);
  /** Answers and keeps the answer with the hand, so that it can be given again. */
  platform::base::Status answerAndKeep(ext::Context& ctx, std::int64_t handId, ext::Answer answer);
  ext::Answer handAnswer(const std::string& command, const ext::Context& ctx, const HandEngine::Outcome& out) const;

  const world::Stage& _stage;
  std::shared_ptr<RandomSource> _random;
  HandEngine _engine;
  /** The pay-table document in each language, written once. */
  std::array<std::string, 5> _payTables;
};

}  // namespace server::game
