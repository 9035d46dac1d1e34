#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/EventDispatcher.hpp"
#include "platform/base/Result.hpp"
#include "platform/net/Loader.hpp"

namespace framework::language {

/**
 * The string tables: chooses the language once, loads that language's table (XLIFF) and answers
 * lookups by key for the rest of the run. The end of a load is the event "completed" or "error"
 * (`QuentaEventType`); a table that loads but is not well-formed XML is an "error" too.
 */
class LangParser : public events::EventDispatcher {
 public:
  /** The tables' file names, relative to the application folder; "$1" stands for the language. */
  static constexpr const char* FILE_URL = "lang/VIDEO_POKER_$1.xml";
  /** What receives a unit's text, by key: the setter of a text field on the screen. */
  using TextFieldMap = std::map<std::string, std::function<void(const std::string&)>>;

  static LangParser& me();
  /** Drops the instance; the next `me()` is a fresh parser with no language chosen (tests of a first start). */
  static void reset();

  LangParser() = default;

  /** The allowed language codes. */
  void initialize(std::vector<std::string> languages);
  /**
   * Chooses the language, once: code when it is one of the allowed codes exactly, otherwise "en".
   * Without allowed codes, or once a language is chosen, nothing changes.
   */
  LangParser& withLang(const std::string& code);
  LangParser& withDict(TextFieldMap map);

  /**
   * Loads the chosen language's table from pattern (with "$1" replaced by the language). Nothing
   * happens without a pattern, a text-field map or a language. With a table loaded already,
   * "completed" is raised at once; otherwise "completed" or "error" follows later, on the loop.
   * A call while a load is under way waits for that load's event.
   */
  void init(const std::string& pattern, platform::net::Loader& loader);

  /** The text of the unit whose key is key; the empty text when there is none or no table. */
  std::string getString(std::string_view key) const;

  const std::string& currentLanguage() const { return _language; }
  void setCurrentLanguage(std::string code) { _language = std::move(code); }
  bool loaded() const { return _table.has_value(); }

  /** Takes a table's text; the units' texts reach the text-field map. No event. */
  platform::base::Status readTable(std::string_view text);

 private:
  void fail(const std::string& why);

  std::optional<std::vector<std::string>> _languages;
  std::string _language;
  std::optional<TextFieldMap> _dict;
  std::optional<std::map<std::string, std::string, std::less<>>> _table;
  bool _loading = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework::language
