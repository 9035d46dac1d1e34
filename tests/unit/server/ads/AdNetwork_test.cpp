// The ad network's rewards: only a view watched to its end is rewarded, once, for its custom id.

#include "server/ads/AdNetwork.hpp"

#include <gtest/gtest.h>

namespace {

using server::ads::AdNetwork;

TEST(AdNetworkTest, OnlyAViewWatchedToItsEndIsRewardedAndOnlyOnce) {
  // Both lambdas capture by reference, so assigning to now moves the network's clock, and a paid
  // reward lands in the list below.
  std::int64_t now = 1000;
  std::vector<std::pair<std::string, std::int64_t>> rewards;
  AdNetwork network(
      [&](const std::string& customId, std::int64_t credits) {
        rewards.emplace_back(customId, credits);
        return platform::base::okStatus();
      },
      [&] { return now; });
  EXPECT_FALSE(network.startView("zone", "").ok()) << "a view names its player";
  auto view = network.startView("zone", "57");
  ASSERT_TRUE(view.ok());
  auto other = network.startView("zone", "58");
  ASSERT_TRUE(other.ok());
  EXPECT_NE(*view, *other);

  // The view began at 1000, so this is one millisecond short of its end. The early report must not
  // use the view up, because the same view succeeds one millisecond later.
  now += AdNetwork::VIDEO_MS - 1;
  EXPECT_FALSE(network.complete(*view).ok()) << "reported before the video's end";
  now += 1;
  EXPECT_TRUE(network.complete(*view).ok());
  EXPECT_FALSE(network.complete(*view).ok()) << "rewarded once";
  EXPECT_FALSE(network.complete("forged").ok());
  // Comparing the whole list shows that the refused reports paid nothing, and that player 58's
  // view, never completed, paid nothing either.
  EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::int64_t>>{{"57", AdNetwork::REWARD_CREDITS}}));
}

TEST(AdNetworkTest, AViewWhoseCallbackFailsIsReportedAsFailed) {
  std::int64_t now = 0;
  AdNetwork network(
      [](const std::string&, std::int64_t) {
        return platform::base::Status(platform::base::Error{1, "nobody"});
      },
      [&] { return now; });
  auto view = network.startView("zone", "999");
  ASSERT_TRUE(view.ok());
  // The view began at 0, so exactly the video's length has passed and the refusal below comes from
  // the callback.
  now = AdNetwork::VIDEO_MS;
  const auto rewarded = network.complete(*view);
  ASSERT_FALSE(rewarded.ok());
  EXPECT_EQ(rewarded.error().message, "nobody");
}

}  // namespace
