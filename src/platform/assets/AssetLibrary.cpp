/*
 * Loads a folder of XML symbol definitions and hands out new display objects made from them. The
 * parser reads the files, then a Builder checks references and pictures and turns each definition
 * into closures that create its children. A problem in either step fails the whole load, with that
 * step's problems listed together. Afterwards create instantiates a symbol by class name, while
 * check compares a symbol's children with what a screen expects without creating anything.
 */
#include "platform/assets/AssetLibrary.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/assets/AssetParser.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"

namespace platform::assets {

namespace {

namespace fs = std::filesystem;
using Def = SymbolDef;

void drawInto(display::Graphics& g, const std::vector<Def::Draw>& drawing) {
  for (const auto& d : drawing) {
    // Set for each drawing, with the empty call when it has no line, so that one drawing's line
    // does not carry over into the next.
    if (d.line)
      g.lineStyle(*d.line, d.lineColor, d.lineAlpha);
    else
      g.lineStyle();
    if (d.fill) g.beginFill(*d.fill, d.fillAlpha);
    switch (d.kind) {
      case Def::Draw::Kind::Rect:
        // The definition holds corner radii, while drawRoundRect takes the corner ellipse's full
        // width and height: a radius of 4 is passed as 8.
        if (d.radiusX > 0 || d.radiusY > 0)
          g.drawRoundRect(d.x, d.y, d.width, d.height, 2 * d.radiusX, 2 * d.radiusY);
        else
          g.drawRect(d.x, d.y, d.width, d.height);
        break;
      // A circle keeps its radius in the width field.
      case Def::Draw::Kind::Circle: g.drawCircle(d.x, d.y, d.width); break;
      case Def::Draw::Kind::Ellipse: g.drawEllipse(d.x, d.y, d.width, d.height); break;
    }
    if (d.fill) g.endFill();
  }
}

// A mode other than the three names, the empty one included, gives None.
display::TextFieldAutoSize autoSizeOf(const std::string& mode) {
  if (mode == "left") return display::TextFieldAutoSize::Left;
  if (mode == "center") return display::TextFieldAutoSize::Center;
  if (mode == "right") return display::TextFieldAutoSize::Right;
  return display::TextFieldAutoSize::None;
}

std::shared_ptr<display::TextField> makeText(const Def::Text& t) {
  auto field = std::make_shared<display::TextField>();
  display::TextFormat format;
  format.font = t.font;
  format.size = t.size;
  format.color = t.color;
  format.bold = t.bold;
  format.italic = t.italic;
  format.leading = t.leading;
  if (t.align) {
    // An unknown name falls back to left; with no name at all the format keeps its own default.
    format.align = *t.align == "center"    ? display::TextFormatAlign::Center
                   : *t.align == "right"   ? display::TextFormatAlign::Right
                   : *t.align == "justify" ? display::TextFormatAlign::Justify
                                           : display::TextFormatAlign::Left;
  }
  field->setDefaultTextFormat(format);
  field->setWidth(t.width);
  field->setHeight(t.height);
  field->setMultiline(t.multiline);
  field->setWordWrap(t.wordWrap);
  field->setType(t.input ? display::TextFieldType::Input : display::TextFieldType::Dynamic);
  field->setDisplayAsPassword(t.password);
  field->setMaxChars(t.maxChars);
  field->setSelectable(t.selectable);
  if (t.background) {
    field->setBackground(true);
    field->setBackgroundColor(*t.background);
  }
  if (t.border) {
    field->setBorder(true);
    field->setBorderColor(*t.border);
  }
  // The content follows last, when format, size and wrapping are already in place.
  field->setAutoSize(autoSizeOf(t.autoSize));
  if (t.html)
    field->setHtmlText(t.content);
  else
    field->setText(t.content);
  return field;
}

// A picture's path stays inside the application folder.
bool isSafePath(const std::string& src) {
  const fs::path p(src);
  if (p.empty() || p.is_absolute()) return false;
  // Whole path parts are compared, so "ui/../x.png" is refused while "a..b.png" passes.
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// Turns parsed definitions into symbols in two steps: the constructor indexes them by class name,
// loads the pictures and gathers reference problems, then buildAll makes the symbols and may add
// problems of its own. The index points into the caller's vector, which must therefore outlive the
// builder and not be resized while it works.
class Builder {
 public:
  Builder(std::vector<Def>& defs, fs::path appFolder) : _appFolder(std::move(appFolder)) {
    for (auto& def : defs) {
      // The first definition of a name stays in the index; a later one is only reported, together
      // with the place of the first.
      auto [it, fresh] = _defs.emplace(def.className, &def);
      if (!fresh && !def.className.empty())
        problem(def.source, def.className, {},
                "is defined twice (also at " + it->second->source.file + ":" + std::to_string(it->second->source.line) +
                    ")");
    }
    // A separate pass, since a child may refer to a symbol defined further on.
    for (auto& def : defs) checkReferences(def);
  }

  std::vector<std::string>& problems() { return _problems; }

  void buildAll() {
    for (const auto& [name, def] : _defs) build(*def);
  }
  const std::map<std::string, std::shared_ptr<const Symbol>, std::less<>>& built() const { return _built; }

 private:
  void problem(const Def::Source& where, std::string_view symbol, std::string_view child, std::string_view message) {
    _problems.push_back(AssetParser::describe(where, symbol, child, message));
  }

  void checkReferences(const Def& def) {
    for (const auto& child : def.children) {
      if (child.kind == Def::Child::Kind::Instance) {
        auto it = _defs.find(child.symbol);
        // Inline sprites share the index but cannot be named by an instance, so such a reference
        // counts as unknown.
        if (it == _defs.end() || it->second->inlineSprite)
          problem(child.source, def.className, child.name, "unknown symbol \"" + child.symbol + "\"");
      } else if (child.kind == Def::Child::Kind::Bitmap) {
        loadPicture(def, child);
      }
    }
  }

  void loadPicture(const Def& def, const Def::Child& child) {
    // A picture is loaded once and shared by the children that name it. A failed one is not kept,
    // so each use of it is reported with its own place.
    if (_pictures.contains(child.src)) return;
    if (!isSafePath(child.src)) {
      problem(child.source, def.className, child.name,
              "picture \"" + child.src + "\" is not a path inside the application folder");
      return;
    }
    auto loaded = display::BitmapData::loadLater((_appFolder / child.src).string());
    if (!loaded) {
      problem(child.source, def.className, child.name, "picture \"" + child.src + "\": " + loaded.error().message);
      return;
    }
    _pictures.emplace(child.src, *loaded);
  }

  // Builds the nested symbols first, so each child's maker holds a finished symbol.
  std::shared_ptr<const Symbol> build(const Def& def) {
    // A symbol used by several others is built once; buildAll and the recursion share the result.
    if (auto it = _built.find(def.className); it != _built.end()) return it->second;
    if (_visiting.contains(def.className)) return nullptr;
    // The set tells whether a name is under construction, and the path keeps the order for the
    // cycle message. Both entries are removed after the loop, whether or not the symbol is
    // complete.
    _visiting.insert(def.className);
    _path.push_back(def.className);

    std::vector<Symbol::Maker> makers;
    std::vector<std::shared_ptr<const Symbol>> nested;
    bool complete = true;
    for (const auto& child : def.children) {
      std::shared_ptr<const Symbol> inner;
      Symbol::Maker maker;
      switch (child.kind) {
        case Def::Child::Kind::Shape:
          // The drawing is copied into the closure, so the maker does not depend on the parsed
          // definition staying alive.
          maker = [drawing = child.drawing] {
            auto shape = std::make_shared<display::Shape>();
            drawInto(shape->graphics(), drawing);
            return display::DisplayObjectPtr(shape);
          };
          break;
        case Def::Child::Kind::Text:
          maker = [text = child.text] { return display::DisplayObjectPtr(makeText(text)); };
          break;
        case Def::Child::Kind::Bitmap: {
          auto it = _pictures.find(child.src);
          auto data = it == _pictures.end() ? nullptr : it->second;
          // The bitmaps made here share one picture's data; only the display object is new each
          // time.
          maker = [data, smooth = child.smoothing] {
            return display::DisplayObjectPtr(std::make_shared<display::Bitmap>(data, smooth));
          };
          break;
        }
        case Def::Child::Kind::Instance:
        case Def::Child::Kind::Sprite: {
          auto target = _defs.find(child.symbol);
          if (target == _defs.end()) {
            // The break leaves only the switch, so the remaining children are still visited and
            // their problems reported in the same run.
            complete = false;
            break;
          }
          if (_visiting.contains(child.symbol)) {
            std::string cycle;
            // The text starts at the repeated symbol, not at the outermost one: with the path A,
            // B, C and a child of C naming B, it reads "B > C > B".
            for (auto it = std::find(_path.begin(), _path.end(), child.symbol); it != _path.end(); ++it)
              cycle += *it + " > ";
            problem(child.source, def.className, child.name,
                    "symbol \"" + child.symbol + "\" contains itself (" + cycle + child.symbol + ")");
            complete = false;
            break;
          }
          inner = build(*target->second);
          // A failed nested symbol makes this one incomplete too, without a second problem being
          // added for it.
          if (!inner) {
            complete = false;
            break;
          }
          // The captured pointer keeps the nested symbol alive, and each call makes a fresh
          // instance of it.
          maker = [inner] { return display::DisplayObjectPtr(inner->instantiate()); };
          break;
        }
      }
      // Both lists run parallel to the definition's children, so each child gets an entry in both;
      // the nested entry is null for shapes, texts and bitmaps.
      makers.push_back(std::move(maker));
      nested.push_back(std::move(inner));
    }
    _path.pop_back();
    _visiting.erase(def.className);
    if (!complete) return nullptr;
    auto symbol = std::make_shared<const Symbol>(def, std::move(makers), std::move(nested));
    _built.emplace(def.className, symbol);
    return symbol;
  }

  fs::path _appFolder;
  std::map<std::string, const Def*, std::less<>> _defs;
  std::map<std::string, std::shared_ptr<display::BitmapData>> _pictures;
  std::map<std::string, std::shared_ptr<const Symbol>, std::less<>> _built;
  std::set<std::string, std::less<>> _visiting;
  std::vector<std::string> _path;
  std::vector<std::string> _problems;
};

base::Error failure(const std::vector<std::string>& problems) {
  std::string text =
      "the asset library has " + std::to_string(problems.size()) + (problems.size() == 1 ? " problem:" : " problems:");
  for (const auto& p : problems) text += "\n  " + p;
  return base::Error{1, text};
}

}  // namespace

base::Result<std::shared_ptr<AssetLibrary>> AssetLibrary::load(const fs::path& uiFolder, const fs::path& appFolder) {
  std::error_code ec;
  if (!fs::is_directory(uiFolder, ec)) return base::Error{2, "no asset library folder " + uiFolder.string()};
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(uiFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") paths.push_back(entry.path());
  // Directory iteration has no set order; sorting gives the parser the files in the same order on
  // every run.
  std::sort(paths.begin(), paths.end());
  std::vector<SourceFile> files;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes this test, because inserting no characters sets the fail bit on `text`,
    // not on `in`.
    if (!in && !in.eof()) return base::Error{2, "cannot read " + path.string()};
    files.push_back({"ui/" + path.filename().string(), text.str()});
  }
  return fromSources(files, appFolder);
}

base::Result<std::shared_ptr<AssetLibrary>> AssetLibrary::fromSources(const std::vector<SourceFile>& files,
                                                                      const fs::path& appFolder) {
  AssetParser parser;
  for (const auto& file : files) parser.parse(file.name, file.text);
  if (!parser.problems().empty()) return failure(parser.problems());

  Builder builder(parser.symbols(), appFolder);
  // Building starts only when the references are sound, so unknown symbols and unreadable pictures
  // are reported before cycles are looked for.
  if (builder.problems().empty()) builder.buildAll();
  if (!builder.problems().empty()) return failure(builder.problems());

  std::shared_ptr<AssetLibrary> library(new AssetLibrary());
  for (const auto& [name, symbol] : builder.built())
    if (!symbol->definition().inlineSprite) library->_symbols.emplace(name, symbol);
  return library;
}

std::shared_ptr<const Symbol> AssetLibrary::find(std::string_view className) const {
  auto it = _symbols.find(className);
  return it == _symbols.end() ? nullptr : it->second;
}

std::vector<std::string> AssetLibrary::classNames() const {
  std::vector<std::string> names;
  for (const auto& [name, symbol] : _symbols) names.push_back(name);
  return names;
}

std::shared_ptr<display::Sprite> AssetLibrary::create(std::string_view className) const {
  auto symbol = find(className);
  // Unlike find, which returns null, an unknown name throws here, so callers get a usable sprite
  // or an exception.
  if (!symbol) throw AssetError({}, std::string(className), {}, {}, "no symbol of this class in the library");
  return symbol->instantiate();
}

namespace {

/** The child at `path` below `root`, following nested symbols; null when there is none. */
const Symbol::Child* resolve(const Symbol& root, std::string_view path) {
  const Symbol* at = &root;
  while (at) {
    const auto slash = path.find('/');
    // Without a slash this takes the whole rest of the path. For "infoUI/txtDisplay" the first
    // round finds infoUI, and the second looks for txtDisplay in that child's symbol.
    const Symbol::Child* found = at->child(path.substr(0, slash));
    if (!found || slash == std::string_view::npos) return found;
    path.remove_prefix(slash + 1);
    // A child without a symbol of its own ends the loop, so a path that goes on below it resolves
    // to null.
    at = found->symbol.get();
  }
  return nullptr;
}

// Gathers the problems of all the listed children instead of stopping at the first. Where a child
// is itself a screen, that screen's children are checked with its path as the prefix, so the
// lookups start from the same root and the messages show full paths.
void checkChildren(const Symbol& root, const std::string& prefix, std::span<const ChildSpec> children,
                   std::vector<std::string>& problems) {
  for (const auto& spec : children) {
    const std::string path = prefix + std::string(spec.path);
    const Symbol::Child* found = resolve(root, path);
    const std::string where = root.file() + ": symbol \"" + root.className() + "\": child \"" + path + "\": ";
    if (!found) {
      // An absent optional child is accepted, and its own screen's children are then not checked;
      // if present, it must still be of the right kind.
      if (!spec.optional) problems.push_back(where + "missing (" + describeKind(spec.kind) + " was expected)");
    } else if (!kindFits(found->kind, spec.kind)) {
      problems.push_back(where + "is " + describeKind(found->kind) + " (" + describeKind(spec.kind) + " was expected)");
    } else if (spec.screen) {
      checkChildren(root, path + "/", spec.screen->children, problems);
    }
  }
}

}  // namespace

base::Status AssetLibrary::check(std::string_view className, std::span<const ChildSpec> children) const {
  // With no screen given, the class name also serves as the screen's name in the message.
  return check(ScreenSpec{className, className, children});
}

base::Status AssetLibrary::check(const ScreenSpec& screen) const {
  auto symbol = find(screen.symbol);
  if (!symbol)
    return base::Error{3, "asset library: symbol \"" + std::string(screen.symbol) +
                              "\": no symbol of this class (screen " + std::string(screen.name) + ")"};
  std::vector<std::string> problems;
  checkChildren(*symbol, {}, screen.children, problems);
  if (problems.empty()) return base::okStatus();
  // The problems are joined into one error, a line each, with no line break at the end.
  std::string text = problems.front();
  for (std::size_t i = 1; i < problems.size(); ++i) text += "\n" + problems[i];
  return base::Error{4, text};
}

}  // namespace platform::assets
