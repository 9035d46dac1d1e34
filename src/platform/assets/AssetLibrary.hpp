#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/ChildKind.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/assets/Symbol.hpp"
#include "platform/base/Result.hpp"
#include "platform/display/Sprite.hpp"

namespace platform::assets {

/**
 * The library of drawn assets: symbols read from the XML files of the application's ui/ folder,
 * made into display objects by class name. Screens never build their named children; they create
 * their symbol and bind the children (`child<T>`).
 *
 * The format, one or more files each holding a <library>:
 *
 *     <library>
 *       <symbol class="GenericButton" frames="2" button="true" width="160" height="44">
 *         <label name="idle" frame="1"/>
 *         <shape name="bg" frames="1"> <rect width="160" height="44" radius="8" fill="#2B6CB0"/> </shape>
 *         <shape name="bg" frames="2"> <rect width="160" height="44" radius="8" fill="#3C82CF"/> </shape>
 *         <text name="label" y="10" width="160" height="24" size="18" color="#FFFFFF" align="center"/>
 *       </symbol>
 *     </library>
 *
 * <symbol> attributes: `class` (required, unique in the library), `kind` ("clip" or "sprite"; by
 * default a clip when it has more than one frame, labels, scripts or is a button), `frames` (the
 * frame count, 1), `width` and `height` (the drawn size, for those who lay it out), `originX` and
 * `originY` (the registration point within the box: children are placed relative to it), `button`
 * ("true": frame 1 is the idle picture, frame 2 the hover picture, a child "label" is a text field; the
 * clip stops on frame 1). A clip plays and loops unless a script or code stops it, so a clip whose
 * frames are states rather than an animation starts with <script frame="1" action="stop"/>.
 *
 * Inside a symbol, in any order:
 *  - <label name="win" frame="5"/>: a frame label.
 *  - <script frame="N" action="..."/>: run when a clip enters frame N, in the order written. Actions
 *    "stop", "play", "dispatch" (with `event`, and `bubbles="true"` to bubble), "gotoAndPlay" and
 *    "gotoAndStop" (with `target`, a frame number or a label).
 *  - children, drawn in the order written (the first at the bottom):
 *    <shape> with drawings <rect x y width height radius|radiusX radiusY/>, <circle x y radius/>,
 *            <ellipse x y width height/>, each with `fill` (#RRGGBB), `fillAlpha`, `line` (thickness),
 *            `lineColor`, `lineAlpha`;
 *    <text> a text field: `width`, `height`, `font`, `size`, `color`, `bold`, `italic`, `align`
 *            (left, center, right, justify), `leading`, `multiline`, `wordWrap`, `autoSize` (none,
 *            left, center, right), `input`, `password`, `maxChars`, `selectable`, `background` and
 *            `border` (colours); the text is the `text` attribute or the element's content, which
 *            with `html="true"` is read as HTML;
 *    <bitmap src="assets/..." smoothing="true"/> a picture from the application folder;
 *    <instance symbol="OtherClass"/> an instance of another symbol;
 *    <sprite> a group of children, itself a child.
 *  Every child takes `name` (what code binds it by; unnamed children are decoration), `x`, `y`,
 *  `scaleX`, `scaleY`, `scale`, `rotation` (degrees), `alpha` (0 to 1), `visible`, and `frames` (where it
 *  exists: "3", "2-5", "4-" or a list "1-2,6"; every frame by default). In a clip a child may change by
 *  keyframes, <key frame="N" x=".." alpha=".." .../>, which keep what they do not set; a key (or the
 *  child itself, for its first frame) with `tween="true"` moves linearly to the next key.
 *
 * Loading checks everything: malformed XML, unknown elements or attributes, bad numbers, frames
 * outside the symbol, duplicate classes, instances of unknown symbols, symbols that contain
 * themselves, and pictures that do not load. Each problem names the file and line, the symbol and
 * the child; all of them are reported at once.
 */
class AssetLibrary {
 public:
  /** One library file's text and the name errors give it. */
  struct SourceFile {
    std::string name;
    std::string text;
  };

  /** A child a screen binds, for `check`. */
  using ChildSpec = assets::ChildSpec;

  /**
   * Reads every .xml file of `uiFolder` (in name order). Pictures are looked up in `appFolder`.
   * Errors name the files as "ui/<file>".
   */
  static base::Result<std::shared_ptr<AssetLibrary>> load(const std::filesystem::path& uiFolder,
                                                          const std::filesystem::path& appFolder);
  /** The same from texts already read. */
  static base::Result<std::shared_ptr<AssetLibrary>> fromSources(const std::vector<SourceFile>& files,
                                                                 const std::filesystem::path& appFolder);

  /** Whether the library has a symbol of that class. */
  bool has(std::string_view className) const { return find(className) != nullptr; }
  /** The symbol of that class, or null. */
  std::shared_ptr<const Symbol> find(std::string_view className) const;
  std::vector<std::string> classNames() const;

  /** A new instance of the class; AssetError when there is no such symbol. */
  std::shared_ptr<display::Sprite> create(std::string_view className) const;
  /** A new instance as T (a MovieClip for clips); AssetError when the symbol is missing or not a T. */
  template <typename T>
  std::shared_ptr<T> create(std::string_view className) const {
    auto made = std::dynamic_pointer_cast<T>(create(className));
    if (!made)
      throw AssetError(find(className)->file(), std::string(className), {}, describeKind(kindFor<T>()),
                       "is " + describeKind(find(className)->isClip() ? ChildKind::Clip : ChildKind::Sprite));
    return made;
  }

  /**
   * Checks that the symbol has each child the code will bind, of the right kind (optional children
   * only when present). Every problem names the file, the symbol and the child.
   */
  base::Status check(std::string_view className, std::span<const ChildSpec> children) const;
  /**
   * Checks a screen's declaration: its symbol exists and has every child of its table, children bound
   * as widgets of their own holding those widgets' children in turn.
   */
  base::Status check(const ScreenSpec& screen) const;

 private:
  AssetLibrary() = default;

  std::map<std::string, std::shared_ptr<const Symbol>, std::less<>> _symbols;
};

}  // namespace platform::assets
