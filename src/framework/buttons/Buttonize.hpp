#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/buttons/ButtonizeColors.hpp"
#include "framework/buttons/ButtonizeFilter.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace framework::buttons {

/**
 * Turns editor-drawn clips into buttons.
 *
 * A full button (`create`) has three looks, idle (frame 1), hover (frame 2) and pressed, each with a
 * filter and a label colour taken from `filters` and `colors` at the moment the look is applied, so a
 * new setting reaches every button at its next look. It can be disabled (grey, frame 1, deaf to the
 * pointer) and enabled again. A simple button (`createSimple`) only gets the hand cursor, a click, an
 * optional label and, on the web, a slight enlargement under the pointer.
 *
 * Buttonize remembers the handlers it gave each object, so `remove` and `removeSimple` undo exactly
 * those, however often the object was made a button.
 */
class Buttonize {
 public:
  using ClickHandler = std::function<void(platform::display::MouseEvent&)>;

  /** The name of the picture `disable` and `enable` lay over a button on Android. */
  static constexpr const char* SNAPSHOT_NAME = "buttonizeSnapshot";
  /** How far a hovered button's label moves down. */
  static constexpr double HOVER_LABEL_OFFSET = 3;
  static constexpr double SIMPLE_HOVER_SCALE = 1.2;

  static Buttonize& me();

  Buttonize(const Buttonize&) = delete;
  Buttonize& operator=(const Buttonize&) = delete;

  /**
   * Makes a full button of an editor-drawn clip; any other interactive object gets no handler. In
   * either case the object takes the pointer and shows the idle filter. A label (an empty one too)
   * goes into the clip's "label" field, centred vertically.
   */
  void create(const std::shared_ptr<platform::display::DisplayObject>& clip, ClickHandler onClick,
              std::optional<std::string> label = std::nullopt);
  void createSimple(const std::shared_ptr<platform::display::DisplayObject>& element, ClickHandler clickListener,
                    const std::string& label = "");
  /** Takes away the click and enlargement handlers of a simple button; button mode stays. */
  void removeSimple(const std::shared_ptr<platform::display::DisplayObject>& element);
  /** Turns a full button back into a plain clip, disabling it first when asked. */
  void remove(const std::shared_ptr<platform::display::DisplayObject>& clip, bool disable = false);

  void disable(const std::shared_ptr<platform::display::DisplayObject>& clip);
  void enable(const std::shared_ptr<platform::display::DisplayObject>& clip);

  const std::optional<ButtonizeFilter>& filters() const { return _filters; }
  void setFilters(std::optional<ButtonizeFilter> filters) { _filters = std::move(filters); }
  const std::optional<ButtonizeColors>& colors() const { return _colors; }
  void setColors(std::optional<ButtonizeColors> colors) { _colors = std::move(colors); }

 private:
  Buttonize() = default;

  struct Registration {
    std::weak_ptr<platform::display::DisplayObject> object;
    std::vector<std::pair<std::string, platform::display::ListenerId>> listeners;
  };

  void listen(platform::display::DisplayObject& object, const char* type,
              std::function<void(platform::display::MouseEvent&)> fn);
  void unlisten(platform::display::DisplayObject& object);

  void onOver(platform::display::MovieClip& clip);
  void onOut(platform::display::MovieClip& clip);
  void onDown(platform::display::MovieClip& clip);
  void onUp(platform::display::MovieClip& clip);

  /** Sets the object's filters to the one filter of a slot (none when the slot is empty). */
  static void applyFilter(platform::display::DisplayObject& object, const platform::display::BitmapFilterPtr& filter);
  static std::shared_ptr<platform::display::TextField> labelOf(const platform::display::DisplayObject& object);
  static void centreLabel(const platform::display::DisplayObject& button, platform::display::TextField& label);
  static void replaceSnapshot(platform::display::DisplayObject& clip);
  static bool isPlatform(const char* name);

  std::optional<ButtonizeFilter> _filters;
  std::optional<ButtonizeColors> _colors;
  std::map<const platform::display::DisplayObject*, Registration> _registered;
};

}  // namespace framework::buttons
