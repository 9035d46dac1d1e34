/*
 * Turns the name given at a zone login into an account kind and the key or id that goes with it.
 * `parse` handles the plain-text session form first, then deciphers everything else and tells the
 * kinds apart by prefix. Each refusal goes through `refused` with a fixed text, so no part of the
 * name reaches the error.
 */
#include "server/zone/LoginName.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

#include "platform/base/Text.hpp"
#include "platform/cipher/Hex.hpp"
#include "server/ext/ServerErrors.hpp"

namespace server::zone {

using accounts::AccountKind;
using platform::base::Error;
using platform::base::Result;

namespace {

constexpr std::size_t kMaxSession = 256;
constexpr std::size_t kMaxFacebookDigits = 20;

// Empty text is not a number here, and taking unsigned char keeps bytes above 0x7f valid for
// `isdigit`.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  return platform::cipher::Hex::encode(std::string_view(reinterpret_cast<const char*>(digest), length));
}

Error refused(const std::string& why) { return Error{ext::LOGIN_ERROR, why}; }

// Accepts 1 to 256 visible ASCII characters, without spaces, and keeps only their SHA-256 digest
// as the key.
Result<LoginName> sessionLogin(std::string_view session) {
  const bool printable =
      std::all_of(session.begin(), session.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
  if (session.empty() || session.size() > kMaxSession || !printable) {
    return refused("malformed session login");
  }
  return LoginName{AccountKind::Session, std::nullopt, sha256Hex(session), "zv_<session>"};
}

Result<LoginName> guestLogin(std::string_view digits) {
  if (digits.empty()) {
    return LoginName{AccountKind::Guest, std::nullopt, std::nullopt, "an_"};
  }
  const auto id = platform::base::parseNumber<std::int64_t>(digits);
  // The digit test also rules out signs; the upper limit is the largest signed 32-bit value.
  if (!allDigits(digits) || !id || *id < 1 || *id > 2147483647) {
    return refused("malformed guest login");
  }
  return LoginName{AccountKind::Guest, *id, std::nullopt, "an_" + std::to_string(*id)};
}

}  // namespace

Result<LoginName> LoginName::parse(std::string_view nick, const platform::cipher::Aes128Ecb& cipher) {
  // Has to precede the deciphering, because this form arrives as plain text.
  if (nick.starts_with("zv_")) {
    return sessionLogin(nick.substr(3));
  }
  auto plain = cipher.decryptFromHex(nick);
  if (!plain) {
    return refused("the login name cannot be deciphered");
  }
  const std::string_view name = *plain;
  if (name.starts_with("an_")) {
    return guestLogin(name.substr(3));
  }
  if (name == "tp_0" || name == "tp_1") {
    // Both names share the key "tp"; they differ only in the log name and the tutorial flag.
    return LoginName{AccountKind::Standalone, std::nullopt, std::string("tp"), std::string(name), name == "tp_1"};
  }
  if (name.starts_with("fb_")) {
    const std::string_view id = name.substr(3);
    // The id stays text, since 20 digits can exceed a 64-bit integer.
    if (!allDigits(id) || id.size() > kMaxFacebookDigits) {
      return refused("malformed social-network login");
    }
    return LoginName{AccountKind::Facebook, std::nullopt, std::string(id), "fb_" + std::string(id)};
  }
  return refused("unknown kind of login name");
}

}  // namespace server::zone
