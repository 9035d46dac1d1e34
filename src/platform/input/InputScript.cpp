/*
 * Turns the text of an input script into a list of timed steps, or into an error for the first bad
 * line, in which case no partial script is returned. The file loader hands its bytes to the
 * parser, which splits each line into words, reads the time and the action, then checks the
 * arguments that action takes. A quoted word carries a leading quote mark from the splitter
 * onwards, and the later checks use it to tell typed text from a path or point.
 */
#include "platform/input/InputScript.hpp"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/Text.hpp"
#include "platform/display/KeyboardEvent.hpp"

namespace platform::input {

namespace {

using display::KeyboardEvent;

/** Splits into words; a word in double quotes may hold blanks and the escapes \" \\ \n. */
bool words(std::string_view s, std::vector<std::string>& out, std::string& error) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    // A # begins a comment only where a word would start; inside a word, as in a#b, it is an
    // ordinary character.
    if (s[i] == '#') break;
    std::string w;
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < s.size()) {
          const char e = s[i++];
          // Only n has a meaning of its own here. Any other escaped character stands for itself,
          // which covers the quote and the backslash.
          w += e == 'n' ? '\n' : e;
        } else {
          w += c;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
      // Because of the mark, an empty pair of quotes still yields a word, one character long.
      out.push_back("\"" + w);  // marks a quoted word
      continue;
    }
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) w += s[i++];
    out.push_back(w);
  }
  return true;
}

// On failure v keeps its old value, so a default set by the caller survives.
bool number(std::string_view s, std::int64_t& v) {
  const auto read = base::parseNumber<std::int64_t>(s);
  v = read.value_or(v);
  return read.has_value();
}

bool decimal(std::string_view s, double& v) {
  const auto read = base::parseNumber<double>(s);
  v = read.value_or(v);
  return read.has_value();
}

// A comma decides the reading: 480,320 becomes a point, while a word with a comma that does not
// read as two numbers is an error and is never tried as a path. Paths therefore cannot contain
// commas.
bool target(const std::string& w, InputTarget& t, std::string& error) {
  if (w.empty() || w[0] == '"') {
    error = "expected a path or a point x,y";
    return false;
  }
  const auto comma = w.find(',');
  double x = 0, y = 0;
  if (comma != std::string::npos && decimal(std::string_view(w).substr(0, comma), x) &&
      decimal(std::string_view(w).substr(comma + 1), y)) {
    t = {false, {}, {x, y}};
    return true;
  }
  if (comma != std::string::npos) {
    error = "bad point '" + w + "'";
    return false;
  }
  t = {true, w, {}};
  return true;
}

// Returns 0 for an unknown name, which the parser reports as an error. Names match in either case.
int keyNamed(const std::string& name) {
  static const std::map<std::string, int> keys{
      {"enter", KeyboardEvent::ENTER},   {"escape", KeyboardEvent::ESCAPE}, {"backspace", KeyboardEvent::BACKSPACE},
      {"tab", KeyboardEvent::TAB},       {"space", KeyboardEvent::SPACE},   {"left", KeyboardEvent::LEFT},
      {"right", KeyboardEvent::RIGHT},   {"up", KeyboardEvent::UP},         {"down", KeyboardEvent::DOWN},
      {"delete", KeyboardEvent::DELETE}, {"back", KeyboardEvent::BACK}};
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (auto it = keys.find(lower); it != keys.end()) return it->second;
  // f5 gives F1 + 4. A lone f is too short for this branch and falls through to the letter keys.
  if (lower.size() >= 2 && lower[0] == 'f') {
    std::int64_t n = 0;
    if (number(std::string_view(lower).substr(1), n) && n >= 1 && n <= 12) return KeyboardEvent::F1 + int(n) - 1;
  }
  // Letters map to their upper case code, so a and A both give 65.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  return 0;
}

}  // namespace

std::string InputTarget::describe() const {
  if (isPath) return "'" + path + "'";
  std::ostringstream s;
  s << point.x << "," << point.y;
  return s.str();
}

base::Result<InputScript> InputScript::parse(std::string_view text, std::string_view sourceName) {
  InputScript script;
  script._source = std::string(sourceName);
  std::int64_t last = 0;
  int lineNo = 0;
  std::size_t pos = 0;
  // The position goes one past the end after the last line, which ends the loop. Text that ends in
  // a line break yields one more empty line, and that is skipped below.
  while (pos <= text.size()) {
    const auto nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Blank and comment lines count too, so errors and steps carry the line number seen in the
    // source.
    ++lineNo;
    const auto bad = [&](const std::string& what) {
      return base::Error{1, script._source + ":" + std::to_string(lineNo) + ": " + what};
    };
    std::vector<std::string> w;
    std::string error;
    if (!words(base::trim(raw), w, error)) return bad(error);
    if (w.empty()) continue;
    InputStep step;
    step.line = lineNo;
    if (!number(w[0], step.at) || step.at < 0) return bad("expected a time in ms, got '" + w[0] + "'");
    // Equal times are accepted; only going back is refused.
    if (step.at < last) return bad("time " + w[0] + " is earlier than the step before");
    last = step.at;
    if (w.size() < 2) return bad("missing action after the time");
    const std::string& action = w[1];
    // The time and the action are not counted, so the first argument is w[2].
    const std::size_t args = w.size() - 2;
    if (action == "click" || action == "press" || action == "release" || action == "move") {
      step.kind = action == "click"     ? InputStep::Kind::Click
                  : action == "press"   ? InputStep::Kind::Press
                  : action == "release" ? InputStep::Kind::Release
                                        : InputStep::Kind::Move;
      if (args != 1) return bad(action + " takes one path or point");
      if (!target(w[2], step.target, error)) return bad(error);
    } else if (action == "drag") {
      step.kind = InputStep::Kind::Drag;
      if (args != 2 && args != 3) return bad("drag takes a start, an end and optionally a duration in ms");
      if (!target(w[2], step.target, error) || !target(w[3], step.to, error)) return bad(error);
      // Without a third argument the step keeps its default duration. A duration of 0 is accepted.
      if (args == 3 && (!number(w[4], step.duration) || step.duration < 0))
        return bad("bad drag duration '" + w[4] + "'");
    } else if (action == "type") {
      step.kind = InputStep::Kind::Type;
      if (args != 1 || w[2].empty() || w[2][0] != '"') return bad("type takes one text in double quotes");
      // Drops the quote mark the splitter put in front, leaving just the text to type.
      step.text = w[2].substr(1);
    } else if (action == "key") {
      step.kind = InputStep::Kind::Key;
      if (args != 1) return bad("key takes one key name");
      step.keyCode = keyNamed(w[2]);
      if (step.keyCode == 0) return bad("unknown key '" + w[2] + "'");
    } else if (action == "answer" || action == "page") {
      step.kind = InputStep::Kind::Host;
      if (args < 1) return bad(action + " takes what to send to the device or the page");
      step.text = action;
      // Words are joined again with single blanks, so the player can split the verb off at the
      // first one.
      for (std::size_t i = 2; i < w.size(); ++i) step.text += " " + w[i];
    } else {
      return bad("unknown action '" + action + "'");
    }
    script._steps.push_back(std::move(step));
  }
  return script;
}

base::Result<InputScript> InputScript::load(const std::string& path) {
  // Bytes are read unchanged. A carriage return before a line break counts as a blank when the
  // line is split.
  std::ifstream in(path, std::ios::binary);
  if (!in) return base::Error{1, "cannot read input script '" + path + "'"};
  std::ostringstream buf;
  buf << in.rdbuf();
  return parse(buf.str(), path);
}

}  // namespace platform::input
