#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/TextFormat.hpp"
#include "platform/display/TextRun.hpp"

namespace platform::display {

struct TextLayout;

enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

/**
 * A box of text. Width and height are the box (not a scale); the text sits 2 px inside it.
 *
 * Text is set plain (`setText`, every character in the default format) or as a small HTML subset
 * (`setHtmlText`: <b>, <i>, <br>, <font color="#RRGGBB" size="N" face="...">, <p align="...">, and the
 * entities &amp; &lt; &gt; &quot; &apos; &nbsp;). With `wordWrap` long lines break at blanks within the box;
 * `multiline` lets the text hold line breaks. With `autoSize` other than None the box follows the text
 * (keeping its left edge, centre or right edge).
 *
 * An input field takes the keyboard focus when clicked; typed text goes in at the end, Backspace takes
 * the last character away, Enter adds a line break only when multiline; each change dispatches
 * `Event::CHANGE`. `maxChars` limits what typing can add; `displayAsPassword` shows one '*' per character.
 */
class TextField : public DisplayObject {
 public:
  TextField();
  ~TextField() override;

  const std::string& text() const { return _text; }
  void setText(std::string_view text);
  void appendText(std::string_view text);
  /** The text as HTML, with the runs' formats as <font> and <b> tags. */
  std::string htmlText() const;
  void setHtmlText(std::string_view html);
  /** Number of characters (code points). */
  int length() const;

  /** The format of text set from now on (and of the whole text when `setText` runs). */
  const TextFormat& defaultTextFormat() const { return _defaultFormat; }
  void setDefaultTextFormat(const TextFormat& format);
  /** Applies the set fields to the characters begin..end-1 (all with -1); the default format is untouched. */
  void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
  /** The format of the characters begin..end-1 (all with -1); fields that differ are unset. */
  TextFormat getTextFormat(int begin = -1, int end = -1) const;
  /** The colour of the first character (the default's when empty); setting it colours all text and the default format. */
  std::uint32_t textColor() const;
  void setTextColor(std::uint32_t rgb);

  double width() const override;
  void setWidth(double w) override;
  double height() const override;
  void setHeight(double h) override;

  TextFieldAutoSize autoSize() const { return _autoSize; }
  void setAutoSize(TextFieldAutoSize mode);
  bool wordWrap() const { return _wordWrap; }
  void setWordWrap(bool on);
  bool multiline() const { return _multiline; }
  void setMultiline(bool on);
  bool selectable() const { return _selectable; }
  void setSelectable(bool on) { _selectable = on; }
  TextFieldType type() const { return _type; }
  void setType(TextFieldType type);
  bool displayAsPassword() const { return _password; }
  void setDisplayAsPassword(bool on);
  /** 0 = no limit. */
  int maxChars() const { return _maxChars; }
  void setMaxChars(int n) { _maxChars = n < 0 ? 0 : n; }
  bool background() const { return _background; }
  void setBackground(bool on);
  std::uint32_t backgroundColor() const { return _backgroundColor; }
  void setBackgroundColor(std::uint32_t rgb);
  bool border() const { return _border; }
  void setBorder(bool on);
  std::uint32_t borderColor() const { return _borderColor; }
  void setBorderColor(std::uint32_t rgb);

  /** Width of the widest line and height of all lines, without the 2 px gutters. */
  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  /** The text of line i (0-based) as laid out, or empty. */
  std::string getLineText(int line) const;

  /** Typing, as the stage delivers it to the focused input field. */
  void typeText(std::string_view utf8);
  void typeKey(int keyCode);
  bool hasFocus() const;

  bool isInteractive() const override { return true; }
  Rectangle contentBounds() const override;
  bool hitTestContent(Point p) const override { return contentBounds().contains(p); }
  void renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const override;

 private:
  /** Whether `t` draws the field smaller than its picture. */
  static bool shrinks(const Transform3D& t);
  using Run = TextRun;
  void setRuns(std::string text, std::vector<Run> runs);
  void changed();
  const TextLayout& layout() const;
  TextFormat resolved(const TextFormat& f) const;
  std::string shownText() const;
  void applyAutoSize();

  std::string _text;
  std::vector<Run> _runs;
  TextFormat _defaultFormat;
  double _width = 100, _height = 100;
  TextFieldAutoSize _autoSize = TextFieldAutoSize::None;
  bool _wordWrap = false;
  bool _multiline = false;
  bool _selectable = true;
  TextFieldType _type = TextFieldType::Dynamic;
  bool _password = false;
  int _maxChars = 0;
  bool _background = false;
  std::uint32_t _backgroundColor = 0xFFFFFF;
  bool _border = false;
  std::uint32_t _borderColor = 0x000000;
  mutable std::unique_ptr<TextLayout> _layout;
  mutable std::shared_ptr<BitmapData> _picture;
  mutable std::uint64_t _pictureVersion = 0;
  mutable int _pictureOffset = 0;
};

}  // namespace platform::display
