#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::native {

/**
 * The device's own message box: a title, a text and one or more buttons, answered later with the
 * index of the pressed button. The answer always arrives on the event loop, never inside `show`.
 */
class NativeAlert {
 public:
  using Answer = std::function<void(int button)>;

  virtual ~NativeAlert() = default;

  virtual void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                    Answer answer) = 0;
};

}  // namespace platform::native
