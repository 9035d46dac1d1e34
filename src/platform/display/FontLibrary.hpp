#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace platform::display {

/**
 * The fonts text is drawn with, opened on first use and kept: face names map onto the DejaVu faces
 * ("mono"/"courier" faces to DejaVu Sans Mono, "serif"/"times"/"georgia" to DejaVu Serif, anything else
 * to DejaVu Sans), in plain, bold, italic and bold italic, at whole pixel sizes. One library serves the
 * process, since text is measured wherever fields are built, before any renderer exists.
 */
class FontLibrary {
 public:
  static FontLibrary& shared();

  /** The font for the face, size and style; null when no font file can be opened. */
  TTF_Font* font(std::string_view face, int size, bool bold, bool italic);
  /** Where the font files are looked up (default: the DejaVu folder of the system). */
  void setFontDirectory(std::string dir);

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

 private:
  FontLibrary();
  ~FontLibrary();
  std::string fileFor(std::string_view face, bool bold, bool italic) const;

  std::string _dir;
  std::map<std::tuple<std::string, int>, TTF_Font*> _fonts;
  bool _ready = false;
};

}  // namespace platform::display
