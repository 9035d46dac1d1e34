#pragma once

#include <memory>
#include <string>

#include "games/videopokercontainer/model/VideoPokerStage.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/WindowAnalytics.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * What the new-zone and new-casino windows share: the stage's picture in `flags`, share and go
 * buttons that report (action, stage) and close the window, a close button, and the chip of the go
 * button bouncing when the window first shows. Without a stage (the end of the game) there is no go
 * button and no picture, and the share button only closes.
 *
 * Always made with `std::make_shared`.
 */
class NewCasinoWindow : public AbstractWindow, public IAbstractWindow {
 public:
  using StagePtr = std::shared_ptr<model::VideoPokerStage>;

  static constexpr const char* SYMBOL = "NewCasinoUI";
  static constexpr const char* BTN_CLOSE = "btnClose";
  static constexpr const char* BTN_FACEBOOK = "btnFacebook";
  static constexpr const char* LABEL_TEXT = "btnFacebook/labelText";
  static constexpr const char* BTN_NEXT_CASINO = "btnNextCasino";
  static constexpr const char* CHIP = "btnNextCasino/ficha_zona01_FINAL_FET";
  static constexpr const char* FLAGS = "flags";
  static constexpr const char* FLARES = "flares";
  static constexpr const char* TXT_CAPTION = "txtCaption";
  static constexpr const char* TXT_CAPTION2 = "txtCaption2";
  static constexpr const char* TXT_CAPTION3 = "txtCaption3";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {BTN_CLOSE, platform::assets::ChildKind::Sprite},  {BTN_FACEBOOK, platform::assets::ChildKind::Sprite},
      {LABEL_TEXT, platform::assets::ChildKind::Text},   {BTN_NEXT_CASINO, platform::assets::ChildKind::Sprite},
      {CHIP, platform::assets::ChildKind::Any, true},    {FLAGS, platform::assets::ChildKind::Clip},
      {FLARES, platform::assets::ChildKind::Any, true},  {TXT_CAPTION, platform::assets::ChildKind::Text},
      {TXT_CAPTION2, platform::assets::ChildKind::Text}, {TXT_CAPTION3, platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"NewCasinoWindow", SYMBOL, CHILDREN};
  static constexpr const char* SHARE = "share-casino";
  static constexpr const char* GO = "goto-next-casino";
  static constexpr const char* APPLAUSE = "com.quenta.videopoker.audio.Applause";

  ~NewCasinoWindow() override;

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }
  /** Share or go: (action, stage or none). */
  platform::signals::Signal<const std::string&, const StagePtr&> sigInteraction;

  const StagePtr& stage() const { return _stage; }
  platform::display::TextField& txtCaption() const { return *_txtCaption; }
  platform::display::TextField& txtCaption2() const { return *_txtCaption2; }
  platform::display::TextField& txtCaption3() const { return *_txtCaption3; }
  platform::display::MovieClip& flags() const { return *_flags; }
  platform::display::Sprite& btnClose() const { return *_btnClose; }
  platform::display::Sprite& btnFacebook() const { return *_btnFacebook; }
  platform::display::Sprite& btnNextCasino() const { return *_btnNextCasino; }

  void onShare();
  void onGo();
  void close();

 protected:
  /** The flags show frame `stage id + flagOffset`; `applause` plays when the window first shows. */
  NewCasinoWindow(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener, PageCall page,
                  StagePtr stage, int flagOffset, bool applause);

 private:
  void interact(const char* action, const char* label);
  void onAdded(platform::display::Event& event);
  void bounceChip();

  platform::tween::Tweener& _tweener;
  PageCall _page;
  StagePtr _stage;
  bool _applause;
  std::shared_ptr<platform::display::TextField> _txtCaption, _txtCaption2, _txtCaption3;
  std::shared_ptr<platform::display::MovieClip> _flags;
  std::shared_ptr<platform::display::Sprite> _btnClose, _btnFacebook, _btnNextCasino;
  platform::display::DisplayObjectPtr _chip;
  bool _shown = false;
  bool _closed = false;
};

}  // namespace games::videopokercontainer::view::windows
