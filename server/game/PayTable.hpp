#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "server/game/PrizeRule.hpp"
#include "server/game/RankSet.hpp"

namespace server::game {

/**
 * One video-poker variant: its prizes in increasing order of value, what each pays in each of the five
 * bet columns, the bet ladder (the bet amount of each column) and its wild ranks.
 */
class PayTable {
 public:
  static constexpr int COLUMNS = 5;

  struct Prize {
    int id = 0;
    PrizeRule rule;
    /** Credits paid in each bet column. */
    std::array<int, COLUMNS> payouts{};
  };

  PayTable(std::string game, std::vector<Prize> prizes, std::array<int, COLUMNS> bets, RankSet wildRanks = {});

  /** The variant's name in English ("Jacks or Better"); the documents carry the translated name. */
  const std::string& game() const { return _game; }
  const std::vector<Prize>& prizes() const { return _prizes; }
  const Prize* prizeById(int id) const;
  const std::array<int, COLUMNS>& bets() const { return _bets; }
  /** The bet amount at a ladder position; none outside 0 to 4. */
  std::optional<int> betAt(int position) const;
  /** The most any prize pays at a ladder position (0 to 4). */
  int topPrize(int position) const;
  RankSet wildRanks() const { return _wildRanks; }
  bool isWild(int code) const;
  /** Whether any prize looks at the fifth card of a four of a kind. */
  bool hasKickers() const;

 private:
  std::string _game;
  std::vector<Prize> _prizes;
  std::array<int, COLUMNS> _bets;
  RankSet _wildRanks;
};

}  // namespace server::game
