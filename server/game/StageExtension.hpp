#pragma once

#include <array>
#include <memory>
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
 * replace) and "setMiniJuegoResult" (hand id, steps played) play the hands.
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

  ext::Answer handAnswer(const std::string& command, const ext::Context& ctx, const HandEngine::Outcome& out) const;

  const world::Stage& _stage;
  std::shared_ptr<RandomSource> _random;
  HandEngine _engine;
  /** The pay-table document in each language, written once. */
  std::array<std::string, 5> _payTables;
};

}  // namespace server::game
