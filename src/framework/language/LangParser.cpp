/*
 * Keeps one language's string table in memory and feeds its texts to lookups and to the screen's
 * text fields. The expected order is `initialize`, `withLang`, `withDict`, then `init`, which does
 * nothing while the language or the field map is missing. `init` loads the file and hands it to
 * `readTable`, which fills `_table`; listeners then get "completed" or "error". Until a table is
 * in, `getString` answers with empty text.
 */
#include "framework/language/LangParser.hpp"

#include <algorithm>
#include <pugixml.hpp>

#include "framework/events/QuentaEventType.hpp"
#include "framework/tools/output.hpp"
#include "platform/base/Text.hpp"

namespace framework::language {

namespace {

using events::QuentaEvent;
using events::QuentaEventType;

// Joins only the direct text and CDATA parts of `source`, then trims the ends: " Deal " followed
// by CDATA "& draw" gives "Deal & draw". Text inside nested elements is left out, and a unit
// without a `source` gives empty text.
std::string sourceText(const pugi::xml_node& unit) {
  std::string text;
  for (const auto& part : unit.child("source").children())
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
  return std::string(platform::base::trim(text));
}

// The language becomes part of a file name: only a plain code may.
bool isPlainCode(const std::string& code) {
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The search resumes after the inserted text, so a replacement that contains the marker cannot
// loop forever. With "es", "VIDEO_POKER_$1.xml" becomes "VIDEO_POKER_es.xml".
std::string replaced(std::string text, const std::string& marker, const std::string& with) {
  for (auto pos = text.find(marker); pos != std::string::npos; pos = text.find(marker, pos + with.size()))
    text.replace(pos, marker.size(), with);
  return text;
}

}  // namespace

namespace {

std::unique_ptr<LangParser>& instance() {
  static std::unique_ptr<LangParser> parser;
  return parser;
}

}  // namespace

LangParser& LangParser::me() {
  auto& parser = instance();
  if (!parser) parser = std::make_unique<LangParser>();
  return *parser;
}

// Destroys the parser, so references obtained from `me()` earlier must not be used afterwards.
void LangParser::reset() { instance().reset(); }

void LangParser::initialize(std::vector<std::string> languages) { _languages = std::move(languages); }

LangParser& LangParser::withLang(const std::string& code) {
  if (!_languages || !_language.empty()) return *this;
  // The comparison is exact: with "es" allowed, "ES" falls back to "en", which is chosen even if
  // the list lacks it.
  const bool allowed = std::find(_languages->begin(), _languages->end(), code) != _languages->end();
  _language = allowed ? code : "en";
  return *this;
}

LangParser& LangParser::withDict(TextFieldMap map) {
  _dict = std::move(map);
  return *this;
}

void LangParser::init(const std::string& pattern, platform::net::Loader& loader) {
  if (pattern.empty() || !_dict || _language.empty()) return;
  if (_table) {
    dispatchEvent(QuentaEvent(QuentaEventType::COMPLETED));
    return;
  }
  if (_loading) return;
  const std::string url = replaced(pattern, "$1", _language);
  // `setCurrentLanguage` takes any text, so the code is checked here, just before it is used in a
  // path.
  if (!isPlainCode(_language)) {
    fail("the language '" + _language + "' is not a language code");
    return;
  }
  _loading = true;
  std::weak_ptr<bool> alive = _alive;
  loader.loadText(url, [this, alive, url](platform::base::Result<std::string> text) {
    // The parser may have been dropped by `reset()` during the load; its members must not be
    // touched then.
    if (alive.expired()) return;
    // Cleared before any event goes out, so an "error" listener can call `init` again and start a
    // new load.
    _loading = false;
    if (!text) return fail("cannot load " + url + ": " + text.error().message);
    if (auto status = readTable(*text); !status) return fail(url + " " + status.error().message);
    dispatchEvent(QuentaEvent(QuentaEventType::COMPLETED));
  });
}

void LangParser::fail(const std::string& why) {
  tools::output("LangParser: " + why);
  dispatchEvent(QuentaEvent(QuentaEventType::ERROR));
}

platform::base::Status LangParser::readTable(std::string_view text) {
  pugi::xml_document doc;
  const auto parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed || !doc.document_element())
    return platform::base::Error{1, std::string("is not well-formed XML (") + parsed.description() + " at offset " +
                                        std::to_string(parsed.offset) + ")"};
  // The new table is built aside and replaces `_table` only after a successful parse, so malformed
  // text leaves an earlier table intact.
  std::map<std::string, std::string, std::less<>> table;
  std::vector<std::pair<std::string, std::string>> units;  // in file order, for the text fields
  for (const auto& body : doc.select_nodes("//body")) {
    for (const auto& unit : body.node().children("trans-unit")) {
      const std::string key = unit.attribute("resname").value();
      std::string value = sourceText(unit);
      units.emplace_back(key, value);
      table.emplace(key, std::move(value));  // a repeated key keeps its first text
    }
  }
  if (units.empty()) tools::output("LangParser: the string table holds no units");
  // Stored before the setters run, so a setter that calls `getString` already finds the new texts.
  _table = std::move(table);
  // Fields receive units in file order, repeats included. If a key occurs with "A" and then "B",
  // its field ends up showing "B" while `getString` returns "A".
  if (_dict)
    for (const auto& [key, value] : units)
      if (auto it = _dict->find(key); it != _dict->end() && it->second) it->second(value);
  return platform::base::okStatus();
}

std::string LangParser::getString(std::string_view key) const {
  if (!_table) return {};
  const auto it = _table->find(key);
  return it == _table->end() ? std::string{} : it->second;
}

}  // namespace framework::language
