/*
 * Checks that the process-wide signal hub hands a friend id on as text, and that a fresh link
 * record is empty.
 */
#include "framework/facebook/FacebookSignals.hpp"

#include <gtest/gtest.h>

#include "framework/facebook/FacebookLinkData.hpp"

namespace {

using framework::facebook::FacebookCallback;
using framework::facebook::FacebookSignals;

TEST(FacebookSignals, OneHubCarriesLongFriendIdsUnchanged) {
  ASSERT_EQ(&FacebookSignals::me(), &FacebookSignals::me());
  std::string reached;
  // Starts as true, so false at the end proves that the listener ran and got an empty callback.
  bool hadCallback = true;
  const auto id = FacebookSignals::me().gift.add([&](std::string friendId, FacebookCallback callback) {
    reached = std::move(friendId);
    hadCallback = static_cast<bool>(callback);
  });
  // With 21 digits the id exceeds a 64-bit integer, so any numeric step would change it.
  FacebookSignals::me().gift.dispatch("123456789012345678901", nullptr);
  // The listener refers to locals of this test and must leave the hub before they end.
  FacebookSignals::me().gift.remove(id);
  EXPECT_EQ(reached, "123456789012345678901");
  EXPECT_FALSE(hadCallback);
}

TEST(FacebookLinkData, DefaultsToSixEmptyTexts) {
  const framework::facebook::FacebookLinkData post;
  for (const auto* field : {&post.message, &post.link, &post.caption, &post.name, &post.description, &post.picture})
    EXPECT_TRUE(field->empty());
}

}  // namespace
