/*
 * Converts between name/value pairs and query text. Splitting on separators happens before
 * decoding, and encoding before joining, so an encoded "&" or "=" inside a value is not mistaken
 * for a separator.
 */
#include "platform/net/HttpClient.hpp"

#include <cctype>

namespace platform::net {

std::string urlEncoded(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: "&" is 0x26, so it
      // becomes %26.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string urlDecoded(const std::string& value) {
  std::string out;
  const auto hex = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
      out += static_cast<char>(hex(value[i + 1]) * 16 + hex(value[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t at = 0;
  // For "a=1&b=2" the parts end at 3 and 7; at then becomes 8, past the size of 7, and the loop
  // stops. Empty parts, as in "a&&b", are skipped.
  while (at <= query.size()) {
    const std::size_t end = std::min(query.find('&', at), query.size());
    const std::string part = query.substr(at, end - at);
    if (!part.empty()) {
      const std::size_t eq = part.find('=');
      pairs.emplace_back(urlDecoded(part.substr(0, eq)),
                         eq == std::string::npos ? "" : urlDecoded(part.substr(eq + 1)));
    }
    at = end + 1;
  }
  return pairs;
}

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    out += urlEncoded(name) + "=" + urlEncoded(value);
  }
  return out;
}

}  // namespace platform::net
