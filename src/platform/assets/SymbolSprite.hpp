#pragma once

#include <memory>

#include "platform/assets/SymbolInstance.hpp"
#include "platform/display/Sprite.hpp"

namespace platform::assets {

/** An instance of a sprite symbol: its children are made once, with the instance. */
class SymbolSprite : public display::Sprite, public SymbolInstance {
 public:
  explicit SymbolSprite(std::shared_ptr<const Symbol> symbol) : _symbol(std::move(symbol)) {}

  const Symbol& symbol() const override { return *_symbol; }

 private:
  std::shared_ptr<const Symbol> _symbol;
};

}  // namespace platform::assets
