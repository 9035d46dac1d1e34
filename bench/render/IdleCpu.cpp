// Measures the CPU the loop uses while a still screen is shown headless: the loop runs its frames on
// the real clock for a few seconds and the process's user + system time is compared with the wall time.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchScene.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const double fps = argc > 2 ? std::atof(argv[2]) : 60.0;
  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop(clock, fps);
  auto stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  bench::buildScene(*stage);
  auto renderer = platform::render::Renderer::create(*stage, {.headless = true});
  if (!renderer.ok()) {
    std::fprintf(stderr, "idle_cpu: %s\n", renderer.error().message.c_str());
    return 1;
  }
  (*renderer)->render(true);
  const double cpu0 = cpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  loop.setTimeout([&] { loop.quit(); }, static_cast<std::int64_t>(seconds * 1000));
  loop.run();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = cpuSeconds() - cpu0;
  std::printf("idle loop at %.0f fps, still 300-object screen: %.2f%% of a core over %.1f s (%llu frames drawn)\n",
              fps, 100.0 * cpu / wall, wall, static_cast<unsigned long long>((*renderer)->framesDrawn()));
  return 0;
}
