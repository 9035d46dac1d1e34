// Frames of the real machine screen, drawn headless (the software renderer a window without a GPU
// also gets) at 960 x 640, one frame of the loop (30 fps) per iteration. Each reports the frame time and
// `redrawn`, the share of the frame's pixels drawn again, averaged over the frames.
#include <benchmark/benchmark.h>

#include "FrameCounters.hpp"
#include "MachineScene.hpp"

namespace {

using bench::MachineScene;
constexpr int kFrameMs = 33;

void report(benchmark::State& state, const MachineScene& scene, std::uint64_t frames0, std::uint64_t pixels0) {
  bench::reportFrames(state, *scene.renderer, *scene.stage, frames0, pixels0);
}

/** The machine waiting for a deal: the next-game arrow has come up and animates. */
void MachineIdleHint(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  MachineScene scene(clock);
  clock.advance(MachineScene::View::ARROW_MS + 1500);  // the arrow has grown and plays its loop
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) clock.advance(kFrameMs);
  report(state, scene, frames0, pixels0);
}
BENCHMARK(MachineIdleHint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/** Frames of a deal: the five cards fly in and turn; a new hand is set up (untimed) when one ends. */
void MachineDeal(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  MachineScene scene(clock);
  clock.advance(200);
  constexpr int kDealFrames = 2100 / kFrameMs;
  int frame = kDealFrames;
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  std::uint64_t untimedPixels = 0, untimedFrames = 0;
  for (auto _ : state) {
    if (frame == kDealFrames) {
      state.PauseTiming();
      const auto p = scene.renderer->pixelsDrawn(), f = scene.renderer->framesDrawn();
      scene.view->newGame();
      clock.advance(1500);
      scene.view->handleData("current-step", std::string("dealing"));
      scene.view->startGame({0, 13, 26, 39, 12});
      untimedPixels += scene.renderer->pixelsDrawn() - p;
      untimedFrames += scene.renderer->framesDrawn() - f;
      frame = 0;
      state.ResumeTiming();
    }
    clock.advance(kFrameMs);
    ++frame;
  }
  report(state, scene, frames0 + untimedFrames, pixels0 + untimedPixels);
}
BENCHMARK(MachineDeal)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/** A won hand: four aces marked on the cards and in the pay table, the marking ticking every 800 ms. */
void MachineWinMarked(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  MachineScene scene(clock);
  auto& view = *scene.view;
  view.handleData("current-step", std::string("dealing"));
  view.startGame({0, 13, 26, 39, 12});
  clock.advance(2100);
  view.handleData("current-step", std::string("hold"));
  for (int slot : {0, 1, 2, 3}) scene.click(*view.cards[std::size_t(slot)]);
  view.handleData("current-step", std::string("game"));
  view.discard();
  clock.advance(600);
  view.endGame({0, 13, 26, 39, 25});
  clock.advance(1700);
  view.handleData("prize-info", MachineScene::View::Prize{400, {0, 1, 2, 3}, 1400, "Four aces", 3});
  view.handle(MachineScene::Actions::SHOW_PRIZE);
  clock.advance(4 * 800 + 100);
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) clock.advance(kFrameMs);
  report(state, scene, frames0, pixels0);
}
BENCHMARK(MachineWinMarked)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
