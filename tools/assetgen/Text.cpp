#include "Text.hpp"

#include <cmath>

namespace tools::assetgen {

Text::Text(std::string fontDir) : _fontDir(std::move(fontDir)) { _ready = TTF_Init() == 0; }

Text::~Text() {
  for (auto& [key, font] : _fonts)
    if (font) TTF_CloseFont(font);
  if (_ready) TTF_Quit();
}

TTF_Font* Text::font(const std::string& face, int size) {
  auto key = std::make_pair(face, size);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((_fontDir + "/" + face + ".ttf").c_str(), size);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  _fonts[key] = font;
  return font;
}

SDL_Surface* Text::render(const std::string& face, int size, const std::string& text, Color color) {
  TTF_Font* f = font(face, size);
  if (!f) return nullptr;
  const SDL_Color c{static_cast<Uint8>(std::lround(color.r * 255)), static_cast<Uint8>(std::lround(color.g * 255)),
                    static_cast<Uint8>(std::lround(color.b * 255)), 255};
  return TTF_RenderUTF8_Blended(f, text.c_str(), c);
}

SDL_Rect Text::inkBox(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      if (row[x * 4 + 3] > 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void Text::drawCentred(Canvas& canvas, const std::string& face, int size, const std::string& text, Color color,
                       float cx, float cy, bool halfTurn) {
  SDL_Surface* s = render(face, size, text, color);
  if (!s) return;
  const SDL_Rect ink = inkBox(s);
  float inkCx = ink.x + ink.w / 2.0f;
  float inkCy = ink.y + ink.h / 2.0f;
  if (halfTurn) inkCx = s->w - inkCx, inkCy = s->h - inkCy;
  canvas.draw(s, static_cast<int>(std::lround(cx - inkCx)), static_cast<int>(std::lround(cy - inkCy)), halfTurn,
              color.a);
  SDL_FreeSurface(s);
}

void Text::drawAt(Canvas& canvas, const std::string& face, int size, const std::string& text, Color color, float x,
                  float y, bool halfTurn) {
  SDL_Surface* s = render(face, size, text, color);
  if (!s) return;
  const SDL_Rect ink = inkBox(s);
  if (!halfTurn) {
    canvas.draw(s, static_cast<int>(std::lround(x - ink.x)), static_cast<int>(std::lround(y - ink.y)), false, color.a);
  } else {
    // Turned half a turn, the ink's far corner (bottom right) lands on (x, y).
    const int right = s->w - ink.x;
    const int bottom = s->h - ink.y;
    canvas.draw(s, static_cast<int>(std::lround(x - right)), static_cast<int>(std::lround(y - bottom)), true, color.a);
  }
  SDL_FreeSurface(s);
}

std::pair<int, int> Text::inkSize(const std::string& face, int size, const std::string& text) {
  SDL_Surface* s = render(face, size, text, {0, 0, 0, 1});
  if (!s) return {0, 0};
  const SDL_Rect ink = inkBox(s);
  SDL_FreeSurface(s);
  return {ink.w, ink.h};
}

}  // namespace tools::assetgen
