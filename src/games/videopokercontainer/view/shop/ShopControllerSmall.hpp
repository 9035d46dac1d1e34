#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "games/videopokercontainer/view/shop/ShopItemRenderer.hpp"
#include "games/videopokercontainer/view/shop/TermsLink.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::shop {

/**
 * The small out-of-chips shop: one offer that can be bought at once (the daily offer marked for it,
 * else the first daily offer, else the second credit pack), a button to the full shop, one for free
 * chips by video and a close button. Where the player may not buy it invites him to connect with the
 * social network; only the social button asks for the login. It grows in from its centre when put on
 * the stage and hides when a button answers: "yes" for the full shop, "no" otherwise.
 *
 * Always made with `std::make_shared`.
 */
class ShopControllerSmall final : public windows::AbstractWindow, public windows::IAbstractWindow {
 public:
  static constexpr const char* SYMBOL = "ShopWindowSmall";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {"btnClose", platform::assets::ChildKind::Sprite},
      {"btnFreeChips", platform::assets::ChildKind::Sprite},
      {"btnFreeChips/labelText", platform::assets::ChildKind::Text},
      {"btnShop", platform::assets::ChildKind::Sprite},
      {"btnShop/labelText", platform::assets::ChildKind::Text},
      {"itemRenderer", platform::assets::ChildKind::Sprite, false, &ShopItemRenderer::SCREEN},
      {"txtTitle", platform::assets::ChildKind::Text, true},
      {"txtTerms", platform::assets::ChildKind::Text},
      {"txtCaption", platform::assets::ChildKind::Text},
      {"btnFacebook", platform::assets::ChildKind::Clip},
      {"btnFacebook/labelStatic", platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"ShopControllerSmall", SYMBOL, CHILDREN};
  static constexpr const char* RESULT_YES = "yes";
  static constexpr const char* RESULT_NO = "no";
  static constexpr double GROW_SECONDS = 0.4;
  static constexpr int OFFER_COINS = 5;

  using ResultSignal = platform::signals::Signal<ShopControllerSmall&, const std::string&>;

  /** `browser`: where the terms line opens the privacy policy; none: nowhere. */
  ShopControllerSmall(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                      platform::browser::Browser* browser = nullptr);
  ~ShopControllerSmall() override;

  /** The offer: a daily offer (the one marked `shopmini`, else the first), else the second credit pack. */
  static pugi::xml_node chooseOffer(const std::vector<pugi::xml_node>& items);

  void init();
  void dispose() { setVisible(false); }

  /** The offer's id when it is clicked, or -1 from the social page. */
  platform::signals::Signal<int>& sigBuy() { return _sigBuy; }
  /** Free chips by video were asked for. */
  platform::signals::Signal<>& sigAdCampaign() { return _sigAdCampaign; }
  /** The window and its answer: "yes" to the full shop, "no" when it closed or asked for free chips. */
  ResultSignal& sigResult() { return _sigResult; }
  const ShopItemRenderer* offer() const { return _renderer.get(); }

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<windows::AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }

 private:
  void onAddedToStage(platform::display::Event& event);
  void close(const std::string& result);
  std::shared_ptr<platform::display::MovieClip> clip() const;

  platform::tween::Tweener& _tweener;
  pugi::xml_node _offer;
  std::shared_ptr<pugi::xml_document> _catalogue;
  std::unique_ptr<ShopItemRenderer> _renderer;
  bool _loginPageArmed = false;
  TermsLink _terms;
  platform::signals::Signal<int> _sigBuy;
  platform::signals::Signal<> _sigAdCampaign;
  ResultSignal _sigResult;
};

}  // namespace games::videopokercontainer::view::shop
