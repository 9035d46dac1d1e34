/*
 * Turns the XML text of a library into SymbolDef records and gathers what is wrong with it as
 * messages instead of throwing. parse hands each symbol element to parseSymbol, which reads
 * attributes, labels and scripts and then has parseChildren read the children, recursing into
 * inline sprites; checkFrames looks over the finished symbol before it joins _symbols. A Context
 * travels through these calls with the symbol and child that messages name, so it has to be
 * updated before anything about them is reported. Symbols and problems accumulate over successive
 * parse calls, and a symbol with problems is still added.
 */
#include "platform/assets/AssetParser.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/base/Text.hpp"

namespace platform::assets {

namespace {

using Source = SymbolDef::Source;

// The one list of what counts as a child: parseSymbol, parseChildren and readChildElements all
// consult it. A new element added here also needs a branch in childKindOf, or it would be taken
// for a sprite.
const std::set<std::string, std::less<>> kChildElements = {"shape", "text", "bitmap", "instance", "sprite"};

/** A trimmed copy: the parser keeps what it reads. */
std::string trim(std::string_view s) { return std::string(base::trim(s)); }

// A leading plus is dropped before the conversion, so "+5" is read as "5".
std::optional<double> toNumber(std::string_view text) {
  std::string_view t = base::trim(text);
  if (t.starts_with('+')) t.remove_prefix(1);
  return base::parseNumber<double>(t);
}

std::optional<int> toInt(std::string_view text) { return base::parseNumber<int>(base::trim(text)); }

// Takes "#2B6CB0" or "0x2B6CB0", both giving the value 0x2B6CB0. The prefix is required, and
// exactly six characters must follow it, so the short form "#FFF" is rejected.
std::optional<std::uint32_t> toColor(std::string_view text) {
  std::string_view t = base::trim(text);
  if (t.starts_with('#'))
    t.remove_prefix(1);
  else if (t.starts_with("0x") || t.starts_with("0X"))
    t.remove_prefix(2);
  else
    return std::nullopt;
  if (t.size() != 6) return std::nullopt;
  return base::parseNumber<std::uint32_t>(t, 16);
}

}  // namespace

// The state of one parse call. The symbol and child fields are read at the moment a problem is
// reported, so the parsing methods set and clear them as they move through the tree.
struct AssetParser::Context {
  std::string file;
  // Byte offset at which each line begins, in rising order and starting with 0, which is what the
  // binary search in `at` relies on.
  std::vector<std::size_t> lineStarts;
  // Points at the parser's own list, so problems outlive the Context. It must be set before the
  // first problem is reported.
  std::vector<std::string>* problems = nullptr;
  std::string symbol;
  std::string child;

  Source at(const pugi::xml_node& node) const {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
    const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    return {file, static_cast<int>(it - lineStarts.begin())};
  }
  // Const although it adds a problem, since the list lies behind a pointer; this lets Attributes
  // work with a const Context.
  void problem(const Source& where, std::string_view message) const {
    problems->push_back(describe(where, symbol, child, message));
  }
  void problem(const pugi::xml_node& node, std::string_view message) const { problem(at(node), message); }
};

namespace {

// Reads the attributes of one element, each at most once, and reports the ones nobody asked for.
class Attributes {
 public:
  // Keeps references to both arguments, so the context and the node must outlive the object.
  Attributes(const AssetParser::Context& ctx, const pugi::xml_node& node) : _ctx(ctx), _node(node) {}
  // The destructor reports, so a copy would report the same unknown attributes a second time.
  Attributes(const Attributes&) = delete;
  // Unknown attributes come out when the object goes out of scope, so every permitted attribute
  // must have been asked for by then, even on paths that give up early. An object asked for
  // nothing, as for the root element, reports every attribute present.
  ~Attributes() {
    for (const auto& attr : _node.attributes())
      if (!_used.contains(attr.name())) _ctx.problem(_node, "unknown attribute \"" + std::string(attr.name()) + "\"");
  }

  std::optional<std::string> text(const char* name, bool required = false) {
    // Marked as used even when absent or badly written, so a known attribute with a bad value is
    // not also called unknown.
    _used.insert(name);
    const auto attr = _node.attribute(name);
    if (!attr) {
      if (required) _ctx.problem(_node, "<" + std::string(_node.name()) + "> needs the attribute \"" + name + "\"");
      return std::nullopt;
    }
    return std::string(attr.value());
  }
  std::optional<double> number(const char* name, bool required = false) {
    return convert<double>(name, required, toNumber, "a number");
  }
  // A value below min is reported and then treated as not given: frames="0" with a minimum of 1
  // yields nothing, and the caller's default applies.
  std::optional<int> integer(const char* name, int min, bool required = false) {
    auto v = convert<int>(name, required, toInt, "a whole number");
    if (v && *v < min) {
      bad(name, "a whole number of at least " + std::to_string(min));
      return std::nullopt;
    }
    return v;
  }
  std::optional<bool> boolean(const char* name) {
    return convert<bool>(
        name, false,
        [](std::string_view t) -> std::optional<bool> {
          const std::string v = trim(t);
          if (v == "true") return true;
          if (v == "false") return false;
          return std::nullopt;
        },
        "true or false");
  }
  std::optional<std::uint32_t> color(const char* name) {
    return convert<std::uint32_t>(name, false, toColor, "a colour #RRGGBB");
  }
  // Both ends are allowed, so 0 and 1 pass while 1.5 is reported and dropped.
  std::optional<double> fraction(const char* name) {
    auto v = number(name);
    if (v && (*v < 0 || *v > 1)) {
      bad(name, "between 0 and 1");
      return std::nullopt;
    }
    return v;
  }

 private:
  // The shared path of the typed getters. An empty result means either absent or unusable; in the
  // second case the problem has already been reported, so callers can fall back to a default and
  // go on to find further problems.
  template <typename T, typename Convert>
  std::optional<T> convert(const char* name, bool required, Convert convert, const std::string& expected) {
    auto raw = text(name, required);
    // A missing required attribute was already reported by text, so nothing more is said here.
    if (!raw) return std::nullopt;
    auto value = convert(*raw);
    if (!value) bad(name, expected);
    return value;
  }
  void bad(const char* name, const std::string& expected) {
    _ctx.problem(_node, "attribute \"" + std::string(name) + "\" = \"" + _node.attribute(name).value() + "\" is not " +
                            expected);
  }

  const AssetParser::Context& _ctx;
  const pugi::xml_node& _node;
  std::set<std::string, std::less<>> _used;
};

// Serves a child's starting state as well as its keyframes. Attributes not given stay empty rather
// than becoming 0 or 1, which keeps "not set" apart from a real value.
void readPlacement(Attributes& a, SymbolDef::Key& key) {
  key.x = a.number("x");
  key.y = a.number("y");
  key.scaleX = a.number("scaleX");
  key.scaleY = a.number("scaleY");
  // The common scale fills just the axes without a value of their own: scale="2" scaleX="3" gives
  // 3 across and 2 down. It therefore has to be read after both of them.
  if (auto s = a.number("scale")) {
    if (!key.scaleX) key.scaleX = s;
    if (!key.scaleY) key.scaleY = s;
  }
  key.rotation = a.number("rotation");
  key.alpha = a.fraction("alpha");
  key.visible = a.boolean("visible");
}

// Reads a comma-separated frame list: "1-2,6" becomes the ranges {1,2} and {6,6}. One bad part
// rejects the whole list. The upper limit is not tested here, because the symbol's frame count is
// not known to this function; checkFrames does that.
std::optional<std::vector<SymbolDef::FrameRange>> parseRanges(std::string_view text) {
  std::vector<SymbolDef::FrameRange> ranges;
  std::stringstream in{std::string(text)};
  std::string part;
  while (std::getline(in, part, ',')) {
    part = trim(part);
    SymbolDef::FrameRange range;
    const auto dash = part.find('-');
    if (dash == std::string::npos) {
      auto f = toInt(part);
      if (!f || *f < 1) return std::nullopt;
      range = {*f, *f};
    } else {
      auto first = toInt(part.substr(0, dash));
      const std::string rest = trim(part.substr(dash + 1));
      // An open end is stored as 0, so "4-" becomes {4,0}; checkFrames replaces the 0 by the
      // symbol's last frame.
      auto last = rest.empty() ? std::optional<int>(0) : toInt(rest);
      // The order test leaves out the open end, whose 0 would otherwise be smaller than any first
      // frame. A backward range such as "5-2" is refused.
      if (!first || !last || *first < 1 || (*last != 0 && *last < *first)) return std::nullopt;
      range = {*first, *last};
    }
    ranges.push_back(range);
  }
  // An empty attribute is an error rather than "every frame", which is expressed by leaving the
  // attribute out.
  if (ranges.empty()) return std::nullopt;
  return ranges;
}

// The markup inside an element, as written (for HTML text), leaving out its keyframes.
std::string innerMarkup(const pugi::xml_node& node) {
  std::ostringstream out;
  for (const auto& part : node.children()) {
    // Keyframes may stand among the markup of an HTML text; readKey handles them, and they must
    // not show up in the text.
    if (std::string_view(part.name()) == "key") continue;
    // Text and CDATA are written by value, because printing a CDATA node would put its wrapper
    // into the text. Other nodes are printed raw, without added indentation or line breaks.
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
      out << part.value();
    else
      part.print(out, "", pugi::format_raw);
  }
  return trim(out.str());
}

using ChildDefKind = SymbolDef::Child::Kind;

// Anything not recognised comes out as a sprite, so callers must have checked the name against
// kChildElements first.
ChildDefKind childKindOf(std::string_view element) {
  if (element == "shape") return ChildDefKind::Shape;
  if (element == "text") return ChildDefKind::Text;
  if (element == "bitmap") return ChildDefKind::Bitmap;
  if (element == "instance") return ChildDefKind::Instance;
  return ChildDefKind::Sprite;
}

void readText(AssetParser::Context& ctx, Attributes& a, const pugi::xml_node& node, SymbolDef::Child& child) {
  auto& t = child.text;
  // The size keeps the defaults of the text definition when an attribute is missing or unusable.
  t.width = a.number("width").value_or(t.width);
  t.height = a.number("height").value_or(t.height);
  t.font = a.text("font");
  t.size = a.number("size");
  t.color = a.color("color");
  t.bold = a.boolean("bold");
  t.italic = a.boolean("italic");
  t.align = a.text("align");
  t.leading = a.number("leading");
  t.multiline = a.boolean("multiline").value_or(false);
  t.wordWrap = a.boolean("wordWrap").value_or(false);
  t.input = a.boolean("input").value_or(false);
  t.password = a.boolean("password").value_or(false);
  // An input field is selectable unless told otherwise, so `input` has to be read before this
  // line.
  t.selectable = a.boolean("selectable").value_or(t.input);
  t.autoSize = a.text("autoSize").value_or("none");
  t.maxChars = a.integer("maxChars", 0).value_or(0);
  t.background = a.color("background");
  t.border = a.color("border");
  t.html = a.boolean("html").value_or(false);
  auto content = a.text("text");
  // The attribute wins over the element's content even when it is empty. Without it, an HTML text
  // takes its inner markup and a plain text its first text node, trimmed; `html` must be known by
  // now.
  t.content = content ? *content : t.html ? innerMarkup(node) : trim(node.child_value());
  if (t.align && *t.align != "left" && *t.align != "center" && *t.align != "right" && *t.align != "justify")
    ctx.problem(node, "unknown alignment \"" + *t.align + "\"");
  if (t.autoSize != "none" && t.autoSize != "left" && t.autoSize != "center" && t.autoSize != "right")
    ctx.problem(node, "unknown autoSize \"" + t.autoSize + "\"");
}

/** The child's own attributes; false when one it cannot do without is missing. */
bool readChildAttributes(AssetParser::Context& ctx, const pugi::xml_node& node, SymbolDef::Child& child) {
  Attributes a(ctx, node);
  child.name = trim(a.text("name").value_or(""));
  readPlacement(a, child.base);
  child.base.tween = a.boolean("tween").value_or(false);
  // When the attribute is absent or invalid, child.frames stays empty, which checkFrames takes as
  // all frames.
  if (auto frames = a.text("frames")) {
    auto ranges = parseRanges(*frames);
    if (ranges)
      child.frames = *ranges;
    else
      ctx.problem(node,
                  "attribute \"frames\" = \"" + *frames + "\" is not a frame list such as \"1\", \"2-5\" or \"3-\"");
  }
  // Attributes specific to a kind are asked for in that kind's branch alone, so `src` on a shape,
  // for example, is reported as unknown.
  switch (child.kind) {
    case ChildDefKind::Text: readText(ctx, a, node, child); return true;
    case ChildDefKind::Bitmap:
      child.src = trim(a.text("src", true).value_or(""));
      child.smoothing = a.boolean("smoothing").value_or(false);
      return !child.src.empty();
    case ChildDefKind::Instance: child.symbol = trim(a.text("symbol", true).value_or("")); return !child.symbol.empty();
    case ChildDefKind::Shape:
    case ChildDefKind::Sprite: return true;
  }
  return true;
}

// A keyframe without a usable frame number is dropped, since it could not be placed; its other
// attributes are still checked.
void readKey(AssetParser::Context& ctx, const pugi::xml_node& part, SymbolDef::Child& child) {
  Attributes a(ctx, part);
  SymbolDef::Key key;
  key.source = ctx.at(part);
  auto frame = a.integer("frame", 1, true);
  // Read before the early return below, so that x, alpha and the rest are not reported as unknown
  // when the frame is missing.
  readPlacement(a, key);
  key.tween = a.boolean("tween").value_or(false);
  if (!frame) return;
  key.frame = *frame;
  child.keys.push_back(key);
}

void readDrawing(AssetParser::Context& ctx, const pugi::xml_node& part, std::string_view name,
                 SymbolDef::Child& child) {
  Attributes a(ctx, part);
  SymbolDef::Draw draw;
  draw.kind = name == "rect"     ? SymbolDef::Draw::Kind::Rect
              : name == "circle" ? SymbolDef::Draw::Kind::Circle
                                 : SymbolDef::Draw::Kind::Ellipse;
  draw.x = a.number("x").value_or(0);
  draw.y = a.number("y").value_or(0);
  // A circle keeps its radius in width, so the size check further down covers a negative radius as
  // well.
  if (draw.kind == SymbolDef::Draw::Kind::Circle) {
    draw.width = a.number("radius", true).value_or(0);
  } else {
    draw.width = a.number("width", true).value_or(0);
    draw.height = a.number("height", true).value_or(0);
  }
  if (draw.kind == SymbolDef::Draw::Kind::Rect) {
    // The common radius is the fallback for each axis: radius="8" radiusX="4" gives 4 and 8.
    const double radius = a.number("radius").value_or(0);
    draw.radiusX = a.number("radiusX").value_or(radius);
    draw.radiusY = a.number("radiusY").value_or(radius);
  }
  // Fill and line stay optional, because their absence differs from any value: an absent fill is
  // not the same as black, which is 0. The line's colour does default to 0.
  draw.fill = a.color("fill");
  draw.fillAlpha = a.fraction("fillAlpha").value_or(1);
  draw.line = a.number("line");
  draw.lineColor = a.color("lineColor").value_or(0);
  draw.lineAlpha = a.fraction("lineAlpha").value_or(1);
  // Reported without dropping the drawing; parsing carries on with the rest.
  if (draw.width < 0 || draw.height < 0) ctx.problem(part, "a drawing's size must not be negative");
  child.drawing.push_back(draw);
}

/** The elements inside a child: keyframes, a shape's drawings; a sprite's children are read by parseChildren. */
void readChildElements(AssetParser::Context& ctx, const pugi::xml_node& node, SymbolDef::Child& child) {
  for (const auto& part : node.children()) {
    // Comments and text between elements are passed over.
    if (part.type() != pugi::node_element) continue;
    const std::string_view name = part.name();
    // Tested first, so a keyframe is accepted in a child of any kind, including inside HTML text.
    if (name == "key") {
      readKey(ctx, part, child);
    } else if (child.kind == ChildDefKind::Shape && (name == "rect" || name == "circle" || name == "ellipse")) {
      readDrawing(ctx, part, name, child);
    } else if (child.kind == ChildDefKind::Sprite && kChildElements.contains(name)) {
      // The sprite's own children, read by parseChildren.
    } else if (child.kind == ChildDefKind::Text && child.text.html) {
      // Markup of the HTML text.
    } else {
      ctx.problem(part, "unknown element <" + std::string(name) + "> in <" + std::string(node.name()) + ">");
    }
  }
}

}  // namespace

// Builds messages such as: ui/menu.xml:12: symbol "Menu": child "bg": followed by the message. A
// line of 0 and an empty symbol or child are left out.
std::string AssetParser::describe(const Source& where, std::string_view symbol, std::string_view child,
                                  std::string_view message) {
  std::string text = where.file;
  if (where.line > 0) text += ":" + std::to_string(where.line);
  text += ": ";
  if (!symbol.empty()) text += "symbol \"" + std::string(symbol) + "\": ";
  if (!child.empty()) text += "child \"" + std::string(child) + "\": ";
  text += message;
  return text;
}

void AssetParser::parse(std::string_view file, std::string_view text) {
  Context ctx;
  ctx.file = std::string(file);
  ctx.problems = &_problems;
  // The first line starts at 0, and each further one just after a newline. Offsets are counted in
  // bytes, like the positions pugixml gives for UTF-8 input.
  ctx.lineStarts.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') ctx.lineStarts.push_back(i + 1);

  pugi::xml_document doc;
  // No entities from outside, no DTD: the files are plain data.
  const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  // Malformed XML ends the reading of this file with a single problem; the line comes from the
  // parser's error offset, found in the same way as in Context::at.
  if (!result) {
    const auto it = std::upper_bound(ctx.lineStarts.begin(), ctx.lineStarts.end(),
                                     static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)));
    ctx.problem(Source{ctx.file, static_cast<int>(it - ctx.lineStarts.begin())},
                std::string("malformed XML: ") + result.description());
    return;
  }
  const auto root = doc.document_element();
  if (std::string_view(root.name()) != "library") {
    ctx.problem(root, "the root element must be <library>");
    return;
  }
  { Attributes none(ctx, root); }
  for (const auto& node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    if (std::string_view(node.name()) != "symbol") {
      // The names left over from the previous symbol are cleared, since this element belongs to
      // none.
      ctx.symbol.clear();
      ctx.child.clear();
      ctx.problem(node, "unknown element <" + std::string(node.name()) + "> (a library holds <symbol> elements)");
      continue;
    }
    parseSymbol(ctx, node);
  }
}

void AssetParser::parseSymbol(Context& ctx, const pugi::xml_node& node) {
  SymbolDef symbol;
  symbol.source = ctx.at(node);
  std::optional<std::string> kind;
  {
    // The enclosing braces end this object before the children are read, so unknown attributes of
    // the symbol are reported ahead of problems inside it.
    Attributes a(ctx, node);
    auto name = a.text("class", true);
    symbol.className = name ? trim(*name) : std::string();
    // Set as soon as the class is known, so that problems with the attributes below, and the
    // unknown ones reported at the closing brace, name this symbol.
    ctx.symbol = symbol.className;
    ctx.child.clear();
    if (name && symbol.className.empty()) ctx.problem(node, "the class name is empty");
    // Kept as text for now: the default depends on labels and scripts, which have not been read
    // yet.
    kind = a.text("kind");
    symbol.width = a.number("width").value_or(0);
    symbol.height = a.number("height").value_or(0);
    symbol.originX = a.number("originX").value_or(0);
    symbol.originY = a.number("originY").value_or(0);
    symbol.frames = a.integer("frames", 1).value_or(1);
    symbol.button = a.boolean("button").value_or(false);
  }
  if (symbol.width < 0 || symbol.height < 0) ctx.problem(node, "the size must not be negative");

  // This pass takes labels and scripts and reports unknown elements. Child elements are left to
  // parseChildren, which walks the same nodes again.
  for (const auto& part : node.children()) {
    if (part.type() != pugi::node_element) continue;
    const std::string_view element = part.name();
    ctx.child.clear();
    if (element == "label") {
      Attributes a(ctx, part);
      auto name = a.text("name", true);
      auto frame = a.integer("frame", 1, true);
      if (name && frame) symbol.labels.push_back({*name, *frame, ctx.at(part)});
    } else if (element == "script") {
      Attributes a(ctx, part);
      SymbolDef::Script script;
      script.source = ctx.at(part);
      auto frame = a.integer("frame", 1, true);
      auto action = a.text("action", true);
      // The optional attributes are all asked for before the first `continue`, so a script that is
      // given up early does not have them reported as unknown.
      auto event = a.text("event");
      auto target = a.text("target");
      script.bubbles = a.boolean("bubbles").value_or(false);
      if (!frame || !action) continue;
      script.frame = *frame;
      static const std::map<std::string, SymbolDef::Script::Action, std::less<>> actions = {
          {"stop", SymbolDef::Script::Action::Stop},
          {"play", SymbolDef::Script::Action::Play},
          {"dispatch", SymbolDef::Script::Action::Dispatch},
          {"gotoAndPlay", SymbolDef::Script::Action::GotoAndPlay},
          {"gotoAndStop", SymbolDef::Script::Action::GotoAndStop}};
      auto it = actions.find(*action);
      if (it == actions.end()) {
        ctx.problem(part, "unknown script action \"" + *action + "\"");
        continue;
      }
      script.action = it->second;
      // The event is demanded and stored for a dispatch alone, and the target below for the two
      // gotos alone; checkFrames relies on an empty target meaning "not a goto".
      if (script.action == SymbolDef::Script::Action::Dispatch) {
        if (!event || trim(*event).empty()) {
          ctx.problem(part, "a dispatch needs the attribute \"event\"");
          continue;
        }
        script.event = trim(*event);
      }
      if (script.action == SymbolDef::Script::Action::GotoAndPlay ||
          script.action == SymbolDef::Script::Action::GotoAndStop) {
        if (!target || trim(*target).empty()) {
          ctx.problem(part, "a goto needs the attribute \"target\"");
          continue;
        }
        script.target = trim(*target);
      }
      symbol.scripts.push_back(std::move(script));
    } else if (!kChildElements.contains(element)) {
      ctx.problem(part, "unknown element <" + std::string(element) + "> in a symbol");
    }
  }
  parseChildren(ctx, node, symbol);
  ctx.child.clear();

  // Any one of these needs a timeline. A symbol with a single frame and one script counts, for
  // instance, and becomes a clip by default.
  const bool animated = symbol.frames > 1 || !symbol.labels.empty() || !symbol.scripts.empty() || symbol.button;
  if (!kind) {
    symbol.kind = animated ? SymbolDef::Kind::Clip : SymbolDef::Kind::Sprite;
  } else if (*kind == "clip") {
    symbol.kind = SymbolDef::Kind::Clip;
  } else if (*kind == "sprite") {
    symbol.kind = SymbolDef::Kind::Sprite;
    // The kind stays as written although it is reported, and the checks below work with it.
    if (animated) ctx.problem(symbol.source, "a sprite has one frame, no labels and no scripts: make it kind=\"clip\"");
  } else {
    ctx.problem(symbol.source, "unknown kind \"" + *kind + "\" (clip or sprite)");
  }
  // Comes after the kind is settled and the children are read, since the rules for keyframes and
  // buttons depend on both.
  checkFrames(ctx, symbol);
  _symbols.push_back(std::move(symbol));
}

void AssetParser::parseChildren(Context& ctx, const pugi::xml_node& node, SymbolDef& symbol) {
  // Numbers the sprites without a name, counting separately within each parent.
  int unnamed = 0;
  for (const auto& part : node.children()) {
    if (part.type() != pugi::node_element || !kChildElements.contains(std::string_view(part.name()))) continue;
    SymbolDef::Child child;
    // Taken straight from the node, so that problems found while reading the child's own
    // attributes can already name it. A missing attribute gives an empty string.
    ctx.child = part.attribute("name").value();
    // A child lacking something it cannot do without, such as a bitmap's `src`, has been reported
    // and is left out of the symbol.
    if (parseChild(ctx, part, child)) {
      if (child.kind == SymbolDef::Child::Kind::Sprite) {
        // An inline sprite is a symbol of its own, made wherever its parent is.
        SymbolDef inner;
        // The name is a path below the parent: a sprite "panel" in "Menu" becomes "Menu/panel",
        // and the first unnamed one in there "Menu/panel/#1".
        inner.className = symbol.className + "/" + (child.name.empty() ? "#" + std::to_string(++unnamed) : child.name);
        inner.inlineSprite = true;
        inner.source = child.source;
        // The recursion and checkFrames both leave ctx.symbol on an inner symbol, so the outer
        // name is saved and put back for the siblings that follow.
        const std::string outerSymbol = ctx.symbol;
        ctx.symbol = inner.className;
        parseChildren(ctx, part, inner);
        checkFrames(ctx, inner);
        ctx.symbol = outerSymbol;
        // The child refers to its symbol by class name, as an instance element does. The inner
        // symbol enters _symbols before the one that contains it.
        child.symbol = inner.className;
        _symbols.push_back(std::move(inner));
      }
      symbol.children.push_back(std::move(child));
    }
    ctx.child.clear();
  }
}

// Attributes come first, because the elements are judged by them. The elements are read even when
// a required attribute is missing, so their problems are reported in the same run.
bool AssetParser::parseChild(Context& ctx, const pugi::xml_node& node, SymbolDef::Child& child) {
  child.kind = childKindOf(node.name());
  child.source = ctx.at(node);
  const bool ok = readChildAttributes(ctx, node, child);
  readChildElements(ctx, node, child);
  return ok;
}

// Checks what can be judged only once the whole symbol is read, and changes nothing in it. It sets
// ctx.symbol and leaves it so, which is why parseChildren restores the name afterwards.
void AssetParser::checkFrames(Context& ctx, const SymbolDef& symbol) {
  ctx.symbol = symbol.className;
  ctx.child.clear();
  const int total = symbol.frames;
  auto frameOk = [&](int frame) { return frame >= 1 && frame <= total; };

  // Filled completely before the scripts are checked, so a goto may name a label written further
  // down.
  std::set<std::string> labelNames;
  for (const auto& label : symbol.labels) {
    if (!frameOk(label.frame))
      ctx.problem(label.source, "label \"" + label.name + "\" is on frame " + std::to_string(label.frame) +
                                    " of a symbol with " + std::to_string(total) + " frames");
    if (!labelNames.insert(label.name).second) ctx.problem(label.source, "label \"" + label.name + "\" is given twice");
  }
  for (const auto& script : symbol.scripts) {
    if (!frameOk(script.frame))
      ctx.problem(script.source, "script on frame " + std::to_string(script.frame) + " of a symbol with " +
                                     std::to_string(total) + " frames");
    if (script.target.empty()) continue;
    // A target that reads as a whole number is taken as a frame; anything else must be one of the
    // labels.
    if (auto n = toInt(script.target)) {
      if (!frameOk(*n)) ctx.problem(script.source, "goto frame " + script.target + " is outside the symbol");
    } else if (!labelNames.contains(script.target)) {
      ctx.problem(script.source, "goto label \"" + script.target + "\" is not a label of the symbol");
    }
  }

  // Children: ranges inside the symbol, keys inside their ranges and in order, names unique per frame.
  std::map<std::string, std::vector<bool>> framesOfName;
  for (const auto& child : symbol.children) {
    ctx.child = child.name;
    // A working copy, so open ends can be filled in below while the child keeps its ranges as they
    // were parsed.
    std::vector<SymbolDef::FrameRange> ranges =
        child.frames.empty() ? std::vector<SymbolDef::FrameRange>{{1, total}} : child.frames;
    for (auto& range : ranges) {
      // In a symbol of 6 frames "4-" becomes 4 to 6. In one of 3 frames it becomes 4 to 3, and the
      // test on the first frame reports it.
      if (range.last == 0) range.last = total;
      if (range.first > total || range.last > total)
        ctx.problem(child.source, "frames " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                                      " lie outside the symbol's " + std::to_string(total) + " frames");
    }
    // Frame numbers start at 1, so the first keyframe passes the order test against 0.
    int previous = 0;
    for (const auto& key : child.keys) {
      const bool inRange = std::any_of(ranges.begin(), ranges.end(),
                                       [&](const auto& r) { return key.frame >= r.first && key.frame <= r.last; });
      if (!inRange)
        ctx.problem(key.source, "keyframe " + std::to_string(key.frame) + " is not on a frame of the child");
      if (key.frame <= previous) ctx.problem(key.source, "keyframes must come in frame order, each frame once");
      previous = key.frame;
    }
    if (symbol.kind == SymbolDef::Kind::Sprite && !child.keys.empty())
      ctx.problem(child.source, "keyframes need a clip symbol (kind=\"clip\")");
    // Unnamed children may overlap freely, as there is no name to clash.
    if (child.name.empty()) continue;
    auto& used = framesOfName[child.name];
    // One slot more than there are frames, so that frame numbers index it directly; slot 0 stays
    // unused.
    used.resize(static_cast<std::size_t>(total) + 1, false);
    bool clash = false;
    // Marks each frame on which the name is taken. With "bg" on 1-2 and another "bg" on 2-3, frame
    // 2 is already marked and the clash is reported; 1-2 and 3-4 may share the name. The end is
    // cut at the frame count, because a range beyond it has been reported but is still walked
    // here.
    for (const auto& r : ranges)
      for (int f = r.first; f <= std::min(r.last, total); ++f) {
        clash = clash || used[static_cast<std::size_t>(f)];
        used[static_cast<std::size_t>(f)] = true;
      }
    if (clash) ctx.problem(child.source, "two children share this name on the same frame");
  }
  ctx.child.clear();

  if (symbol.button) {
    // button="true" alone makes the symbol a clip but leaves it at one frame, so `frames` must be
    // given as well.
    if (symbol.kind != SymbolDef::Kind::Clip || total < 2)
      ctx.problem(symbol.source, "a button clip needs frame 1 (idle) and frame 2 (hover)");
    for (const auto& child : symbol.children)
      if (child.name == "label" && child.kind != SymbolDef::Child::Kind::Text) {
        // Set by hand because the loop above has cleared the child's name, and the message should
        // carry it.
        ctx.child = "label";
        ctx.problem(child.source, "a button's \"label\" must be a text field");
      }
  }
  ctx.child.clear();
}

}  // namespace platform::assets
