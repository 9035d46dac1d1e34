#pragma once

#include <string>

namespace platform::native {

/** The device's passing message: a short text shown over everything for some seconds, then gone by itself. */
class NativeToast {
 public:
  virtual ~NativeToast() = default;

  virtual bool supported() const = 0;
  virtual void show(const std::string& text, double seconds) = 0;
};

}  // namespace platform::native
