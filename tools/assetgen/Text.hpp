#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "Canvas.hpp"

namespace tools::assetgen {

/** Text in the DejaVu faces, placed by the box of its ink rather than by the font's line box. */
class Text {
 public:
  explicit Text(std::string fontDir);
  ~Text();
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  bool ready() const { return _ready; }

  /** Centres the ink of the text on (cx, cy). */
  void drawCentred(Canvas& canvas, const std::string& face, int size, const std::string& text, Color color, float cx,
                   float cy, bool halfTurn = false);
  /** Puts the top left corner of the ink at (x, y), or, turned, the bottom right corner. */
  void drawAt(Canvas& canvas, const std::string& face, int size, const std::string& text, Color color, float x, float y,
              bool halfTurn = false);
  /** Width and height of the ink. */
  std::pair<int, int> inkSize(const std::string& face, int size, const std::string& text);

 private:
  TTF_Font* font(const std::string& face, int size);
  SDL_Surface* render(const std::string& face, int size, const std::string& text, Color color);
  static SDL_Rect inkBox(SDL_Surface* surface);

  std::string _fontDir;
  bool _ready = false;
  std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
};

}  // namespace tools::assetgen
