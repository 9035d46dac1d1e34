// The idle probe: the CPU an idle machine screen uses, headless on the real clock at the machine's 30 fps.
// `hint`: the player has not touched anything for a while and the next-game arrow animates; `still`:
// the seconds before the arrow comes up, when nothing moves. The process's user + system time over the
// measured wall time is printed as a share of one core.
//   render_idle_cpu [hint|still] [seconds]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MachineScene.hpp"

namespace {
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runFor(platform::runtime::EventLoop& loop, double seconds) {
  loop.setTimeout([&] { loop.quit(); }, static_cast<std::int64_t>(seconds * 1000));
  loop.run();
}
}  // namespace

int main(int argc, char** argv) try {
  const bool hint = argc < 2 || std::strcmp(argv[1], "still") != 0;
  double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  platform::runtime::RealClock clock;
  bench::MachineScene scene(clock);
  const double arrowAt = bench::MachineScene::View::ARROW_MS / 1000.0;
  if (hint) {
    runFor(scene.loop, arrowAt + 1.5);  // the arrow has grown and plays its loop
  } else {
    runFor(scene.loop, 0.3);  // the screen has settled
    seconds = std::min(seconds, arrowAt - 0.8);
  }
  const auto ticks0 = scene.loop.framesTicked();
  const auto frames0 = scene.renderer->framesDrawn();
  const auto pixels0 = scene.renderer->pixelsDrawn();
  const double cpu0 = cpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  runFor(scene.loop, seconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = cpuSeconds() - cpu0;
  const auto frames = scene.renderer->framesDrawn() - frames0;
  const auto ticks = scene.loop.framesTicked() - ticks0;
  const double area = double(scene.stage->stageWidth()) * scene.stage->stageHeight();
  std::printf(
      "idle machine screen (%s) at %.0f fps: %.2f%% of a core over %.1f s, %llu frames ticked, %llu drawn, %.1f%% "
      "of a frame redrawn on average\n",
      hint ? "hint arrow animating" : "still", scene.loop.frameRate(), 100.0 * cpu / wall, wall,
      static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(frames),
      frames ? 100.0 * double(scene.renderer->pixelsDrawn() - pixels0) / (area * double(frames)) : 0.0);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "render_idle_cpu: %s\n", e.what());
  return 1;
}
