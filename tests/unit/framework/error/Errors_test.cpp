/*
 * Pins the built-in texts that Errors::getErrorMessage returns for a language and a code, with the
 * "(n) " prefix where a text carries one. The tests cover the choice of language, the text shared
 * by two codes and the codes that yield an empty string. They need no fixture and no setup.
 */
#include "framework/error/Errors.hpp"

#include <gtest/gtest.h>

namespace {

using framework::error::Errors;

struct MessageCase {
  const char* lang;
  int code;
  const char* expected;
};

TEST(Errors, BuiltInTextsFollowLanguageAndPrefix) {
  // Of the languages tried, the exact lower-case "pt" gives Portuguese; "PT", "en", "de" and an
  // empty string give Spanish. Codes 1 and 15 have no prefix.
  const MessageCase cases[] = {
      {"pt", 4, "(4) A conexão com o servidor foi perdida"},
      {"es", 4, "(4) Se ha perdido la conexión con el servidor."},
      {"en", 4, "(4) Se ha perdido la conexión con el servidor."},
      {"PT", 4, "(4) Se ha perdido la conexión con el servidor."},
      {"", 1, "Formato erróneo del resultado de jugada"},
      {"pt", 1, "Formato errôneo do resultado da jogada"},
      {"es", 5, "(5)"},
      {"pt", 5, "(5)"},
      {"de", 14, "(14) Saldo insuficiente para realizar la jugada"},
      {"pt", 10, "(10) Saldo insuficiente para realizar a jogada"},
      {"es", 15, "Atención: el total de fichas que se jugarán de forma automática es "},
      {"pt", 15, "Atenção: O total de fichas que serão jogadas de forma automática é "},
  };
  for (const auto& c : cases) EXPECT_EQ(Errors::getErrorMessage(c.lang, c.code), c.expected) << c.lang << " " << c.code;
}

TEST(Errors, TimeOutSharesTheGeneralTextBehindItsOwnCode) {
  for (const char* lang : {"es", "pt"}) {
    const std::string general = Errors::getErrorMessage(lang, Errors::GENERAL_ERROR);
    const std::string timeOut = Errors::getErrorMessage(lang, Errors::TIME_OUT);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check. It must hold before substr(4) cuts off the four characters of "(2) ".
    ASSERT_EQ(general.rfind("(2) ", 0), 0u) << lang;
    EXPECT_EQ(timeOut, "(3) " + general.substr(4)) << lang;
  }
}

TEST(Errors, CodesWithoutTextGiveNothing) {
  // These codes give a truly empty string, unlike code 5, which still gives its bare "(5)".
  for (int code : {-1, 0, 6, 11, 49, 50, 99, 120}) EXPECT_EQ(Errors::getErrorMessage("es", code), "") << code;
}

}  // namespace
