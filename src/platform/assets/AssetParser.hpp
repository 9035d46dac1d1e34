#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/SymbolDef.hpp"

namespace pugi {
class xml_node;
}

namespace platform::assets {

/**
 * Reads library files into symbol definitions. It checks what one file can tell: well-formed XML,
 * known elements and attributes, numbers, colours and frame numbers within the symbol. What needs the
 * whole library (unknown or duplicate symbols, nesting cycles, pictures) is checked by the library.
 * Every problem is kept, each naming the file and line, the symbol and the child.
 */
class AssetParser {
 public:
  /** Parses the text of one file; `file` is the name errors give. */
  void parse(std::string_view file, std::string_view text);

  std::vector<SymbolDef>& symbols() { return _symbols; }
  const std::vector<std::string>& problems() const { return _problems; }

  /** "file:line: symbol "S": child "c": message", leaving out what is empty. */
  static std::string describe(const SymbolDef::Source& where, std::string_view symbol, std::string_view child,
                              std::string_view message);

  /** The state of the file being read; internal to the parser. */
  struct Context;

 private:
  void parseSymbol(Context& ctx, const pugi::xml_node& node);
  void parseChildren(Context& ctx, const pugi::xml_node& node, SymbolDef& symbol);
  bool parseChild(Context& ctx, const pugi::xml_node& node, SymbolDef::Child& child);
  void checkFrames(Context& ctx, const SymbolDef& symbol);

  std::vector<SymbolDef> _symbols;
  std::vector<std::string> _problems;
};

}  // namespace platform::assets
