#pragma once

#include <stdexcept>
#include <string>

namespace platform::assets {

/**
 * Code asked the asset library for something it does not hold: an unknown symbol, or a child that
 * is missing or of another kind. The text names the library file, the symbol, the child and what was
 * expected, e.g. `ui/machine.xml: symbol "VideoPokerMainViewUI": child "infoUI/txtDisplay": missing
 * (a text field was expected)`.
 */
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string symbol, std::string child, std::string expected, std::string problem);

  const std::string& file() const { return _file; }
  const std::string& symbol() const { return _symbol; }
  const std::string& child() const { return _child; }
  const std::string& expected() const { return _expected; }

 private:
  std::string _file;
  std::string _symbol;
  std::string _child;
  std::string _expected;
};

}  // namespace platform::assets
