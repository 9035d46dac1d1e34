/*
 * Builds a request into its separator-delimited text, compares that text exactly and parses it
 * back, then shows which fields build refuses and which malformed texts parse refuses.
 */
#include "platform/sfs/protocol/ExtensionRequest.hpp"

#include <gtest/gtest.h>

using platform::sfs::protocol::ExtensionRequest;

TEST(ExtensionRequest, BuildsTheStringFormatAndParsesItBack) {
  ExtensionRequest r{"videoPokerNorvelLobby", "ab12", 38, {"p1", "", "p3"}};
  auto text = r.build();
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "%xt%videoPokerNorvelLobby%ab12%38%p1%%p3%");
  auto back = ExtensionRequest::parse(*text);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, r);

  // Without parameters the text ends at the separator after the number. One more separator already
  // means one empty parameter, so "%-1%%" parses to {""} and not to an empty list.
  ExtensionRequest none{"ext", "cmd", -1, {}};
  EXPECT_EQ(*none.build(), "%xt%ext%cmd%-1%");
  EXPECT_TRUE(ExtensionRequest::parse("%xt%ext%cmd%-1%")->params.empty());
  EXPECT_EQ(ExtensionRequest::parse("%xt%ext%cmd%-1%%")->params, std::vector<std::string>{""});
}

TEST(ExtensionRequest, RefusesFieldsTheFormatCannotCarry) {
  for (const auto& r : {ExtensionRequest{"e%x", "c", 1, {}}, ExtensionRequest{"e", "c%", 1, {}},
                        ExtensionRequest{"e", "c", 1, {"50%"}}, ExtensionRequest{"e", "c", 1, {std::string("a\0", 2)}}})
    EXPECT_FALSE(r.build().ok());
  // The '%' in "50%" is a problem only while '%' is the separator; built with '#', the same
  // request is accepted.
  const ExtensionRequest other{"e", "c", 1, {"50%"}};
  EXPECT_EQ(*other.build('#'), "#xt#e#c#1#50%#");
}

TEST(ExtensionRequest, HostileInputIsAnError) {
  for (const char* m : {"", "%", "%%", "xt%e%c%1%", "%xt%e%c%1", "%xt%e%c%%", "%xt%e%c%x%", "%xx%e%c%1%", "%xt%e%c%",
                        "%xt%e%c%99999999999%", "%xt%e%c% 1%"})
    EXPECT_FALSE(ExtensionRequest::parse(m).ok()) << m;
}
