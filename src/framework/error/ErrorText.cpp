/*
 * Turns an error code into a message and a title for the user. The code is mapped to a string
 * table key; without a key or a table text, the message comes from Errors in the configured
 * language and the title is "Error".
 */
#include "framework/error/ErrorText.hpp"

#include <cctype>

#include "framework/config/ConfigData.hpp"
#include "framework/error/Errors.hpp"
#include "framework/language/LangParser.hpp"

namespace framework::error {

namespace {

std::string tableText(std::string_view key) {
  // Codes unknown to keyOf arrive as an empty key, which skips the table lookup.
  return key.empty() ? std::string() : language::LangParser::me().getString(key);
}

}  // namespace

std::string_view ErrorText::keyOf(int code) {
  switch (code) {
    case Errors::SPIN_RESULT_FORMAT_ERROR: return "PARSING_XML";
    case Errors::GENERAL_ERROR:
    case Errors::TIME_OUT: return "GENERAL_ERROR";
    case Errors::CONNECTION_LOST: return "CONNECTION_LOST";
    case Errors::SALDO_INSUFICIENTE: return "SALDO_INSUFICIENTE";
    default: return {};
  }
}

std::string ErrorText::message(int code) {
  if (auto text = tableText(keyOf(code)); !text.empty()) return text;
  return withoutCode(Errors::getErrorMessage(config::ConfigData::me().getValue("lang").text(), code));
}

std::string ErrorText::title(int code) {
  const std::string_view key = keyOf(code);
  if (key.empty()) return "Error";
  auto text = tableText(std::string(key) + "_TITLE");
  return text.empty() ? "Error" : text;
}

std::string ErrorText::withoutCode(std::string_view text) {
  if (text.empty() || text.front() != '(') return std::string(text);
  std::size_t i = 1;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  // The prefix must be digits between brackets: "(12) Lost" becomes "Lost", while "()", "(12" and
  // "(a) x" are returned whole.
  if (i == 1 || i >= text.size() || text[i] != ')') return std::string(text);
  ++i;
  if (i < text.size() && text[i] == ' ') ++i;
  return std::string(text.substr(i));
}

}  // namespace framework::error
