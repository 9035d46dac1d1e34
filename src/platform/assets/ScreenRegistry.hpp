#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/base/Result.hpp"

namespace platform::assets {

/**
 * The program's screens and windows, each registered once by its declaration (`ScreenSpec`): what
 * checks a library against everything the code will ask of it, and finds what the library draws that
 * no screen uses.
 */
class ScreenRegistry {
 public:
  /** The screens, each given once (a screen given twice is a fault of the list). */
  ScreenRegistry(std::initializer_list<const ScreenSpec*> screens);

  const std::vector<const ScreenSpec*>& screens() const { return _screens; }

  /** Every registered screen checked against the library (`AssetLibrary::check`); all problems at once. */
  base::Status check(const AssetLibrary& library) const;
  /**
   * The library's symbols no screen uses, in name order: neither a registered screen's symbol nor drawn
   * inside one (as an instance or a sprite, at any depth).
   */
  std::vector<std::string> unusedSymbols(const AssetLibrary& library) const;

 private:
  std::vector<const ScreenSpec*> _screens;
};

}  // namespace platform::assets
