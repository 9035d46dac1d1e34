#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace framework::tools::display {

/**
 * The development overlay: frames per second, measured over at least a second, and the memory the
 * process holds. It counts the frames it sees while it is on the display.
 */
class FPSCounter : public platform::display::Sprite {
 public:
  static constexpr double TEXT_SIZE = 52;
  static constexpr std::uint32_t MEMORY_COLOR = 0xFF0000;

  /** The lowest rate any counter has measured. */
  static double lowest;

  /** Placed at (x, y + 100). */
  FPSCounter(platform::runtime::EventLoop& loop, double x = 0, double y = 0, std::uint32_t textColor = 0xFFFFFF,
             bool background = false, std::uint32_t backgroundColor = 0x000000);
  ~FPSCounter() override;

  /** The private memory the process uses, in bytes; 0 when the system does not say. */
  static std::uint64_t privateMemoryBytes();

 private:
  void onEnterFrame(platform::display::Event&);
  std::shared_ptr<platform::display::TextField> makeField(const char* text, std::uint32_t color, bool background,
                                                          std::uint32_t backgroundColor);

  platform::runtime::EventLoop& _loop;
  std::shared_ptr<platform::display::TextField> _rate;
  std::shared_ptr<platform::display::TextField> _memory;
  int _frames = 0;
  std::int64_t _lastReading;
};

}  // namespace framework::tools::display
