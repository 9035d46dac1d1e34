/*
 * Reads key=value text into a map and answers typed lookups from it. load checks the file and its
 * permissions, reads it whole and hands the text to parse, which splits the lines and registers
 * the cipher key with the trace's mask. The values' form is not checked while loading: cipherKey()
 * tests the key when it is asked for, so a malformed one does not stop the other settings from
 * being read.
 */
#include "platform/settings/DeploymentSettings.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/base/Text.hpp"
#include "platform/runtime/Trace.hpp"

namespace platform::settings {

namespace {

using base::Error;

// load returns 1 and 5 itself and passes on 2 from parse; 3 and 4 come from cipherKey().
enum ErrorCode { kUnreadable = 1, kMalformedLine = 2, kMissingKey = 3, kBadKey = 4, kReadableByOthers = 5 };

}  // namespace

base::Result<DeploymentSettings> DeploymentSettings::load(const std::filesystem::path& file) {
  std::error_code ec;
  // The overloads taking ec report failure through it instead of throwing. _found stays false
  // here, which cipherKey() later uses to word its error.
  if (!std::filesystem::exists(file, ec)) {
    DeploymentSettings empty;
    empty._source = file;
    return empty;
  }
  // The file holds the cipher key: one that others may read is refused, as a key file is.
  using std::filesystem::perms;
  // Mode 0640 has the group's read bit and is refused; 0600 passes.
  const auto mode = std::filesystem::status(file, ec).permissions();
  if (!ec && (mode & (perms::group_read | perms::others_read)) != perms::none)
    return Error{kReadableByOthers,
                 file.string() + " is readable by other users; make it yours alone (chmod 600 " + file.string() + ")"};
  std::ifstream in;
  // A directory or other special file is never opened, so it ends in the "cannot read" error
  // below.
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open()) return Error{kUnreadable, "cannot read " + file.string()};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Error{kUnreadable, "cannot read " + file.string()};
  auto settings = parse(text, file);
  if (settings) settings->_found = true;
  return settings;
}

base::Result<DeploymentSettings> DeploymentSettings::parse(std::string_view text, std::filesystem::path source) {
  DeploymentSettings settings;
  // Set before the loop because the error for a malformed line names the source.
  settings._source = std::move(source);
  settings._found = true;
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    // Without a newline nl is npos and substr takes all that is left, so the last line needs no
    // line end.
    const std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // Blank and comment lines count too, so the number in an error matches the one an editor
    // shows.
    ++lineNo;
    const auto line = base::trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    // A line without '=' gets an empty key, so it meets the same error as "=x".
    const auto key = eq == std::string_view::npos ? std::string_view{} : base::trim(line.substr(0, eq));
    if (key.empty())
      return Error{kMalformedLine,
                   settings._source.string() + " line " + std::to_string(lineNo) + ": expected key=value"};
    // Only the first '=' splits: "a=b=c" stores "b=c" under "a". A '#' after the start of the line
    // belongs to the value, an empty value is kept, and a repeated key keeps its last value.
    settings._values.insert_or_assign(std::string(key), std::string(base::trim(line.substr(eq + 1))));
  }
  // The key is masked in every log line from the moment it is known, valid or not.
  if (auto it = settings._values.find("cipherKey"); it != settings._values.end()) runtime::Trace::addSecret(it->second);
  return settings;
}

// The map's std::less<> lets find take a string_view without building a string.
bool DeploymentSettings::has(std::string_view key) const { return _values.find(key) != _values.end(); }

// Returns a copy, so the result does not depend on the settings or the fallback staying alive.
std::string DeploymentSettings::get(std::string_view key, std::string_view fallback) const {
  const auto it = _values.find(key);
  return it == _values.end() ? std::string(fallback) : it->second;
}

std::optional<int> DeploymentSettings::getInt(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return base::parseNumber<int>(it->second);
}

bool DeploymentSettings::getBool(std::string_view key, bool fallback) const {
  // An absent key gives an empty text, which matches neither list and so ends in the fallback. The
  // comparison is exact: "True" gives the fallback too.
  const std::string v = get(key);
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return fallback;
}

base::Result<std::string> DeploymentSettings::cipherKey() const {
  const auto it = _values.find("cipherKey");
  if (it == _values.end()) {
    // Tells a file without the key from no file at all, since the remedy differs.
    const std::string why = _found ? " has no cipherKey" : " does not exist (./scripts/play creates it with a new key)";
    return Error{kMissingKey, _source.string() + why +
                                  " (it needs cipherKey=<32 hexadecimal digits>, the key shared with the game server)"};
  }
  const std::string& key = it->second;
  // all_of holds for an empty key, so the length test is what refuses it: the message then says 0
  // characters and nothing about hexadecimal. The message gives only the length, never the key.
  const bool hex =
      std::all_of(key.begin(), key.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (key.size() != 32 || !hex)
    return Error{kBadKey, "cipherKey in " + _source.string() + " must be exactly 32 hexadecimal digits (it has " +
                              std::to_string(key.size()) + " characters" + (hex ? "" : ", not all hexadecimal") + ")"};
  return key;
}

}  // namespace platform::settings
