/*
 * Applies the phone look and flag values by overwriting shared state: the flags in
 * VideoPokerNorvelSettings, label colours in Buttonize, and card, machine, shop and ranking
 * settings in VideoPokerSettings. The machine and shop objects are filled first and then moved in,
 * so they are complete when handed over. Button filters are not set here, unlike in the web run.
 */
#include "games/videopokercontainer/settings/VideoPokerNorvelSmartPhoneSettings.hpp"

#include <memory>

#include "framework/buttons/Buttonize.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"

namespace games::videopokercontainer::settings {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeColors;
using games::videopoker::settings::MachineSettings;
using games::videopoker::settings::RankingSettings;
using games::videopoker::settings::ShopSettings;
using games::videopoker::settings::VideoPokerSettings;
using platform::display::Point;
using platform::display::Rectangle;

void VideoPokerNorvelSmartPhoneSettings::run() {
  auto& flags = VideoPokerNorvelSettings::me();
  flags._showShopButton = true;
  flags._autoLoginWithFacebook = false;
  flags._menuFacebookLoginEnabled = true;
  flags._menuFacebookButtonFrame = 2;

  auto& looks = VideoPokerSettings::me();
  looks.setCardAnimSettings(VideoPokerSettings::phoneCardAnimSettings());

  Buttonize::me().setColors(ButtonizeColors{0xFFEB2B, 0xFFFFFF});

  auto machine = std::make_shared<MachineSettings>();
  machine->rankThumbSize = Rectangle{0, 0, 81, 52};
  machine->rankItems = 5;
  machine->rankPosition = Point{78, 564};
  machine->hasAchievements = false;
  looks.setMachineSettings(std::move(machine));

  auto shop = std::make_shared<ShopSettings>();
  // Two items 410 wide take 820 units across before any gap, so itemSize and itemsPerRow have to
  // change together to keep the row's width.
  shop->itemSize = Rectangle{0, 0, 410, 160};
  shop->itemsPosition = Point{-370, 200};
  shop->itemsPerRow = 2;
  looks.setShopSettings(std::move(shop));

  looks.setRankingSettings(std::make_shared<RankingSettings>());
}

}  // namespace games::videopokercontainer::settings
