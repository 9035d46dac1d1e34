#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/native/NativeToast.hpp"
#include "platform/runtime/Scheduler.hpp"

namespace platform::native {

/**
 * The toast of this machine: the library's toast drawn low on the stage, above whatever the
 * application puts there meanwhile, for the duration asked; said in the trace too. A new toast
 * replaces the one showing.
 */
class DrawnToast final : public NativeToast {
 public:
  static constexpr const char* SYMBOL = "NativeToast";
  static constexpr const char* TXT_MESSAGE = "txtMessage";
  static constexpr assets::ChildSpec CHILDREN[] = {{TXT_MESSAGE, assets::ChildKind::Text}};
  static constexpr assets::ScreenSpec SCREEN{"DrawnToast", SYMBOL, CHILDREN};
  /** Where the toast stands: centred, at this share of the stage's height. */
  static constexpr double HEIGHT_SHARE = 0.82;

  DrawnToast(display::Stage& stage, const assets::AssetLibrary& library, runtime::Scheduler& scheduler);
  ~DrawnToast() override;

  bool supported() const override { return true; }
  void show(const std::string& text, double seconds) override;

  /** The toast on the stage; none when none shows. */
  const std::shared_ptr<display::Sprite>& view() const { return _view; }

 private:
  void hide();

  display::Stage& _stage;
  const assets::AssetLibrary& _library;
  runtime::Scheduler& _scheduler;
  std::shared_ptr<display::Sprite> _view;
  runtime::TaskId _hideTask = 0;
};

}  // namespace platform::native
