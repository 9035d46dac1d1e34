#pragma once

#include <array>
#include <string>
#include <string_view>

namespace framework::error {

/**
 * The client's own error codes and their built-in texts. Failures travel through the client as
 * (code, title, text) and end in an alert window; these codes are the client's, not the game
 * server's (the server's numbers map to string-table keys through `VideoPokerErrors`).
 */
class Errors {
 public:
  static constexpr int NOT_AVALIABLE = -1;
  static constexpr int NO_ERROR = 0;
  static constexpr int SPIN_RESULT_FORMAT_ERROR = 1;
  static constexpr int GENERAL_ERROR = 2;
  static constexpr int TIME_OUT = 3;
  static constexpr int CONNECTION_LOST = 4;
  static constexpr int SFS_MESSAGE = 5;
  static constexpr int INVALID_SPIN = 10;
  static constexpr int SALDO_INSUFICIENTE = 14;
  static constexpr int ALERT_SPIN_CARO = 15;
  static constexpr int UPDATE_REQUIRED = 99;

  static constexpr std::size_t SLOTS = 50;
  /**
   * Row 0 Spanish, row 1 Portuguese; slots indexed by code, empty where a code has no text. Most texts
   * carry the code in front, "(4) ...". The text of 15 ends in a blank: the caller appends the amount.
   */
  static const std::array<std::array<std::string, SLOTS>, 2> errorMessages;

  /**
   * The built-in text of code: the Portuguese row when lang is exactly "pt", the Spanish row for any
   * other value. Empty for a code without a text or outside 0 to 49. Callers pass the setting "lang".
   */
  static std::string getErrorMessage(std::string_view lang, int code);
};

}  // namespace framework::error
