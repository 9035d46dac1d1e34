// The zone's bonus slot: every spin decided here, charged and paid in the request's one transaction.

#include <algorithm>

#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/world/Levels.hpp"
#include "server/zone/BonusSlot.hpp"
#include "server/zone/ZoneExtension.hpp"

namespace server::zone {

using accounts::Account;
using accounts::UserRecord;
using platform::base::Error;
using platform::base::Status;

Status ZoneExtension::playBonusGame(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (request.params.size() != 2) return Error{ext::GENERAL_ERROR, "playBonusGame takes 2 parameters"};
  const auto& costs = BonusSlot::costs();
  auto account = ctx.account();
  if (!account) return account.error();
  // The player's level names his bet; a lower one is taken (a result from before he rose), a higher one not.
  const int namedBet = BonusSlot::betFor(world::Levels::forPoints(account->puntosExperiencia).nivel);
  auto bet = request.integer(0, 0, namedBet);
  if (!bet) return bet.error();
  auto lines = request.integer(1, 1, 1);  // one pay line
  if (!lines) return lines.error();

  // The due time bonus is a free spin, used before the stored ones; a free spin stakes the first
  // bet's cost, so the bet chosen makes it worth no more.
  const std::int64_t now = ctx.clock().nowSeconds();
  const bool timeBonusDue = now >= account->lastBonusAt + Account::BONUS_TIME;
  const bool freeSpin = timeBonusDue || account->freeBonusGames > 0;
  const std::int64_t stake = costs[static_cast<std::size_t>(freeSpin ? 0 : *bet)];
  if (!freeSpin && account->fichas < stake) {
    return Error{ext::SALDO_INSUFICIENTE, "a spin of this bet costs " + std::to_string(stake) + " credits"};
  }
  auto spin = BonusSlot::draw(*_random);
  if (!spin) return Error{ext::GENERAL_ERROR, "the random source failed"};

  if (timeBonusDue) {
    account->lastBonusAt = now;
  } else if (freeSpin) {
    --account->freeBonusGames;
  } else {
    account->fichas -= stake;
  }
  const std::int64_t prize = spin->row ? stake * BonusSlot::multipliers()[static_cast<std::size_t>(*spin->row)] : 0;
  account->fichas = std::min<std::int64_t>(account->fichas + prize, Account::MAX_CREDITS);
  if (auto saved = ctx.accounts().save(*account); !saved) return saved;
  auto stages = ctx.accounts().stages(account->id);
  if (!stages) return stages.error();
  ctx.answer(std::move(
      ext::Answer("playBonusGame")
          .json("userStateData", UserRecord::state(*account, *stages, now))
          .json("bonusGameResult", BonusSlot::resultRecord(*spin, namedBet, static_cast<int>(*lines), prize))));
  return platform::base::okStatus();
}

}  // namespace server::zone
