// Frames of the real lobby with its top bar, drawn headless (the software renderer a window without a
// GPU also gets) at 960 x 640, one frame of the loop (30 fps) per iteration. Each reports the frame
// time and `redrawn`, the share of the frame's pixels drawn again, averaged over the frames.
#include <benchmark/benchmark.h>

#include "FrameCounters.hpp"
#include "LobbyScene.hpp"
#include "framework/view/StateManager.hpp"

namespace {

using bench::LobbyScene;
constexpr int kFrameMs = 33;

void report(benchmark::State& state, const LobbyScene& scene, std::uint64_t frames0, std::uint64_t pixels0) {
  bench::reportFrames(state, *scene.renderer, *scene.stage, frames0, pixels0);
}

/** The lobby at rest: the free-bonus countdown ticks in the top bar. */
void LobbyIdle(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  LobbyScene scene(clock);
  clock.advance(1000);
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) clock.advance(kFrameMs);
  report(state, scene, frames0, pixels0);
}
BENCHMARK(LobbyIdle)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/** The zones sliding: the player pans to the next zone and back, one slide after the other. */
void LobbyPan(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  LobbyScene scene(clock);
  clock.advance(1000);
  auto& world = scene.lobby->world();
  int direction = -30;
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) {
    if (!world.sliding()) {
      direction = world.currentZone() == 3 ? 30 : world.currentZone() == 1 ? -30 : direction;
      world.panButtons().sigPan.dispatch(direction, 0);
    }
    clock.advance(kFrameMs);
  }
  report(state, scene, frames0, pixels0);
}
BENCHMARK(LobbyPan)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/** A newly unlocked stage celebrated: its slot glows and bounces in; a new lobby is built (untimed) after each. */
void LobbyCelebration(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  LobbyScene scene(clock);
  clock.advance(1000);
  constexpr int kCelebrationFrames = 1200 / kFrameMs;
  int frame = kCelebrationFrames;
  std::uint64_t untimedFrames = 0, untimedPixels = 0;
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) {
    if (frame == kCelebrationFrames) {
      state.PauseTiming();
      const auto f = scene.renderer->framesDrawn(), p = scene.renderer->pixelsDrawn();
      scene.buildLobby(true);
      // The bounce starts once the lobby has faded in, as in the HUD.
      clock.advance(std::int64_t(framework::view::StateManager::FADE_SECONDS * 1000));
      untimedFrames += scene.renderer->framesDrawn() - f;
      untimedPixels += scene.renderer->pixelsDrawn() - p;
      frame = 0;
      state.ResumeTiming();
    }
    clock.advance(kFrameMs);
    ++frame;
  }
  report(state, scene, frames0 + untimedFrames, pixels0 + untimedPixels);
}
BENCHMARK(LobbyCelebration)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
