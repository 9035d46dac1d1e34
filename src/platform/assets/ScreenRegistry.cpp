/*
 * Holds the declared screens and compares them with a library both ways: whether the library
 * satisfies each screen, and which of its symbols cannot be reached from any screen.
 */
#include "platform/assets/ScreenRegistry.hpp"

#include <algorithm>
#include <cassert>
#include <set>

namespace platform::assets {

ScreenRegistry::ScreenRegistry(std::initializer_list<const ScreenSpec*> screens) : _screens(screens) {
  for (auto it = _screens.begin(); it != _screens.end(); ++it) {
    assert(*it && "a registered screen has a declaration");
    // The search covers just the entries before this one, so ending at `it` means no earlier
    // match; duplicates are judged by declaration address, not by name.
    assert(std::find(_screens.begin(), it, *it) == it && "a screen is registered once");
  }
}

base::Status ScreenRegistry::check(const AssetLibrary& library) const {
  std::string problems;
  for (const ScreenSpec* screen : _screens) {
    const auto status = library.check(*screen);
    if (status) continue;
    if (!problems.empty()) problems += "\n";
    problems += status.error().message;
  }
  if (problems.empty()) return base::okStatus();
  return base::Error{4, problems};
}

std::vector<std::string> ScreenRegistry::unusedSymbols(const AssetLibrary& library) const {
  std::set<std::string, std::less<>> used;
  std::vector<const Symbol*> pending;
  const auto use = [&](const Symbol* symbol) {
    // Marking a symbol as used before queuing it expands it once, however many symbols draw it, so
    // the loop below ends; null is skipped.
    if (symbol && used.insert(symbol->className()).second) pending.push_back(symbol);
  };
  for (const ScreenSpec* screen : _screens) use(library.find(screen->symbol).get());
  while (!pending.empty()) {
    const Symbol* symbol = pending.back();
    pending.pop_back();
    for (const auto& inside : symbol->uses()) use(inside.get());
  }
  std::vector<std::string> unused;
  for (const auto& name : library.classNames())
    if (!used.contains(name)) unused.push_back(name);
  return unused;
}

}  // namespace platform::assets
