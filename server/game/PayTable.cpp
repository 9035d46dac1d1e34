/*
 * Answers questions about one variant by scanning its prizes or indexing its bets; no method
 * changes the data after construction.
 */
#include "server/game/PayTable.hpp"

#include <algorithm>

#include "server/game/Card.hpp"

namespace server::game {

PayTable::PayTable(std::string game, std::vector<Prize> prizes, std::array<int, COLUMNS> bets, RankSet wildRanks)
    : _game(std::move(game)), _prizes(std::move(prizes)), _bets(bets), _wildRanks(wildRanks) {}

// The pointer refers into the table's own list, so it must not outlive the table; an unknown id
// gives null.
const PayTable::Prize* PayTable::prizeById(int id) const {
  auto it = std::find_if(_prizes.begin(), _prizes.end(), [id](const Prize& p) { return p.id == id; });
  return it == _prizes.end() ? nullptr : &*it;
}

std::optional<int> PayTable::betAt(int position) const {
  if (position < 0 || position >= COLUMNS) return std::nullopt;
  return _bets[static_cast<std::size_t>(position)];
}

// Unlike betAt, this does not check the position, so callers must pass 0 to 4. Without prizes the
// result is 0.
int PayTable::topPrize(int position) const {
  int top = 0;
  for (const Prize& prize : _prizes) top = std::max(top, prize.payouts[static_cast<std::size_t>(position)]);
  return top;
}

bool PayTable::isWild(int code) const { return _wildRanks.contains(Card::rank(code)); }

bool PayTable::hasKickers() const {
  return std::any_of(_prizes.begin(), _prizes.end(),
                     [](const Prize& p) { return p.rule.kind == PrizeRule::Kind::FourWithKicker; });
}

}  // namespace server::game
