/*
 * Checks how ErrorText picks the message and title for an error code: first from the string table
 * held by LangParser, then from the built-in text chosen by the "lang" value in ConfigData. Both
 * sources are reached through me() and outlive a test, so each fixture test reads in its own table
 * before it asks for a text. The last test passes strings straight to withoutCode and sets up
 * neither.
 */
#include "framework/error/ErrorText.hpp"

#include <gtest/gtest.h>

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::config::ConfigData;
using framework::error::ErrorText;
using framework::language::LangParser;

struct ErrorTextTest : ::testing::Test {
  // Lives exactly as long as one test, because the tests change LangParser::me() and
  // ConfigData::me(), which live on afterwards.
  testsupport::ProcessStateGuard processState;
};

TEST_F(ErrorTextTest, ThePlayersStringTableWinsOverTheBuiltInText) {
  ASSERT_TRUE(LangParser::me()
                  .readTable(R"(<xliff><file><body>
                    <trans-unit resname="CONNECTION_LOST"><source>Die Verbindung ist weg.</source></trans-unit>
                    <trans-unit resname="CONNECTION_LOST_TITLE"><source>Verbindung</source></trans-unit>
                    <trans-unit resname="GENERAL_ERROR"><source>Technischer Fehler.</source></trans-unit>
                  </body></file></xliff>)")
                  .ok());
  EXPECT_EQ(ErrorText::message(4), "Die Verbindung ist weg.");
  EXPECT_EQ(ErrorText::title(4), "Verbindung");
  EXPECT_EQ(ErrorText::message(3), "Technischer Fehler.");  // a time-out reads as a general failure
  EXPECT_EQ(ErrorText::title(3), "Error");                  // no title in the table
}

TEST_F(ErrorTextTest, WithoutATableTextTheBuiltInTextShowsWithoutItsCode) {
  // An empty body still reads as a valid table but holds no entry, so the lookups below fall
  // through to the built-in text.
  ASSERT_TRUE(LangParser::me().readTable("<xliff><file><body/></file></xliff>").ok());
  ConfigData::me().setValue("lang", "pt");
  EXPECT_EQ(ErrorText::message(4), "A conexão com o servidor foi perdida");
  ConfigData::me().setValue("lang", "de");
  EXPECT_EQ(ErrorText::message(4), "Se ha perdido la conexión con el servidor.");
  EXPECT_EQ(ErrorText::message(1), "Formato erróneo del resultado de jugada");
  // The built-in text of code 5 is just "(5)", so nothing is left once the code is taken off.
  EXPECT_EQ(ErrorText::message(5), "");
  EXPECT_EQ(ErrorText::title(4), "Error");
}

TEST(ErrorTextCode, OnlyALeadingCodeInParenthesesIsTakenOff) {
  // A code needs an opening parenthesis at the very start, at least one digit and a closing one.
  // "(4) Lost." loses four characters, the space included, while "()" has no digit and "(12 open"
  // no end, so both stay whole.
  const std::pair<const char*, const char*> cases[] = {{"(4) Lost.", "Lost."},
                                                       {"(14)", ""},
                                                       {"(x) kept", "(x) kept"},
                                                       {"() kept", "() kept"},
                                                       {"Atención: (4) kept", "Atención: (4) kept"},
                                                       {"(12 open", "(12 open"},
                                                       {"", ""}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ErrorText::withoutCode(text), expected) << text;
}

}  // namespace
