/*
 * Writes the web values into three process-wide objects: the button look into Buttonize, the
 * ranking pop-up layout into VideoPokerSettings, and the four container flags into the one
 * instance that me() hands out. Nothing is returned or signalled, so a screen that read a flag
 * before run() keeps what it read then.
 */
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"

#include <memory>

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"

namespace games::videopokercontainer::settings {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeColors;
using framework::buttons::ButtonizeFilter;
using framework::buttons::ButtonizeFilterCatalog;
using games::videopoker::settings::MachineSettings;
using games::videopoker::settings::VideoPokerSettings;

VideoPokerNorvelSettings& VideoPokerNorvelSettings::me() {
  // Built at the first call and shared from then on, so writers and readers see the same flags.
  static VideoPokerNorvelSettings instance;
  return instance;
}

void VideoPokerNorvelSettings::run() {
  auto& flags = me();

  ButtonizeFilter filters;
  filters.rollOver = ButtonizeFilterCatalog::DROP_SHADOW();
  filters.mouseDown = ButtonizeFilterCatalog::NONE();
  filters.rollOut = ButtonizeFilterCatalog::NONE();

  auto machine = std::make_shared<MachineSettings>();
  machine->rankThumbSize = platform::display::Rectangle{0, 0, 81, 52};
  machine->rankItems = 5;
  machine->rankPosition = platform::display::Point{690, 110};
  machine->hasAchievements = false;
  VideoPokerSettings::me().setMachineSettings(std::move(machine));

  Buttonize::me().setFilters(std::move(filters));
  Buttonize::me().setColors(ButtonizeColors{0xFFEB2B, 0xFFFFFF});

  flags._showShopButton = true;
  flags._autoLoginWithFacebook = true;
  flags._menuFacebookLoginEnabled = false;
  flags._menuFacebookButtonFrame = 3;
}

// Puts back the four flags held here; the looks that run() handed to Buttonize and
// VideoPokerSettings are not touched.
void VideoPokerNorvelSettings::resetForTests() {
  auto& flags = me();
  flags._showShopButton = false;
  flags._autoLoginWithFacebook = false;
  flags._menuFacebookLoginEnabled = false;
  flags._menuFacebookButtonFrame = 0;
}

}  // namespace games::videopokercontainer::settings
