// The social network's query language: what a member sees, and queries read rather than guessed.

#include "server/social/Fql.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using server::social::Fql;
using server::social::SocialNetwork;

// The member who asks in every query here; `me()` stands for this id.
constexpr const char* kAna = "100004000000001";

class Queries : public ::testing::Test {
 protected:
  // A failed query is reported with its text and gives null, which differs from the empty array of
  // a query that finds nothing.
  json rows(const std::string& query) {
    auto answer = Fql::run(*network, kAna, query);
    EXPECT_TRUE(answer) << query << ": " << (answer ? "" : answer.error().message);
    return answer ? *answer : json();
  }
  std::unique_ptr<SocialNetwork> network = SocialNetwork::fromText(SocialNetwork::defaultFile()).value();
};

TEST_F(Queries, AMemberSeesHimselfHisFriendsAndHisOwnFriendships) {
  EXPECT_EQ(rows("SELECT name FROM user WHERE uid = me()"), json::parse(R"([{"name":"Ana Ferrer"}])"));
  // Keywords and table names may be in either case. The inner select yields the friends' ids, and
  // the name condition then leaves one of them.
  EXPECT_EQ(rows("select uid, name from USER where uid in (select uid2 from friend where uid1 = me()) "
                 "and name = 'Bruno Sala'"),
            json::parse(R"([{"uid":"100004000000002","name":"Bruno Sala"}])"));
  EXPECT_EQ(rows("SELECT uid2 FROM friend WHERE uid1 = me()").size(), 3u);
  // Ids may be written as bare numbers or in quotes, even within one list.
  EXPECT_EQ(rows("SELECT uid FROM user WHERE uid IN (100004000000003, \"100004000000004\")").size(), 2u);
  EXPECT_TRUE(rows("SELECT name FROM user WHERE uid = 100004000000005").empty()) << "not Ana's friend";
  EXPECT_TRUE(rows("SELECT uid2 FROM friend WHERE uid1 = 100004000000002").empty()) << "another's friendships";
  // The query itself contains a backslash before the quote, so the string goes on past it.
  EXPECT_EQ(rows("SELECT name FROM user WHERE name = 'it\\'s nobody'"), json::array());
}

// Each query breaks one rule, such as a missing WHERE, an unclosed quote, an unknown column or a
// second statement, and all must give the same code.
TEST_F(Queries, AnythingOutsideTheLanguageIsAParserError) {
  for (const char* query :
       {"", "SELECT * FROM user WHERE uid = me()", "SELECT name FROM user",
        "SELECT name FROM user WHERE uid = me() OR 1 = 1", "SELECT name FROM user WHERE uid = '1",
        "SELECT password FROM user WHERE uid = me()", "SELECT name FROM secrets WHERE uid = me()",
        "SELECT name FROM user WHERE uid IN (SELECT uid1, uid2 FROM friend WHERE uid1 = me())",
        "SELECT name FROM user WHERE uid = me(); DROP TABLE user", "SELECT name FROM user WHERE uid = now()"}) {
    SCOPED_TRACE(query);
    const auto answer = Fql::run(*network, kAna, query);
    // The error is read only once the query is known to have failed.
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().code, 601);
  }
  std::string deep = "SELECT uid2 FROM friend WHERE uid1 = me()";
  // Five rounds make six nested selects. Each layer has a form the language accepts, so the depth
  // is what gets refused.
  for (int i = 0; i < 5; ++i) deep = "SELECT uid FROM user WHERE uid IN (" + deep + ")";
  EXPECT_FALSE(Fql::run(*network, kAna, deep)) << "nesting is bounded";
}

}  // namespace
