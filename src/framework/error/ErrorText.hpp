#pragma once

#include <string>
#include <string_view>

namespace framework::error {

/**
 * What the player reads for one of the client's own error codes: the string table's text in the
 * player's language where the table holds one for the code, else the built-in text of `Errors`
 * without its "(4)" code in front (the code goes to the log, not to the player).
 */
class ErrorText {
 public:
  /** The string-table key of a client code ("CONNECTION_LOST" for 4); empty for a code without one. */
  static std::string_view keyOf(int code);
  /** The message shown for code. */
  static std::string message(int code);
  /** The title shown for code: the table's key + "_TITLE", else "Error". */
  static std::string title(int code);
  /** Raises (code, title, message) on an error signal. */
  template <class ErrorSignal>
  static void raise(ErrorSignal& signal, int code) {
    signal.dispatch(code, title(code), message(code));
  }
  /** A text without a leading "(n) " code. */
  static std::string withoutCode(std::string_view text);
};

}  // namespace framework::error
