#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/display/Point.hpp"

namespace platform::input {

/** Where a step acts: a display object named by its path of child names from the stage, or a stage point. */
struct InputTarget {
  bool isPath = false;
  std::string path;
  display::Point point;

  std::string describe() const;
};

/** One line of an input script. */
struct InputStep {
  enum class Kind { Click, Press, Release, Move, Drag, Type, Key, Host };
  std::int64_t at = 0;  ///< ms after the script starts, on the loop's clock
  Kind kind = Kind::Click;
  InputTarget target;           ///< where (for a drag: where it starts)
  InputTarget to;               ///< where a drag ends
  std::int64_t duration = 300;  ///< how long a drag takes
  std::string text;             ///< typed text; for a host step its verb and words
  int keyCode = 0;              ///< key pressed
  int line = 0;                 ///< line number in the script
};

/**
 * Timed input for automation and tests, one step per line:
 *
 *     # a comment; blank lines are ignored
 *     500   click machine/gameview/layout/bottomBarUI/btnDeal   # a display object by its path of
 *                                                  # names from the stage (here: standalone=true)
 *     900   click 480,320                          # a stage point
 *     1000  press 10,10     / release ... / move ...
 *     1200  drag lobby/map 100,300 400            # from, to, and optionally its duration in ms (300)
 *     1500  type "tp_0"                            # text typed into the focused field (\" \\ \n escapes)
 *     1600  key Enter                              # Enter Escape Backspace Tab Space Left Right Up Down
 *                                                  # Delete Back F1..F12, or one letter or digit
 *     1700  answer OK                              # press that button of the open native alert
 *     1800  page setCurrency user_currency=USD      # the hosting page sends a command (web build)
 *
 * Times are milliseconds from the script's start and never go back. Parsing a bad line is an error
 * naming the source and the line.
 */
class InputScript {
 public:
  static base::Result<InputScript> parse(std::string_view text, std::string_view sourceName);
  static base::Result<InputScript> load(const std::string& path);

  const std::vector<InputStep>& steps() const { return _steps; }
  const std::string& source() const { return _source; }

 private:
  std::string _source;
  std::vector<InputStep> _steps;
};

}  // namespace platform::input
