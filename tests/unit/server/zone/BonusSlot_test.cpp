// The bonus slot's rules and their fairness: the stated return is the one the strips give, and spins
// drawn from the secure source follow the strips.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "server/game/SecureRandomSource.hpp"
#include "server/zone/BonusSlot.hpp"

namespace {

using server::zone::BonusSlot;

/** Credits paid per credit staked, for a pay line. */
int paysOf(const std::array<int, 3>& line) {
  const auto row = BonusSlot::prizeRow(line);
  return row ? BonusSlot::multipliers()[static_cast<std::size_t>(*row)] : 0;
}

TEST(BonusSlot, PayLinesFindTheirPrizeRows) {
  struct Case {
    std::array<int, 3> line;
    std::optional<int> row;
  };
  using F = BonusSlot::Figure;
  for (const Case& c : {Case{{F::SEVEN, F::SEVEN, F::SEVEN}, 0}, Case{{F::BAR, F::BAR, F::BAR}, 1},
                        Case{{F::PLUM, F::PLUM, F::PLUM}, 6}, Case{{F::CHERRY, F::CHERRY, F::CHERRY}, 3},
                        Case{{F::CHERRY, F::LEMON, F::CHERRY}, 7}, Case{{F::BELL, F::BELL, F::CHERRY}, 8},
                        Case{{F::SEVEN, F::SEVEN, F::BAR}, std::nullopt}, Case{{F::LEMON, F::CHERRY, F::PLUM}, 8}}) {
    EXPECT_EQ(BonusSlot::prizeRow(c.line), c.row) << c.line[0] << c.line[1] << c.line[2];
  }
}

TEST(BonusSlot, TheStatedReturnIsTheStripsExactReturn) {
  std::int64_t paid = 0;
  for (int a = 0; a < BonusSlot::STOPS; ++a)
    for (int b = 0; b < BonusSlot::STOPS; ++b)
      for (int c = 0; c < BonusSlot::STOPS; ++c)
        paid += paysOf({BonusSlot::figureAt(0, a), BonusSlot::figureAt(1, b), BonusSlot::figureAt(2, c)});
  // Every stop combination is equally likely: 32^3 of them, one credit staked on each.
  EXPECT_EQ(paid * BonusSlot::RETURN_DENOMINATOR, BonusSlot::RETURN_NUMERATOR * 32768);
  EXPECT_LT(BonusSlot::RETURN_NUMERATOR, BonusSlot::RETURN_DENOMINATOR) << "the house keeps a share";
}

TEST(BonusSlot, SecureSpinsFollowTheStripsAndPayTheStatedReturn) {
  constexpr int kSpins = 300'000;
  server::game::SecureRandomSource random;
  std::array<std::array<int, BonusSlot::FIGURE_COUNT>, BonusSlot::REELS> seen{};
  double paid = 0;
  double paidSquared = 0;
  for (int i = 0; i < kSpins; ++i) {
    auto spin = BonusSlot::draw(random);
    ASSERT_TRUE(spin);
    std::array<int, 3> line{};
    for (int reel = 0; reel < BonusSlot::REELS; ++reel) {
      line[static_cast<std::size_t>(reel)] = BonusSlot::figureAt(reel, spin->stops[static_cast<std::size_t>(reel)]);
      ++seen[static_cast<std::size_t>(reel)][static_cast<std::size_t>(line[static_cast<std::size_t>(reel)])];
    }
    ASSERT_EQ(spin->row, BonusSlot::prizeRow(line));
    const double pays = paysOf(line);
    paid += pays;
    paidSquared += pays * pays;
  }

  // Chi-square of each reel's pay-line figures against the strip's counts, 6 degrees of freedom:
  // 40 is passed by chance about once in three million runs.
  for (int reel = 0; reel < BonusSlot::REELS; ++reel) {
    std::array<int, BonusSlot::FIGURE_COUNT> onStrip{};
    for (int figure : BonusSlot::strips()[static_cast<std::size_t>(reel)]) ++onStrip[static_cast<std::size_t>(figure)];
    double chiSquare = 0;
    for (int f = 0; f < BonusSlot::FIGURE_COUNT; ++f) {
      const double expected = static_cast<double>(kSpins) * onStrip[static_cast<std::size_t>(f)] / BonusSlot::STOPS;
      const double d = seen[static_cast<std::size_t>(reel)][static_cast<std::size_t>(f)] - expected;
      chiSquare += d * d / expected;
    }
    EXPECT_LT(chiSquare, 40.0) << "reel " << reel;
  }

  // The measured return lies within six standard errors of the stated one.
  const double stated = static_cast<double>(BonusSlot::RETURN_NUMERATOR) / BonusSlot::RETURN_DENOMINATOR;
  const double mean = paid / kSpins;
  const double spread = std::sqrt((paidSquared / kSpins - mean * mean) / kSpins);
  EXPECT_NEAR(mean, stated, 6 * spread);
  EXPECT_LT(spread, 0.02) << "enough spins to tell the return within a few per cent";
}

}  // namespace
