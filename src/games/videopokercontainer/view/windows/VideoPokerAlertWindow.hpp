#pragma once

#include <functional>
#include <memory>
#include <string>

#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * The container's message box: a title, a text, the buttons and icon of its alert type, growing in
 * when shown and shrinking away when a button is pressed, after which it reports which one. It never
 * takes itself off the display; its owner removes it on the result or close signal.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerAlertWindow final : public AbstractWindow, public IAbstractWindow {
 public:
  static constexpr const char* SYMBOL = "VideoPokerNorvelAlertWindow";
  static constexpr const char* TXT_TITLE = "txt_title";
  static constexpr const char* TXT_CONTENT = "txt_content";
  static constexpr const char* BTN_YES = "btnYes";
  static constexpr const char* BTN_NO = "btnNo";
  static constexpr const char* BTN_CLOSE = "btnClose";
  /** The yes and no buttons' caption. */
  static constexpr const char* BTN_YES_LABEL = "btnYes/label";
  static constexpr const char* BTN_NO_LABEL = "btnNo/label";
  static constexpr const char* MC_ICO = "mc_ico";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {TXT_TITLE, platform::assets::ChildKind::Text},    {TXT_CONTENT, platform::assets::ChildKind::Text},
      {BTN_YES, platform::assets::ChildKind::Sprite},    {BTN_NO, platform::assets::ChildKind::Sprite},
      {BTN_CLOSE, platform::assets::ChildKind::Sprite},  {BTN_YES_LABEL, platform::assets::ChildKind::Text},
      {BTN_NO_LABEL, platform::assets::ChildKind::Text}, {MC_ICO, platform::assets::ChildKind::Clip},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerAlertWindow", SYMBOL, CHILDREN};
  static constexpr const char* RESULT_YES = "yes";
  static constexpr const char* RESULT_NO = "no";
  static constexpr const char* RESULT_CLOSE = "close";
  static constexpr double SHOW_SECONDS = 0.4;
  static constexpr double HIDE_SECONDS = 0.4;
  /** Frames of the icon clip. */
  static constexpr int ICON_SUCCESS = 2;
  static constexpr int ICON_LOCKED = 3;

  using ResultSignal = platform::signals::Signal<VideoPokerAlertWindow&, const std::string&>;

  VideoPokerAlertWindow(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener);
  ~VideoPokerAlertWindow() override;

  /** Adds the listener to `sigResult` for one dispatch; returns the window. */
  VideoPokerAlertWindow& withCallback(std::function<void(VideoPokerAlertWindow&, const std::string&)> listener);
  /** Shows the record's title and text verbatim, with the buttons and icon of its type. */
  void show(const model::VideoPokerAlertData& data);
  /** The buttons' click: the result of that button, then the window shrinks and reports. */
  void hide(const std::string& result);

  const std::string& type() const { return _type; }
  const std::string& result() const { return _result; }
  ResultSignal& sigResult() { return _sigResult; }

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }

 private:
  void onAdded(platform::display::Event& event);

  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::TextField> _txtTitle;
  std::shared_ptr<platform::display::TextField> _txtContent;
  std::shared_ptr<platform::display::Sprite> _btnYes;
  std::shared_ptr<platform::display::Sprite> _btnNo;
  std::shared_ptr<platform::display::Sprite> _btnClose;
  std::shared_ptr<platform::display::MovieClip> _icon;
  std::shared_ptr<platform::display::TextField> _lblYes;
  std::shared_ptr<platform::display::TextField> _lblNo;
  std::string _type;
  std::string _result;
  bool _placed = false;
  bool _hiding = false;
  ResultSignal _sigResult;
};

}  // namespace games::videopokercontainer::view::windows
