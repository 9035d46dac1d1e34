#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/components/IncrementalDisplay.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::info {

/**
 * The machine's info panel over its drawn clip (`VideoPokerInfoUI`, the main view's `infoUI`). One line
 * (`textHolder/txtDisplay`) shows either what the player is to do next (a status, turned into its
 * string-table text) or the credits just won, counted by a win-text counter; an optional field
 * `txtUserName` shows the player's name; `loading` is the busy indicator.
 *
 * The line is shared: a status and the won-credits text replace each other, and the counter keeps its
 * figure while a status is shown.
 */
class VideoPokerGameInfo {
 public:
  /** The panel's symbol in the asset library. */
  static constexpr const char* SYMBOL = "VideoPokerInfoUI";
  static constexpr const char* LOADING = "loading";
  static constexpr const char* TXT_DISPLAY = "textHolder/txtDisplay";
  static constexpr const char* TXT_USER_NAME = "txtUserName";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {LOADING, platform::assets::ChildKind::Clip},
      {TXT_DISPLAY, platform::assets::ChildKind::Text},
      {TXT_USER_NAME, platform::assets::ChildKind::Text, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerGameInfo", SYMBOL, CHILDREN};

  /** Binds the children (AssetError when one is missing), stops and hides `loading`, builds the counter. */
  VideoPokerGameInfo(platform::runtime::EventLoop& loop,
                     std::shared_ptr<platform::display::DisplayObjectContainer> infoUI);
  ~VideoPokerGameInfo();
  VideoPokerGameInfo(const VideoPokerGameInfo&) = delete;
  VideoPokerGameInfo& operator=(const VideoPokerGameInfo&) = delete;

  /** A status name shows its string-table text; "end" empties the line; any other text shows as it is. */
  void updateText(std::string_view status);
  /** Shows n credits won at once; above 0 the text then blinks (8 ticks of 120 ms). */
  void updateInstant(int n);
  /** Counts the won credits on to n; a running count goes on from the figure it has reached. */
  void updateTotal(int n);
  /** The player's name; nothing on a layout without `txtUserName`. */
  void setUserinfo(const std::string& name);
  /** The figure the counter shows. */
  int value() const { return _counter->value(); }
  /** Writes the loading text ("ID_CARGANDO") into the name field. */
  void init();

  /** The busy indicator the busy actions show and hide. */
  const std::shared_ptr<platform::display::MovieClip>& loading() const { return _loading; }
  const std::shared_ptr<platform::display::TextField>& txtDisplay() const { return _txtDisplay; }

  /** The string-table key of a status, or null for a text that is not a status with a text. */
  static const char* keyOf(std::string_view status);

  /** With the counter's figure, after every change of its text and when a blink ends. */
  platform::signals::Signal<int> sigCompleted;

 private:
  std::shared_ptr<platform::display::DisplayObjectContainer> _ui;
  std::shared_ptr<platform::display::MovieClip> _loading;
  std::shared_ptr<platform::display::TextField> _txtDisplay;
  std::shared_ptr<platform::display::TextField> _txtUserName;
  static constexpr double MIN_NAME_SIZE = 9;
  double _nameSize = 12;  ///< the size the layout gives the name
  std::unique_ptr<framework::components::IncrementalDisplay> _counter;
};

}  // namespace games::videopoker::view::info
