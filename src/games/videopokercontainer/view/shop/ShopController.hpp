#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "games/videopokercontainer/view/shop/ShopItemRenderer.hpp"
#include "games/videopokercontainer/view/shop/TermsLink.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::shop {

/**
 * The chip shop window: the first six credit packs of the catalogue with their prices, sale bonus and
 * best-offer mark, laid out in a grid; a click on a pack selects it in `ShopData` and asks for its
 * purchase on `sigBuy`. Where the player may not buy it shows the page that invites him to connect
 * with the social network instead, whose social button alone asks for the login (-1 on `sigBuy`).
 * The pack list is read when the window is made; the set-up runs each time it is put on the stage.
 */
class ShopController final : public platform::display::Sprite {
 public:
  static constexpr const char* SYMBOL = "ShopWindow";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {"btnClose", platform::assets::ChildKind::Sprite},
      {"txtTitle", platform::assets::ChildKind::Text, true},
      {"txtTerms", platform::assets::ChildKind::Text},
      {"mcCards", platform::assets::ChildKind::Any},
      {"txtCaption", platform::assets::ChildKind::Text},
      {"btnFacebook", platform::assets::ChildKind::Clip},
      {"btnFacebook/labelStatic", platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"ShopController", SYMBOL, CHILDREN};
  /** The phones' window, wide enough for their grid. */
  static constexpr const char* PHONE_SYMBOL = "ShopWindowPhone";
  static constexpr platform::assets::ScreenSpec PHONE_SCREEN{"ShopController", PHONE_SYMBOL, CHILDREN};
  static constexpr int PACKS_PAGE = 1;
  static constexpr int LOGIN_PAGE = 2;
  static constexpr double COLUMN_WIDTH = 270;

  /** Anybody may ask for the shop to be opened; the top bar toggles its window on it. */
  inline static platform::signals::Signal<> sigOpen;
  /** The id of the clicked pack, or -1 for the social login; one signal for every window. */
  inline static platform::signals::Signal<int> sigBuy;

  /** `browser`: where the terms line opens the privacy policy; none: nowhere. */
  explicit ShopController(const platform::assets::AssetLibrary& library,
                          std::shared_ptr<platform::display::MovieClip> view = nullptr,
                          platform::browser::Browser* browser = nullptr);
  ~ShopController() override;

  /** The grid origin; none leaves it as it is. */
  ShopController& withCoords(std::optional<platform::display::Point> origin);
  /** Packs per row; 0 or less leaves it as it is. */
  ShopController& itemsPerRow(int count);
  /** The page of the window: the packs when the player may buy, the social page otherwise. */
  void init();
  void dispose();

  platform::signals::Signal<>& sigClose() { return _sigClose; }
  const std::shared_ptr<platform::display::MovieClip>& view() const { return _view; }
  /** The renderers drawn, in the order they were added (the last pack first). */
  const std::vector<std::unique_ptr<ShopItemRenderer>>& renderers() const { return _renderers; }

 private:
  void fillRenderers();
  void showLoginPage();
  void onAddedToStage(platform::display::Event& event);
  void onPackClicked(ShopItemRenderer& renderer);

  const platform::assets::AssetLibrary& _library;
  std::shared_ptr<platform::display::MovieClip> _view;
  std::vector<pugi::xml_node> _packs;
  std::shared_ptr<pugi::xml_document> _catalogue;
  std::optional<platform::display::Point> _origin;
  int _perRow = 2;
  std::vector<std::unique_ptr<ShopItemRenderer>> _renderers;
  bool _loginPageArmed = false;
  TermsLink _terms;
  platform::signals::Signal<> _sigClose;
};

}  // namespace games::videopokercontainer::view::shop
