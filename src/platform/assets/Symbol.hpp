#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ChildKind.hpp"
#include "platform/assets/SymbolDef.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Timeline.hpp"

namespace platform::assets {

/**
 * A symbol of the library, ready to make instances: a sprite with its children, or a clip with its
 * timeline. Made by the library once its files are checked; shared by every instance, which keeps
 * it alive.
 */
class Symbol : public std::enable_shared_from_this<Symbol> {
 public:
  /** A named child on any of the symbol's frames. */
  struct Child {
    std::string name;
    ChildKind kind = ChildKind::Any;
    std::shared_ptr<const Symbol> symbol;  ///< the symbol of a nested instance or sprite
    std::vector<SymbolDef::FrameRange> frames;
  };

  /** What makes one child's display object. */
  using Maker = std::function<display::DisplayObjectPtr()>;

  Symbol(SymbolDef def, std::vector<Maker> makers, std::vector<std::shared_ptr<const Symbol>> nested);

  const std::string& className() const { return _def.className; }
  /** The library file that defines the symbol. */
  const std::string& file() const { return _def.source.file; }
  bool isClip() const { return _def.kind == SymbolDef::Kind::Clip; }
  bool isButton() const { return _def.button; }
  double width() const { return _def.width; }
  double height() const { return _def.height; }
  double originX() const { return _def.originX; }
  double originY() const { return _def.originY; }
  int totalFrames() const { return _def.frames; }
  const SymbolDef& definition() const { return _def; }

  const std::vector<Child>& children() const { return _children; }
  /** The symbols drawn inside this one, as instances or sprites, named or not. */
  const std::vector<std::shared_ptr<const Symbol>>& uses() const { return _uses; }
  /** The named child, or null. */
  const Child* child(std::string_view name) const;

  /** A new instance: a `SymbolClip` for a clip, a `SymbolSprite` otherwise. */
  std::shared_ptr<display::Sprite> instantiate() const;

 private:
  void buildTimeline();
  display::ChildState resolve(const SymbolDef::Key& key, const display::ChildState& before) const;

  SymbolDef _def;
  std::vector<Maker> _makers;  ///< one per child of the definition, in order
  std::vector<Child> _children;
  std::vector<std::shared_ptr<const Symbol>> _uses;
  std::shared_ptr<const display::Timeline> _timeline;
};

}  // namespace platform::assets
