/*
 * Gets the cipher key out of a settings file: `read` checks the file's mode, loads the whole
 * content and hands it to `parse`, which scans it line by line.
 */
#include "server/core/KeyFile.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/base/Text.hpp"

namespace server::core {

using platform::base::Error;
using platform::base::Result;

namespace {

bool isHexKey(const std::string& value) {
  return value.size() == 32 &&
         std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

// The first `cipherKey` line decides: a bad value there is an error even if a later line holds a
// good one. Lines with another key or no '=' are skipped.
Result<std::string> KeyFile::parse(const std::string& content) {
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string trimmed(platform::base::trim(line));
    if (trimmed.empty() || trimmed.front() == '#') {
      continue;
    }
    const auto equals = trimmed.find('=');
    if (equals == std::string::npos ||
        platform::base::trim(std::string_view(trimmed).substr(0, equals)) != "cipherKey") {
      continue;
    }
    std::string value(platform::base::trim(std::string_view(trimmed).substr(equals + 1)));
    if (!isHexKey(value)) {
      return Error{2, "cipherKey must be 32 hexadecimal digits"};
    }
    // Either case is accepted, but callers get one spelling: "AB" becomes "ab".
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
  }
  return Error{2, "no cipherKey line"};
}

Result<std::string> KeyFile::read(const std::filesystem::path& file) {
  // The key is the protocol's one secret: a copy others can read is a key they hold.
  std::error_code ec;
  const auto perms = std::filesystem::status(file, ec).permissions();
  using std::filesystem::perms;
  // Any group or other bit refuses the file: 0640 leaves 040 after the mask, 0600 leaves nothing.
  // When the status cannot be read, opening the file below decides.
  if (!ec && (perms & (perms::group_all | perms::others_all)) != perms::none) {
    return Error{2, "key file " + file.string() + " is open to other users: make it the owner's only (chmod 600)"};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return Error{2, "cannot read key file " + file.string()};
  }
  std::ostringstream content;
  content << in.rdbuf();
  auto key = parse(content.str());
  // `parse` knows no path, so the file's name is put before its message here.
  if (!key) {
    return Error{2, file.string() + ": " + key.error().message};
  }
  return key;
}

}  // namespace server::core
