#pragma once

#include <functional>
#include <string>

namespace platform::tween {

/**
 * One numeric property a tween moves to `to`. The name identifies the property on its target: a tween
 * that starts on a (target, name) pair takes it over from any tween already moving that pair.
 */
struct Property {
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
  double to = 0.0;
};

}  // namespace platform::tween
