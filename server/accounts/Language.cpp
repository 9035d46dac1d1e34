/*
 * Holds one table of language codes and guest words, from which it checks codes, builds default
 * names and recognises them again when an account changes language.
 */
#include "server/accounts/Language.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace server::accounts {

namespace {

// The first entry doubles as the fallback in guestName, so its place matters.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kGuestWords{
    {{"es", "Invitado"}, {"en", "Guest"}, {"pt", "Convidado"}, {"fr", "Invité"}, {"de", "Gast"}}};

// Tries the name in every language, since the account's stored language need not be the one it was
// named in.
bool hasDefaultGuestName(const Account& account) {
  return std::any_of(kGuestWords.begin(), kGuestWords.end(),
                     [&](const auto& word) { return account.nombre == Language::guestName(account.id, word.first); });
}

}  // namespace

bool Language::known(std::string_view code) {
  return std::any_of(kGuestWords.begin(), kGuestWords.end(), [&](const auto& word) { return word.first == code; });
}

std::string Language::guestName(std::int64_t id, std::string_view code) {
  auto word = std::find_if(kGuestWords.begin(), kGuestWords.end(), [&](const auto& w) { return w.first == code; });
  if (word == kGuestWords.end()) word = kGuestWords.begin();
  return std::string(word->second) + " " + std::to_string(id);
}

bool Language::take(Account& account, std::string_view code) {
  if (!known(code)) return false;
  bool changed = account.idIdioma != code;
  // The language is stored for every kind of account, while the renaming below leaves Facebook
  // accounts out. Guest 7 named "Guest 7" who sends "de" becomes "Gast 7".
  account.idIdioma = std::string(code);
  // A player who chose a name keeps it; only the name the server gave is translated.
  if (account.kind != AccountKind::Facebook && hasDefaultGuestName(account)) {
    const std::string name = guestName(account.id, code);
    changed = changed || account.nombre != name;
    account.nombre = name;
  }
  return changed;
}

}  // namespace server::accounts
