#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::assets {

/**
 * A symbol as the library files describe it, before it is turned into display objects: what the
 * parser produces and the library checks. Coordinates are in the symbol's box (0, 0 at its top left);
 * the origin is subtracted when instances are placed.
 */
struct SymbolDef {
  /** Where a definition was written, for error texts. */
  struct Source {
    std::string file;
    int line = 0;
  };

  /** Placement of a child on a keyframe; unset fields carry over from the keyframe before. */
  struct Key {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    bool tween = false;
    Source source;
  };

  /** One drawing command of a shape. */
  struct Draw {
    enum class Kind { Rect, Circle, Ellipse };
    Kind kind = Kind::Rect;
    double x = 0, y = 0, width = 0, height = 0;  ///< a circle: centre x, y and radius in width
    double radiusX = 0, radiusY = 0;             ///< rounded corners of a rectangle
    std::optional<std::uint32_t> fill;
    double fillAlpha = 1;
    std::optional<double> line;
    std::uint32_t lineColor = 0;
    double lineAlpha = 1;
  };

  /** What a text field starts with. */
  struct Text {
    std::string content;
    bool html = false;
    double width = 100, height = 20;
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold, italic;
    std::optional<std::string> align;  ///< "left", "center", "right", "justify"
    std::optional<double> leading;
    bool multiline = false, wordWrap = false, input = false, password = false, selectable = true;
    std::string autoSize = "none";  ///< "none", "left", "center", "right"
    int maxChars = 0;
    std::optional<std::uint32_t> background, border;
  };

  struct FrameRange {
    int first = 1;
    int last = 0;  ///< 0: to the symbol's last frame
  };

  struct Child {
    enum class Kind { Shape, Text, Bitmap, Instance, Sprite };
    Kind kind = Kind::Shape;
    std::string name;                ///< empty for unnamed decoration
    std::vector<FrameRange> frames;  ///< empty: every frame
    Key base;                        ///< the placement at the child's first frame
    std::vector<Key> keys;           ///< later keyframes
    std::vector<Draw> drawing;       ///< shapes
    Text text;                       ///< text fields
    std::string src;                 ///< bitmaps: a path in the application folder
    bool smoothing = false;
    std::string symbol;  ///< instances: the class made; inline sprites: their own symbol
    Source source;
  };

  struct Label {
    std::string name;
    int frame = 1;
    Source source;
  };

  struct Script {
    enum class Action { Stop, Play, Dispatch, GotoAndPlay, GotoAndStop };
    int frame = 1;
    Action action = Action::Stop;
    std::string event;  ///< dispatch: the event type
    bool bubbles = false;
    std::string target;  ///< goto: a frame number or a label
    Source source;
  };

  enum class Kind { Sprite, Clip };

  std::string className;
  Kind kind = Kind::Sprite;
  double width = 0, height = 0;
  double originX = 0, originY = 0;
  int frames = 1;
  bool button = false;
  bool inlineSprite = false;  ///< a <sprite> written inside another symbol
  std::vector<Label> labels;
  std::vector<Script> scripts;
  std::vector<Child> children;
  Source source;
};

}  // namespace platform::assets
