#include "platform/display/TextField.hpp"

#include <gtest/gtest.h>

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
