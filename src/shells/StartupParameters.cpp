/*
 * Keeps one table of start-up parameters and derives both the console warnings and the help text
 * from it, so an entry added to the table shows up in both. Nothing here applies a parameter: the
 * check reports on a map that is already filled, and the help is plain formatting. The only state
 * is the constant data, with the table built on first use.
 */
#include "shells/StartupParameters.hpp"

#include <algorithm>
#include <array>

namespace shells {

namespace {

using Parameter = StartupParameters::Parameter;

// Static storage keeps the span that languages() returns valid for the whole run. The "lang" entry
// and the last line of the help are filled from here too.
constexpr std::array<std::string_view, 5> kLanguages{"es", "en", "pt", "fr", "de"};

// Returns the same vector at each call. check() depends on that, since it compares iterators taken
// from separate calls, and so does the span that all() hands out.
const std::vector<Parameter>& table() {
  static const std::vector<Parameter> parameters{
      {"standalone", {"true", "false"}, "true: one stage's machine on its own, without the lobby"},
      {"platform", {"android", "ios", "ipad", "web", "desktop"}, "which platform's looks and branches (android)"},
      {"screen", {}, "window size as WIDTHxHEIGHT (960x640 on android and ios; 1024x768 on ipad, web, desktop)"},
      {"lang", {kLanguages.begin(), kLanguages.end()}, "language of the texts (another code gives en)"},
      {"room",
       {"VIDEO_POKER_1", "VIDEO_POKER_2", "VIDEO_POKER_3", "VIDEO_POKER_4", "VIDEO_POKER_5", "VIDEO_POKER_6",
        "VIDEO_POKER_7", "VIDEO_POKER_8"},
       "the stage a machine on its own plays"},
      {"sound", {"true", "false"}, "sound on or off"},
      {"dev", {"0", "1"}, "1: development mode (frame-rate counter, login box, no analytics)"},
      {"session", {}, "session of an embedding page (signs in as that session)"},
      {"uname", {}, "not read"},
      {"fbAppID", {}, "the social network's application id"},
      {"fbName", {}, "player's name when the social session gives none"},
      {"fbEmail", {}, "player's e-mail, likewise"},
      {"fbReferer", {}, "sent to the server after signing in"},
      {"externalPayments", {}, "payments handled by the page"},
  };
  return parameters;
}

// The separator goes in front of a value once the text is no longer empty: "es" and "en" with ", "
// give "es, en", and no values give an empty string.
std::string joined(const std::vector<std::string_view>& values, std::string_view separator) {
  std::string text;
  for (const auto& v : values) text += (text.empty() ? "" : std::string(separator)) + std::string(v);
  return text;
}

}  // namespace

std::span<const Parameter> StartupParameters::all() { return table(); }

std::span<const std::string_view> StartupParameters::languages() { return kLanguages; }

// Problems come out in the map's name order, at most one for each parameter. Names and values must
// match exactly, case included: "sound=True" is reported as not one of true, false.
std::vector<std::string> StartupParameters::check(const std::map<std::string, std::string>& parameters) {
  std::vector<std::string> problems;
  for (const auto& [name, value] : parameters) {
    const auto known = std::find_if(table().begin(), table().end(), [&](const Parameter& p) { return p.name == name; });
    if (known == table().end()) {
      problems.push_back("unknown parameter '" + name + "' (ignored; --help lists them)");
    } else if (!known->values.empty() &&
               std::find(known->values.begin(), known->values.end(), value) == known->values.end()) {
      problems.push_back("'" + name + "=" + value + "' is not one of " + joined(known->values, ", "));
    }
  }
  return problems;
}

std::string StartupParameters::help(std::string_view program) {
  std::string text = "usage: " + std::string(program) + " [options] [name=value ...]\n\n" +
                     "options:\n"
                     "  --headless             no window and no sound device (for scripts, tests and machines\n"
                     "                         without a display)\n"
                     "  --screenshot FILE      save a frame as PNG ...\n"
                     "  --screenshot-after MS  ... this many milliseconds after the start (0)\n"
                     "  --quit-after MS        quit after this many milliseconds\n"
                     "  --script FILE          play timed input from FILE (see src/platform/input/InputScript.hpp)\n"
                     "  --data-dir DIR         where the local stores and logs live\n"
                     "  --help                 this text\n\n"
                     "parameters (name=value):\n";
  for (const auto& p : table()) {
    // More than five values shrink to first..last, so the eight rooms read
    // VIDEO_POKER_1..VIDEO_POKER_8 while the five languages are still listed in full. A longer
    // list must therefore stand in a natural order.
    const std::string values = p.values.empty() ? "TEXT"
                               : p.values.size() > 5
                                   ? std::string(p.values.front()) + ".." + std::string(p.values.back())
                                   : joined(p.values, "|");
    std::string line = "  " + std::string(p.name) + "=" + values;
    // Meanings start at column 30. "  sound=true|false" has 18 characters and is padded; the room
    // line has 35, so its meaning moves to an indented line below.
    if (line.size() < 30)
      line.resize(30, ' ');
    else
      line += "\n" + std::string(30, ' ');
    text += line + std::string(p.meaning) + "\n";
  }
  text += "\nlanguages: " + joined({kLanguages.begin(), kLanguages.end()}, ", ") + "\n";
  return text;
}

}  // namespace shells
