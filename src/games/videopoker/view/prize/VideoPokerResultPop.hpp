#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/components/IncrementalDisplay.hpp"
#include "framework/facebook/IFacebook.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::prize {

/**
 * The win pop-up over a new `VideoPokerResultPopUI` (its origin at its centre): the prize name, the
 * credits won (a counting display, showing the bare number), the badge of the win level and the coin
 * shower of that level. `ShowPrize` plays it in and out.
 *
 * When the drawing has a share button, the pop-up asks the social handler made for it to post to the
 * player's feed on each click, once the handler reports a login.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerResultPop : public platform::display::Sprite {
 public:
  using ChildKind = platform::assets::ChildKind;
  /** Makes the social handler of a pop-up that has a share button; none: the button does nothing. */
  using SocialHandlerMaker =
      std::function<std::shared_ptr<framework::facebook::IFacebook>(platform::display::DisplayObject&)>;

  static constexpr const char* SYMBOL = "VideoPokerResultPopUI";
  static constexpr const char* TXT_CREDITS = "txtCredits";
  static constexpr const char* TXT_CREDITS_LABEL = "txtCredits/label";
  static constexpr const char* TXT_NAME = "txtName";
  static constexpr const char* AMMOUNT = "ammount";
  static constexpr const char* COINS = "coins";
  static constexpr const char* BTN_SHARE = "btnShare";
  static constexpr const char* SHARE_LABEL = "btnShare/label";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {TXT_CREDITS, ChildKind::Sprite},     {TXT_CREDITS_LABEL, ChildKind::Text}, {TXT_NAME, ChildKind::Text},
      {AMMOUNT, ChildKind::Clip, true},     {COINS, ChildKind::Clip, true},       {BTN_SHARE, ChildKind::Sprite, true},
      {SHARE_LABEL, ChildKind::Text, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerResultPop", SYMBOL, CHILDREN};
  /** What the credits show until `setData`. */
  static constexpr int INITIAL_CREDITS = 1000;
  /** The name of the feed post. */
  static constexpr const char* SHARE_NAME = "VideoPoker";

  VideoPokerResultPop(const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                      SocialHandlerMaker socialHandler = {});
  ~VideoPokerResultPop() override;

  /** Stores the win level (the won prize's id), shows the name and shows the credits at once. */
  void setData(int credits, const std::string& name, int winLevel);
  /** The won prize's id, as `setData` was given it. */
  int winLevel() const { return _winLevel; }
  int credits() const { return _credits; }

  framework::components::IncrementalDisplay& creditsDisplay() { return *_display; }
  const std::shared_ptr<platform::display::Sprite>& asset() const { return _asset; }
  const std::shared_ptr<platform::display::Sprite>& txtCredits() const { return _txtCredits; }
  const std::shared_ptr<platform::display::TextField>& creditsLabel() const { return _creditsLabel; }
  /** The name field; null once `ShowPrize` has replaced it by its picture. */
  const std::shared_ptr<platform::display::TextField>& txtName() const { return _txtName; }
  void forgetName() { _txtName.reset(); }
  /** Optional parts of the drawing. */
  const std::shared_ptr<platform::display::MovieClip>& ammount() const { return _ammount; }
  const std::shared_ptr<platform::display::MovieClip>& coins() const { return _coins; }
  const std::shared_ptr<framework::facebook::IFacebook>& socialHandler() const { return _social; }
  /** The share button; none in art without one. */
  const std::shared_ptr<platform::display::Sprite>& shareButton() const { return _btnShare; }

  /** Never dispatched by the pop-up itself; the main view may listen. */
  platform::signals::Signal<> sigCheckpoint;

 private:
  void onShare();
  void post();

  std::shared_ptr<platform::display::Sprite> _asset;
  std::shared_ptr<platform::display::Sprite> _txtCredits;
  std::shared_ptr<platform::display::TextField> _creditsLabel;
  std::shared_ptr<platform::display::TextField> _txtName;
  std::shared_ptr<platform::display::MovieClip> _ammount;
  std::shared_ptr<platform::display::MovieClip> _coins;
  std::shared_ptr<platform::display::Sprite> _btnShare;
  std::unique_ptr<framework::components::IncrementalDisplay> _display;
  std::shared_ptr<framework::facebook::IFacebook> _social;
  platform::signals::ListenerId _loginListener = 0;
  int _winLevel = 0;
  int _credits = INITIAL_CREDITS;
};

}  // namespace games::videopoker::view::prize
