/*
 * Turns the command-line words into one LaunchOptions value, or an error for the first word it
 * cannot accept. The argc/argv overload only copies the words into strings; the vector overload
 * does the parsing in one pass from left to right. Nothing here acts on an option or prints: help
 * is just a flag, and the usage text and errors go back to the caller.
 */
#include "platform/runtime/LaunchOptions.hpp"

#include "platform/base/Text.hpp"

namespace platform::runtime {

namespace {

using base::Error;

// Accepts 0 and up; the option's name is passed in only for the error message.
base::Result<std::int64_t> parseMs(const std::string& option, const std::string& text) {
  const auto ms = base::parseNumber<std::int64_t>(text);
  if (!ms || *ms < 0) return Error{1, option + " expects a number of milliseconds, got '" + text + "'"};
  return *ms;
}

}  // namespace

base::Result<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args) {
  LaunchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    // Splits at the first '=', so "a=b=c" stores "b=c" under "a", and "a=" stores an empty value.
    // "=5" has no name and "-x=1" starts with a dash, so both are refused.
    if (arg.rfind("--", 0) != 0) {
      const auto eq = arg.find('=');
      if (eq == std::string::npos || eq == 0 || arg[0] == '-')
        return Error{1, "unexpected argument '" + arg + "' (start-up parameters are written name=value)"};
      options.parameters[arg.substr(0, eq)] = arg.substr(eq + 1);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    if (name == "--headless") {
      if (inlineValue) return Error{1, "--headless takes no value"};
      options.headless = true;
      continue;
    }
    const bool known = name == "--screenshot" || name == "--screenshot-after" || name == "--quit-after" ||
                       name == "--script" || name == "--data-dir";
    if (!known) return Error{1, "unknown option '" + name + "'"};
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Moves i past the value, so the loop does not read it again as an argument of its own.
      value = args[++i];
    } else {
      return Error{1, name + " needs a value"};
    }
    // Catches "--script=" as well as an empty word after the option.
    if (value.empty()) return Error{1, name + " needs a value"};
    if (name == "--screenshot") {
      options.screenshot = value;
    } else if (name == "--script") {
      options.script = value;
    } else if (name == "--data-dir") {
      options.dataDir = value;
    } else {
      // Only the two millisecond options get here, because `known` has limited the names. A name
      // added there needs its own branch above, or its value is read as a number and lands in
      // screenshotAfter.
      auto ms = parseMs(name, value);
      if (!ms) return ms.error();
      (name == "--quit-after" ? options.quitAfter : options.screenshotAfter) = *ms;
    }
  }
  return options;
}

base::Result<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is by convention the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args);
}

std::string LaunchOptions::usage(const std::string& program) {
  return "usage: " + program +
         " [--headless] [--screenshot FILE] [--screenshot-after MS] [--quit-after MS]\n"
         "       [--script FILE] [--data-dir DIR] [--help] [name=value ...]";
}

}  // namespace platform::runtime
