/*
 * Composes the exception's text from the parts that are known, leaving out the empty ones, and
 * keeps the parts for separate reading.
 */
#include "platform/assets/AssetError.hpp"

namespace platform::assets {

namespace {

std::string describe(const std::string& file, const std::string& symbol, const std::string& child,
                     const std::string& expected, const std::string& problem) {
  std::string text = file.empty() ? std::string("asset library") : file;
  text += ": ";
  if (!symbol.empty()) text += "symbol \"" + symbol + "\": ";
  if (!child.empty()) text += "child \"" + child + "\": ";
  text += problem;
  if (!expected.empty()) text += " (" + expected + " was expected)";
  return text;
}

}  // namespace

// The base class is initialised before the members, so describe still sees the strings whole; only
// afterwards are they moved from.
AssetError::AssetError(std::string file, std::string symbol, std::string child, std::string expected,
                       std::string problem)
    : std::runtime_error(describe(file, symbol, child, expected, problem)),
      _file(std::move(file)),
      _symbol(std::move(symbol)),
      _child(std::move(child)),
      _expected(std::move(expected)) {}

}  // namespace platform::assets
