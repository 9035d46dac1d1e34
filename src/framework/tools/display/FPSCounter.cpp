/*
 * Shows two text lines, a frame rate and the process's private memory, both driven by the
 * enter-frame event. Each event adds to a frame count that is turned into a rate and restarted
 * once a second or more has passed on the loop's clock. The memory line is read anew on each frame
 * and placed under the rate line.
 */
#include "framework/tools/display/FPSCounter.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace framework::tools::display {

using platform::display::TextField;

// Shared by all counters and starts above any ordinary rate, so the first measurement normally
// replaces it.
double FPSCounter::lowest = 9999;

FPSCounter::FPSCounter(platform::runtime::EventLoop& loop, double x, double y, std::uint32_t textColor, bool background,
                       std::uint32_t backgroundColor)
    : _loop(loop), _lastReading(loop.now()) {
  setPosition(x, y + 100);
  _rate = makeField("----- fps", textColor, background, backgroundColor);
  _memory = makeField("----- kb", MEMORY_COLOR, background, backgroundColor);
  addChild(_rate);
  addChild(_memory);
  setWidth(_rate->textWidth());
  setHeight(_rate->textHeight());
  addEventListener(platform::display::Event::ENTER_FRAME, this, &FPSCounter::onEnterFrame);
}

FPSCounter::~FPSCounter() = default;

std::shared_ptr<TextField> FPSCounter::makeField(const char* text, std::uint32_t color, bool background,
                                                 std::uint32_t backgroundColor) {
  auto field = std::make_shared<TextField>();
  platform::display::TextFormat format;
  format.size = TEXT_SIZE;
  format.color = color;
  field->setDefaultTextFormat(format);
  field->setSelectable(false);
  field->setBackground(background);
  field->setBackgroundColor(backgroundColor);
  field->setAutoSize(platform::display::TextFieldAutoSize::Left);
  field->setText(text);
  return field;
}

void FPSCounter::onEnterFrame(platform::display::Event&) {
  ++_frames;
  const std::int64_t now = _loop.now();
  const auto elapsed = now - _lastReading;
  if (elapsed >= 1000) {
    // Divides by the time really elapsed, not by a flat second: 61 frames in 1016 ms give 60.04,
    // shown as "60.0 fps".
    const double rate = _frames / static_cast<double>(elapsed) * 1000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f fps", rate);
    _rate->setText(text);
    _frames = 0;
    // Count and start time restart together; resetting just one would skew the next rate.
    _lastReading = now;
    if (rate < lowest) lowest = rate;
  }
  _memory->setText(std::to_string(std::llround(privateMemoryBytes() / 1024.0)) + " kb");
  _memory->setY(_rate->y() + _rate->height());
}

std::uint64_t FPSCounter::privateMemoryBytes() {
  // Resident pages that are not shared with other processes.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0, shared = 0;
  // The values are unsigned, so a shared count above the resident one would wrap to a huge number;
  // it gives 0, as does a failed read.
  if (!(statm >> size >> resident >> shared) || shared > resident) return 0;
  // The file counts pages, not bytes: 3000 resident and 1000 shared pages of 4096 bytes make
  // 8192000 bytes, shown as 8000 kb.
  return (resident - shared) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace framework::tools::display
