#include "platform/display/TextField.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/RenderContext.hpp"
#include "platform/display/Sprite.hpp"

using namespace platform::display;

TEST(TextField, MeasuresTextAndSizesItselfToIt) {
  TextField f;
  f.setDefaultTextFormat({.size = 20.0});
  f.setText("Mixing cards");
  EXPECT_GT(f.textWidth(), 80);
  EXPECT_LT(f.textWidth(), 160);
  EXPECT_GE(f.textHeight(), 20);
  EXPECT_LE(f.textHeight(), 30);
  EXPECT_EQ(f.numLines(), 1);
  const double oneLine = f.textHeight();
  f.setAutoSize(TextFieldAutoSize::Left);
  EXPECT_DOUBLE_EQ(f.width(), std::ceil(f.textWidth()) + 4);
  // Longer text grows to the right; a centred box grows on both sides.
  f.setAutoSize(TextFieldAutoSize::Center);
  const double before = f.width();
  f.setText("Mixing cards 100%");
  EXPECT_NEAR(f.x(), -(f.width() - before) / 2, 1e-9);
  f.setText("a\nb\nc");
  EXPECT_EQ(f.numLines(), 3);
  EXPECT_NEAR(f.textHeight(), 3 * oneLine, 1);
}

TEST(TextField, WordWrapBreaksBetweenWordsWithinTheBox) {
  TextField f;
  f.setWordWrap(true);
  f.setWidth(80);
  f.setText("one two three four five six");
  EXPECT_GT(f.numLines(), 1);
  EXPECT_LE(f.textWidth(), 76);
  for (int i = 0; i < f.numLines(); ++i) EXPECT_NE(f.getLineText(i).back(), ' ') << "line " << i;
}

TEST(TextField, HtmlSubsetSetsFormatsAndKeepsEntities) {
  TextField f;
  f.setHtmlText("<p align=\"center\"><font color=\"#FF0000\" size=\"18\">Red &amp; big</font><br><b>bold</b> x</p>");
  EXPECT_EQ(f.text(), "Red & big\nbold x");
  EXPECT_EQ(f.numLines(), 2);
  const TextFormat red = f.getTextFormat(0, 3);
  EXPECT_EQ(red.color, 0xFF0000u);
  EXPECT_EQ(red.size, 18.0);
  EXPECT_EQ(red.align, TextFormatAlign::Center);
  EXPECT_EQ(f.getTextFormat(10, 14).bold, true);
  EXPECT_FALSE(f.getTextFormat().color.has_value());  // mixed colours
  // Broken markup shows as text rather than failing.
  f.setHtmlText("a < b &bogus; <font size='x'>c");
  EXPECT_EQ(f.text(), "a < b &bogus; c");
}

TEST(TextField, FormatsOfRangesAndTheDefault) {
  TextField f;
  f.setDefaultTextFormat({.color = 0x441D25u});
  f.setText("12345");
  f.setTextFormat({.color = 0xFFEB2Bu}, 1, 3);
  EXPECT_EQ(f.getTextFormat(0, 1).color, 0x441D25u);
  EXPECT_EQ(f.getTextFormat(1, 3).color, 0xFFEB2Bu);
  f.setText("678");  // new text takes the default format again
  EXPECT_EQ(f.getTextFormat().color, 0x441D25u);
  f.setTextColor(0xFFFFFF);
  f.setText("9");
  EXPECT_EQ(f.textColor(), 0xFFFFFFu);
}

namespace {

/** The sprite drawn onto a fresh surface by a context that keeps pictures or keeps none; its pixels. */
struct Drawn {
  explicit Drawn(bool keep)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 240, 160, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        ctx(renderer, {120, 80, 500}, {}, surface) {
    ctx.setKeepPictures(keep);
  }
  ~Drawn() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<std::uint32_t> frame(const Sprite& sprite) {
    SDL_FillRect(surface, nullptr, 0xFF203040u);
    ctx.drawObject(sprite, Transform3D::fromMatrix({}), 1.0);
    ctx.endFrame();
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    return {px, px + surface->pitch / 4 * surface->h};
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  RenderContext ctx;
};

}  // namespace

// Fields that show the same text alike share one picture of it; fields that differ in text, colour,
// size, box or formats each show their own, as fields of their own drawn afresh show them, also once
// one field's text changes.
TEST(TextField, FieldsShowingTheSameTextShareItsPictureAndTheOthersShowTheirOwn) {
  struct Fields {
    Sprite sprite;
    std::shared_ptr<TextField> changing;
    std::shared_ptr<TextField> add(double y, const TextFormat& format, const std::string& text, double width = 100) {
      auto field = std::make_shared<TextField>();
      field->setDefaultTextFormat(format);
      field->setWidth(width);
      field->setHeight(24);
      field->setText(text);
      field->setY(y);
      sprite.addChild(field);
      return field;
    }
    Fields() {
      add(0, {.size = 14.0, .color = 0xFFFFFFu}, "Win 100");
      add(20, {.size = 14.0, .color = 0xFFFFFFu}, "Win 100");
      add(40, {.size = 14.0, .color = 0xFFEB2Bu}, "Win 100");
      add(60, {.size = 16.0, .color = 0xFFFFFFu}, "Win 100");
      add(80, {.size = 14.0, .color = 0xFFFFFFu}, "Win 100", 30);
      changing = add(100, {.size = 14.0, .color = 0xFFFFFFu}, "Win 100");
      add(120, {.size = 14.0, .color = 0xFFFFFFu}, "Win 10");
      add(140, {.size = 14.0, .color = 0xFFFFFFu}, "")->setHtmlText("Win <font color=\"#FF0000\">100</font>");
    }
  };
  Fields shared, own;
  Drawn kept(true), afresh(false);
  for (const char* text : {"Win 100", "Win 200", "Win 100"}) {
    shared.changing->setText(text);
    own.changing->setText(text);
    ASSERT_EQ(kept.frame(shared.sprite), afresh.frame(own.sprite)) << text;
  }
}

// Text drawn smaller than its picture keeps every part of its glyphs: the dot of an i stays apart from
// its stem at every scale and sub-pixel place (picking the nearest texel dropped the dot's rows).
TEST(TextField, ShrunkTextKeepsTheDotsOfItsLetters) {
  const auto dotAndStem = [](const std::vector<std::uint32_t>& px, int width, int height) {
    for (int x = 0; x < width; ++x) {
      int runs = 0;
      bool lit = false;
      for (int y = 0; y < height; ++y) {
        const bool now = (px[y * width + x] & 0xFFu) > 0x90u;  // blue channel: white text on a dark ground
        if (now && !lit) ++runs;
        lit = now;
      }
      if (runs >= 2) return true;
    }
    return false;
  };
  for (double scale : {0.95, 0.9375, 0.9, 0.85, 0.8, 0.77}) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      Sprite sprite;
      auto field = std::make_shared<TextField>();
      field->setDefaultTextFormat({.size = 15.0, .color = 0xFFFFFFu, .bold = true});
      field->setWidth(60);
      field->setHeight(24);
      field->setText("iii");
      field->setScale(scale);
      field->setY(10 + eighth / 8.0);
      sprite.addChild(field);
      Drawn drawn(false);
      EXPECT_TRUE(dotAndStem(drawn.frame(sprite), 240, 160)) << "scale " << scale << ", y + " << eighth << "/8";
    }
  }
}
