#pragma once

#include "platform/assets/Symbol.hpp"

namespace platform::assets {

/** A display object made from a library symbol; lets errors name the symbol and its file. */
class SymbolInstance {
 public:
  virtual ~SymbolInstance() = default;
  virtual const Symbol& symbol() const = 0;
};

}  // namespace platform::assets
