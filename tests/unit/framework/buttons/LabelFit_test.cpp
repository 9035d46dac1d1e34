/*
 * Checks that setText lowers a caption's font size until the text fits its field, down to a floor.
 * One test uses a field of known width and size; the other takes the buttons out of the shipped
 * library and puts in the captions of five languages through LangParser. The width allowed is that
 * of the field less GUTTER.
 */
#include "framework/buttons/LabelFit.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/language/LangParser.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Child.hpp"

namespace {

using framework::buttons::LabelFit;
using framework::language::LangParser;
using platform::display::TextField;
namespace fs = std::filesystem;

// Returns null after recording the failure, which does not stop the test, so the caller has to
// assert the result.
std::shared_ptr<platform::assets::AssetLibrary> shippedLibrary() {
  auto loaded = platform::assets::AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
  if (!loaded) ADD_FAILURE() << loaded.error().message;
  return loaded ? *loaded : nullptr;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double sizeOf(const TextField& field) { return field.getTextFormat().size.value_or(0); }

TEST(LabelFit, ACaptionTooWideShrinksUntilItFitsAndNeverBelowTheFloor) {
  TextField field;
  field.setWidth(120);
  field.setHeight(30);
  platform::display::TextFormat drawn;
  drawn.font = "DejaVu Sans";
  drawn.size = 20;
  field.setDefaultTextFormat(drawn);

  LabelFit::setText(field, "Bet");
  EXPECT_EQ(sizeOf(field), 20) << "a caption that fits keeps the drawn size";

  LabelFit::setText(field, "Überspringen lang");
  EXPECT_LT(sizeOf(field), 20);
  EXPECT_LE(field.textWidth(), field.width() - LabelFit::GUTTER);

  // The floor comes from the drawn size, 0.6 * 20 = 12, not from the size the caption before left
  // behind. Here the text may stay too wide, so the width is not checked.
  LabelFit::setText(field, "A caption far too long for any button of the machine");
  EXPECT_EQ(sizeOf(field), 12) << "the floor is 60 % of the drawn size";
}

// Every caption of every shipped language inside its drawn button.
TEST(LabelFit, EveryTranslatedCaptionFitsItsButton) {
  auto library = shippedLibrary();
  ASSERT_TRUE(library);
  struct Caption {
    const char* symbol;
    const char* button;  // path of the button in the symbol ("" for the symbol itself)
    const char* key;
  };
  const Caption captions[] = {
      {"VideoPokerBetButtonUI", "", "ID_TXTAPUESTA"},
      {"VideoPokerBetButtonUI", "", "ID_TXTAPUESTA_MAX"},
      {"VideoPokerDealButtonUI", "", "ID_TXTREPARTIR"},
      {"VideoPokerTutorialUI", "btnSkip", "IDS_TUTORIAL_SKIP"},
      {"UIPopUpError", "btnOK", "IDS_ACEPTAR"},
      {"UIPopUpError", "btnReconnect", "IDS_RECONECTAR"},
      {"UIPopUpError", "btnRecargarFichas", "IDS_RECARGAR_FICHAS"},
  };
  for (const char* lang : {"es", "en", "pt", "fr", "de"}) {
    const auto table =
        readFile(fs::path(VP_SOURCE_DIR) / "assets/lang" / (std::string("VIDEO_POKER_") + lang + ".xml"));
    ASSERT_TRUE(LangParser::me().readTable(table).ok()) << lang;
    for (const auto& c : captions) {
      SCOPED_TRACE(std::string(lang) + " " + c.key);
      // A fresh symbol per caption starts at the drawn size, untouched by an earlier shrink.
      auto symbol = library->create(c.symbol);
      // An empty path begins with the terminating zero, which selects the symbol itself.
      auto button =
          *c.button ? platform::assets::findChild<platform::display::DisplayObjectContainer>(symbol, c.button) : symbol;
      ASSERT_TRUE(button);
      auto label = platform::assets::findChild<TextField>(button, "label");
      ASSERT_TRUE(label);
      const std::string text = LangParser::me().getString(c.key);
      // An empty caption would fit any field and prove nothing.
      ASSERT_FALSE(text.empty());
      LabelFit::setText(*label, text);
      EXPECT_LE(label->textWidth(), label->width() - LabelFit::GUTTER) << text << " at " << sizeOf(*label);
    }
  }
}

}  // namespace
