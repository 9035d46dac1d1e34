/*
 * Turns a face name, size and style into an open SDL_ttf font and caches the result by file path
 * and clamped size, so faces that map to the same file share one entry. A failed open is cached as
 * null too, and the file is not tried again until the font directory is changed.
 */
#include "platform/display/FontLibrary.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace platform::display {

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : _dir("/usr/share/fonts/truetype/dejavu") { _ready = TTF_WasInit() > 0 || TTF_Init() == 0; }

namespace {
// A style that falls back to the plain face shares its font, so each font is closed once.
template <typename Map>
void closeAll(Map& fonts) {
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts)
    if (font) open.insert(font);
  for (TTF_Font* f : open) TTF_CloseFont(f);
  fonts.clear();
}
}  // namespace

FontLibrary::~FontLibrary() {
  if (!_ready) return;
  closeAll(_fonts);
  TTF_Quit();
}

// Closes the cached fonts, so pointers handed out by `font` before this call must not be used
// afterwards.
void FontLibrary::setFontDirectory(std::string dir) {
  closeAll(_fonts);
  _dir = std::move(dir);
}

std::string FontLibrary::fileFor(std::string_view face, bool bold, bool italic) const {
  std::string f(face);
  std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const bool mono = f.find("mono") != std::string::npos || f.find("courier") != std::string::npos || f == "_typewriter";
  // "sans" rules out the serif match because "sans-serif" contains both words: it gives
  // DejaVuSans, while "_serif" gives DejaVuSerif.
  const bool serif = !mono && ((f.find("serif") != std::string::npos && f.find("sans") == std::string::npos) ||
                               f.find("times") != std::string::npos || f.find("georgia") != std::string::npos);
  std::string name = mono ? "DejaVuSansMono" : serif ? "DejaVuSerif" : "DejaVuSans";
  const char* slant = serif ? "Italic" : "Oblique";
  if (bold && italic)
    name += std::string("-Bold") + slant;
  else if (bold)
    name += "-Bold";
  else if (italic)
    name += std::string("-") + slant;
  return _dir + "/" + name + ".ttf";
}

TTF_Font* FontLibrary::font(std::string_view face, int size, bool bold, bool italic) {
  if (!_ready) return nullptr;
  size = std::clamp(size, 1, 512);
  const std::string file = fileFor(face, bold, italic);
  const auto key = std::make_tuple(file, size);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  // The inner call asks for the plain style, so it recurses no further. Its font ends up under two
  // keys.
  if (!f && (bold || italic)) f = font("", size, false, false);  // a missing style falls back to plain
  _fonts[key] = f;
  return f;
}

}  // namespace platform::display
