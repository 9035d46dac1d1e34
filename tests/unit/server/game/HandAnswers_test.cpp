/*
 * Checks that HandAnswers gives back a saved answer with the same fields, found by hand id and
 * command. It also covers rows stored as JSON, which must still be readable, and damaged rows,
 * which must give an error. Rows of the last two kinds are inserted by SQL, past save().
 */
#include "server/game/HandAnswers.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "server/accounts/AccountStore.hpp"
#include "server/game/HandStore.hpp"

namespace {

using server::ext::Answer;
using server::game::HandAnswers;
using server::storage::Database;

class HandAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server::accounts::AccountStore::createSchema(database));
    ASSERT_TRUE(server::game::HandStore::createSchema(database));
    ASSERT_TRUE(HandAnswers::createSchema(database));
    // The answers' rows name their hand.
    ASSERT_TRUE(database.exec("PRAGMA foreign_keys=OFF"));
  }
  Database database = Database::openInMemory().value();
};

TEST_F(HandAnswersTest, AKeptAnswerComesBackFieldForField) {
  Answer answer("getSecondHand");
  // The values are chosen to upset a reader: the lowest 64-bit number, a fraction needing full
  // precision, empty text, and names and values with digits and colons like those in the damaged
  // rows below.
  answer.number("_idPartida", std::numeric_limits<std::int64_t>::min())
      .text("_resultXML", "<hand>12:34 \"quoted\" 5:x</hand>")
      .text("", "")
      .text("7:odd", "2;3:abc")
      .real("third", 1.0 / 3)
      .flag("won", true)
      .flag("lost", false)
      .null("nothing");
  HandAnswers answers(database);
  ASSERT_TRUE(answers.save(7, answer));
  const auto kept = answers.find(7, "getSecondHand");
  // Two checks in one: the lookup worked, and it found an answer.
  ASSERT_TRUE(kept && *kept);
  EXPECT_EQ((*kept)->fields(), answer.fields());
  // The same hand under another command is a successful lookup that finds nothing.
  EXPECT_FALSE(*answers.find(7, "getFirstHand"));
}

TEST_F(HandAnswersTest, AnswersKeptAsJsonBeforeAreStillRead) {
  ASSERT_TRUE(database.exec(
      "INSERT INTO vp_hand_answers VALUES (3, 'getFirstHand', '[[\"_idPartida\",3],[\"_resultXML\",\"<hand/>\"],"
      "[\"ok\",true],[\"r\",0.25],[\"n\",null]]')"));
  const auto kept = HandAnswers(database).find(3, "getFirstHand");
  ASSERT_TRUE(kept && *kept);
  Answer expected("getFirstHand");
  expected.number("_idPartida", 3).text("_resultXML", "<hand/>").flag("ok", true).real("r", 0.25).null("n");
  EXPECT_EQ((*kept)->fields(), expected.fields());
}

TEST_F(HandAnswersTest, ADamagedAnswerIsAnErrorNotAWrongAnswer) {
  for (const char* text : {"2;9:_idPartidan3:12", "2;3:abcq1:x", "2;3:abcn2:1x", "2;x", "[1,2]", "{"}) {
    // The same hand and command are used each time, so the previous row has to go first.
    ASSERT_TRUE(database.exec("DELETE FROM vp_hand_answers"));
    auto insert = database.prepare("INSERT INTO vp_hand_answers VALUES (1, 'getFirstHand', ?)");
    ASSERT_TRUE(insert && insert->bind(1, text).run());
    // The result itself must be a failure; a good result holding no answer would convert to true
    // and fail this check.
    EXPECT_FALSE(HandAnswers(database).find(1, "getFirstHand")) << text;
  }
}

}  // namespace
