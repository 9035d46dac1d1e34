/*
 * Builds the standalone look values and uses them to fill the gaps in one shared registry. A
 * record is filled as a whole: one that is already set is kept even when its own fields are empty,
 * so a platform has to supply a complete record or none. The shop record is not filled here and
 * stays null unless it was set. The button setup belongs to `Buttonize`, not to the registry.
 */
#include "games/videopoker/settings/VideoPokerSettings.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/ButtonizeFilterCatalog.hpp"

namespace games::videopoker::settings {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeColors;
using framework::buttons::ButtonizeFilter;
using framework::buttons::ButtonizeFilterCatalog;
using platform::display::Point;
using platform::display::Rectangle;

namespace {

std::shared_ptr<TauleSettings> standaloneTaule() {
  auto t = std::make_shared<TauleSettings>();
  t->itemHeight = 20;
  t->nameColor = 0xFFFFFF;
  t->nameColorSel = 0xFFFF00;
  t->nameSize = 18;
  t->valueColor = 0xC19793;
  t->valueColorSel = 0xC19793;
  t->valueColorIdle = 0xFFFFFF;
  // A row takes every colour as given, so this 0 means black and not "keep the default".
  t->valueColorResalte = 0;
  t->valueSize = 18;
  t->initColX = 201;
  t->colWidth = 72;
  return t;
}

// Both card layouts share the start point, the quarter turn from -90 to 0 degrees and the speed;
// only the slots and the snapshot flag differ.
std::shared_ptr<CardAnimSettings> cardAnim(std::array<Point, 5> posFin, bool freeSnapshot) {
  auto c = std::make_shared<CardAnimSettings>();
  c->posIni = Point{93, -366};
  c->posFin = posFin;
  c->rotIni = std::array<int, 5>{-90, -90, -90, -90, -90};
  c->rotFin = std::array<double, 5>{0, 0, 0, 0, 0};
  c->dealSpeed = 0.2;
  c->holdFreesSnapshot = freeSnapshot;
  return c;
}

std::shared_ptr<MachineSettings> standaloneMachine() {
  auto m = std::make_shared<MachineSettings>();
  m->rankThumbSize = Rectangle{0, 0, 120, 120};
  m->rankItems = 6;
  m->rankPosition = Point{570, 266};
  m->hasAdvancedTutorial = false;
  return m;
}

}  // namespace

VideoPokerSettings& VideoPokerSettings::me() {
  static VideoPokerSettings instance;
  return instance;
}

std::shared_ptr<CardAnimSettings> VideoPokerSettings::standaloneCardAnimSettings() {
  return cardAnim({Point{102, 10}, Point{290, 10}, Point{478, 10}, Point{666, 10}, Point{855, 10}}, false);
}

std::shared_ptr<CardAnimSettings> VideoPokerSettings::phoneCardAnimSettings() {
  return cardAnim({Point{88, 12}, Point{270, 12}, Point{450, 12}, Point{630, 12}, Point{811, 12}}, true);
}

void VideoPokerSettings::run() { me().runMachine(); }

void VideoPokerSettings::runMachine() {
  // Unlike the records below, the logo record is replaced without a check on the first run; one
  // set after that run stays.
  if (!_ranOnce) {
    _ranOnce = true;
    _logoSettings = std::make_shared<LogoSettings>();
  }
  if (!_tauleSettings) _tauleSettings = standaloneTaule();
  if (!_cardAnimSettings) _cardAnimSettings = standaloneCardAnimSettings();
  if (!_machineSettings) _machineSettings = standaloneMachine();
  if (!_rankingSettings) _rankingSettings = std::make_shared<RankingSettings>();

  auto& buttons = Buttonize::me();
  ButtonizeFilter filters;
  filters.rollOver = ButtonizeFilterCatalog::NONE();
  filters.mouseDown = ButtonizeFilterCatalog::NONE();
  filters.rollOut = ButtonizeFilterCatalog::NONE();
  buttons.setFilters(std::move(filters));
  if (!buttons.colors()) buttons.setColors(ButtonizeColors{0xFFFFFF, 0x441D25});
}

// The filters and colours already given to `Buttonize` are not undone.
void VideoPokerSettings::resetForTests() {
  auto& s = me();
  s._ranOnce = false;
  s._showRanking = true;
  s._logoSettings.reset();
  s._tauleSettings.reset();
  s._cardAnimSettings.reset();
  s._machineSettings.reset();
  s._shopSettings.reset();
  s._rankingSettings.reset();
}

}  // namespace games::videopoker::settings
