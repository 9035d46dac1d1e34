#include "games/videopokercontainer/view/shop/ShopController.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/buttons/LabelFit.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/Child.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::shop {

using framework::buttons::Buttonize;
using framework::tools::output;
using platform::display::MovieClip;
using platform::display::Point;
using platform::display::Sprite;
using platform::display::TextField;
using videopoker::model::serverdata::ShopData;

namespace {

constexpr int kMaxPosition = 5;
constexpr Point kPhoneOrigin{-373, 348};
constexpr Point kOrigin{45, 400};
constexpr double kPhoneRow = 120;
constexpr double kRow = 110;
constexpr int kPhonePerRow = 3;
constexpr double kPhoneScale = 1.2;
/** Off the web, where the terms line stands and what it keeps free of the window's right edge. */
constexpr double kTermsX = 130;
constexpr double kTermsMargin = 24;
/** Room for the terms line on two lines, where one is too long. */
constexpr double kTermsTwoLines = 36;

/**
 * Off the web the terms line stands at kTermsX, its box following its text so that the window, centred on
 * what it holds, stands centred; a text longer than the room left of the window's edge goes on two lines,
 * set smaller where even they are too long.
 */
void placeTerms(TextField& terms, const std::string& text, double windowRight) {
  terms.setX(kTermsX);
  const double room = windowRight - kTermsMargin - kTermsX;
  terms.setAutoSize(platform::display::TextFieldAutoSize::Left);
  if (terms.width() <= room) return;
  terms.setAutoSize(platform::display::TextFieldAutoSize::None);
  terms.setMultiline(true);
  terms.setWordWrap(true);
  terms.setWidth(room);
  terms.setHeight(kTermsTwoLines);
  framework::buttons::LabelFit::setWrappedText(terms, text);
}

bool phone() {
  const std::string platform = framework::config::ConfigData::me().getValue("platform").text();
  return platform == "android" || platform == "ios";
}

/** The phones' window is drawn for the phone settings' grid, which the iPad's shell applies too. */
bool phoneWindow() { return phone() || videopoker::settings::VideoPokerSettings::me().shopSettings() != nullptr; }

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

}  // namespace

ShopController::ShopController(const platform::assets::AssetLibrary& library, std::shared_ptr<MovieClip> view,
                               platform::browser::Browser* browser)
    : _library(library),
      _view(view ? std::move(view)
                 : std::dynamic_pointer_cast<MovieClip>(library.create(phoneWindow() ? PHONE_SYMBOL : SYMBOL))),
      _catalogue(ShopData::result),
      _terms(browser) {
  addChild(_view);
  for (const pugi::xml_node item : ShopData::getItems()) {
    if (item.attribute("type").as_int() == ShopData::TYPE_SHOP_PACK) _packs.push_back(item);
  }
  Buttonize::me().createSimple(platform::assets::child<Sprite>(_view, "btnClose"),
                               [this](auto&) { _sigClose.dispatch(); });
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &ShopController::onAddedToStage);
}

ShopController::~ShopController() = default;

ShopController& ShopController::withCoords(std::optional<Point> origin) {
  if (origin) _origin = origin;
  return *this;
}

ShopController& ShopController::itemsPerRow(int count) {
  if (count > 0) _perRow = count;
  return *this;
}

void ShopController::onAddedToStage(platform::display::Event& event) {
  if (event.target() != this) return;
  output("ShopController.onAddedToStage()");
  init();
}

void ShopController::init() {
  _view->setVisible(true);
  if (model::VideoPokerNorvelDataModel::me().canBuy()) {
    fillRenderers();
  } else {
    showLoginPage();
  }
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackPage("Shop");
}

void ShopController::dispose() { _view->setVisible(false); }

void ShopController::fillRenderers() {
  output("fillRenderers");
  _view->gotoAndStop(PACKS_PAGE);
  for (auto& renderer : _renderers) _view->removeChild(renderer->clip().get());
  _renderers.clear();
  // A longer catalogue is no reason to show no shop at all: the first six are sold here.
  if (_packs.size() > ShopData::MAX_SHOP_PACKS) output("Datos de la tienda incorrectos");
  if (_packs.empty()) {
    output("La tienda está vacía");
    _sigClose.dispatch();
    return;
  }
  const bool onPhone = phone();
  const auto& settings = videopoker::settings::VideoPokerSettings::me().shopSettings();
  const bool settingsColumns = settings && settings->itemSize;
  const double column = settingsColumns ? settings->itemSize->width : COLUMN_WIDTH;
  // The phone settings' columns are wider than a pack: their packs are drawn as wide as they are.
  const char* packSymbol = settingsColumns ? ShopItemRenderer::PHONE_SYMBOL : ShopItemRenderer::SYMBOL;
  const Point first = _origin ? *_origin : onPhone ? kPhoneOrigin : kOrigin;
  Point at = first;
  for (int position = kMaxPosition; position >= 0; --position) {
    if (position >= static_cast<int>(_packs.size())) continue;
    output("pinto item en tienda");
    auto clip = std::dynamic_pointer_cast<Sprite>(_library.create(packSymbol));
    auto renderer = std::make_unique<ShopItemRenderer>(clip, _packs[position], kMaxPosition - position,
                                                       [this](ShopItemRenderer& r) { onPackClicked(r); });
    clip->setPosition(at.x, at.y);
    if (!_origin && onPhone) clip->setScale(kPhoneScale);
    _view->addChild(clip);
    _renderers.push_back(std::move(renderer));
    const int perRow = _origin ? _perRow : onPhone ? kPhonePerRow : 2;
    if (position > 0 && position % perRow == 0) {
      at = Point{first.x, at.y + (_origin || onPhone ? kPhoneRow : kRow)};
    } else {
      at.x += column;
    }
  }
  if (auto title = platform::assets::findChild<TextField>(*_view, "txtTitle")) title->setText(text("IDS_CHIP_PACKS"));
  auto terms = platform::assets::child<TextField>(_view, "txtTerms");
  const std::string termsText = text("IDS_SHOP_TERMS");
  terms->setText(termsText);
  _terms.arm(terms);
  if (framework::config::ConfigData::me().getValue("platform").text() != "web") {
    const auto panel = platform::assets::child<platform::display::DisplayObject>(_view, "panel");
    placeTerms(*terms, termsText, panel->getBounds(_view.get()).right());
    platform::assets::child<platform::display::DisplayObject>(_view, "mcCards")->setVisible(false);
  }
}

void ShopController::showLoginPage() {
  _view->gotoAndStop(LOGIN_PAGE);
  platform::assets::child<TextField>(_view, "txtCaption")->setText(text("BUYWITHFB"));
  platform::assets::child<TextField>(_view, "btnFacebook/labelStatic")->setText(text("IDS_CONNECT"));
  if (_loginPageArmed) return;
  _loginPageArmed = true;
  // Only the social button asks for the login; the close button only closes.
  Buttonize::me().create(platform::assets::child<MovieClip>(_view, "btnFacebook"), [](auto&) { sigBuy.dispatch(-1); });
}

void ShopController::onPackClicked(ShopItemRenderer& renderer) {
  ShopData::setItemData(renderer.xmlData());
  ShopData::itemId = renderer.id();
  sigBuy.dispatch(renderer.id());
}

}  // namespace games::videopokercontainer::view::shop
