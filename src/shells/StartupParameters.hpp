#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shells {

/**
 * The start-up parameters the program takes as name=value, with the values each may hold (none
 * listed: any text), for `--help` and for naming on the console a parameter the program does not
 * know or a value outside its set.
 */
class StartupParameters {
 public:
  struct Parameter {
    std::string_view name;
    std::vector<std::string_view> values;  ///< empty: any text
    std::string_view meaning;
  };

  static std::span<const Parameter> all();
  /** The languages of the string tables. */
  static std::span<const std::string_view> languages();

  /** One line per parameter that is unknown or holds a value outside its set; empty when all fit. */
  static std::vector<std::string> check(const std::map<std::string, std::string>& parameters);
  /** The program's help: its options, the parameters with their values, the languages. */
  static std::string help(std::string_view program);
};

}  // namespace shells
