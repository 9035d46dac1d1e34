#pragma once

#include <memory>

#include "framework/view/AbstractState.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::states {

/**
 * The screen of "map-view" until the HUD takes its place: on the load screen's background, a panel
 * that says the player is signed in, with his name and his credits as the data model holds them.
 *
 * Always made with `std::make_shared`.
 */
class SignedInState final : public framework::view::AbstractState {
 public:
  static constexpr const char* PANEL = "SignedInPanel";
  static constexpr const char* MC_ICO = "mc_ico";
  static constexpr const char* TXT_TITLE = "txt_title";
  static constexpr const char* TXT_DETAIL = "txt_detail";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {MC_ICO, platform::assets::ChildKind::Clip},
      {TXT_TITLE, platform::assets::ChildKind::Text},
      {TXT_DETAIL, platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"SignedInState", PANEL, CHILDREN};
  /** The success frame of the panel's icon. */
  static constexpr int ICON_SUCCESS = 2;

  SignedInState(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener);
  ~SignedInState() override;

  const std::shared_ptr<platform::display::TextField>& title() const { return _title; }
  const std::shared_ptr<platform::display::TextField>& detail() const { return _detail; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void build();

  const platform::assets::AssetLibrary& _library;
  std::shared_ptr<platform::display::TextField> _title;
  std::shared_ptr<platform::display::TextField> _detail;
  bool _built = false;
};

}  // namespace games::videopokercontainer::view::states
