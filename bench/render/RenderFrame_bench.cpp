#include <benchmark/benchmark.h>

#include "BenchScene.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

// One frame of a 300-object screen drawn headless (SDL's software renderer) at 960 x 640 after a
// small change, as when one thing moves on an otherwise still screen.
void RenderFrame300(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop(clock);
  auto stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  auto moving = bench::buildScene(*stage);
  auto renderer = platform::render::Renderer::create(*stage, {.headless = true});
  if (!renderer.ok()) {
    state.SkipWithError(renderer.error().message.c_str());
    return;
  }
  (*renderer)->render(true);  // text pictures and the filtered panel are made once
  double x = moving->x();
  for (auto _ : state) {
    x = x > 900 ? 20 : x + 1;
    moving->setX(x);
    benchmark::DoNotOptimize((*renderer)->render());
  }
}
BENCHMARK(RenderFrame300)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
