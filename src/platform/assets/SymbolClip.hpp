#pragma once

#include <memory>

#include "platform/assets/SymbolInstance.hpp"
#include "platform/display/MovieClip.hpp"

namespace platform::assets {

/** An instance of a clip symbol: a movie clip over the symbol's shared timeline. */
class SymbolClip : public display::MovieClip, public SymbolInstance {
 public:
  SymbolClip(std::shared_ptr<const Symbol> symbol, std::shared_ptr<const display::Timeline> timeline)
      : display::MovieClip(std::move(timeline)), _symbol(std::move(symbol)) {}

  const Symbol& symbol() const override { return *_symbol; }

 private:
  std::shared_ptr<const Symbol> _symbol;
};

}  // namespace platform::assets
