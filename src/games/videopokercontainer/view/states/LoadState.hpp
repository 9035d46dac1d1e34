#pragma once

#include <memory>

#include "framework/view/AbstractState.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"

namespace games::videopokercontainer::view::states {

/**
 * The screen of the start-up: the background, the loading indicator and, on the web and the iPad, the
 * loading text in the device's language. It builds itself when it reaches the stage.
 *
 * Always made with `std::make_shared`.
 */
class LoadState final : public framework::view::AbstractState {
 public:
  static constexpr const char* BACKGROUND = "LoadBackground";
  /** Frame 1 the default language's text, frame 2 the Spanish one. */
  static constexpr const char* PRELOADER_TEXT = "PreloaderText";
  static constexpr const char* PRELOADER = "PreloaderInitialLoad";
  static constexpr platform::assets::ScreenSpec BACKGROUND_SCREEN{"LoadState background", BACKGROUND};
  static constexpr platform::assets::ScreenSpec TEXT_SCREEN{"LoadState text", PRELOADER_TEXT};
  static constexpr platform::assets::ScreenSpec PRELOADER_SCREEN{"LoadState indicator", PRELOADER};

  LoadState(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener);
  ~LoadState() override;

  /** The loading text (on the screen only on "web" and "ipad"); null before the build. */
  const std::shared_ptr<platform::display::MovieClip>& preloaderText() const { return _text; }
  const std::shared_ptr<platform::display::Sprite>& preloader() const { return _preloader; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void build();

  const platform::assets::AssetLibrary& _library;
  std::shared_ptr<platform::display::Sprite> _background;
  std::shared_ptr<platform::display::MovieClip> _text;
  std::shared_ptr<platform::display::Sprite> _preloader;
  bool _built = false;
};

}  // namespace games::videopokercontainer::view::states
