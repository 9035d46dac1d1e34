#pragma once

#include "platform/native/NativeAlert.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace platform::native {

/**
 * The message box of a window: SDL's, over the program's window. The box is modal, as the device's
 * is; it opens on the loop's next turn and its answer follows on the turn after.
 */
class SdlNativeAlert final : public NativeAlert {
 public:
  explicit SdlNativeAlert(runtime::EventLoop& loop) : _loop(loop) {}

  void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
            Answer answer) override;

 private:
  runtime::EventLoop& _loop;
};

}  // namespace platform::native
