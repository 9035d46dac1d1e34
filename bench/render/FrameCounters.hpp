#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/display/Stage.hpp"
#include "platform/render/Renderer.hpp"

namespace bench {

/**
 * The frame benchmarks' counters: `redrawn`, the share of the frame's pixels drawn again, and
 * `drawn_frames`, the frames drawn, per iteration, since the renderer had drawn `frames0` and `pixels0`.
 */
inline void reportFrames(benchmark::State& state, const platform::render::Renderer& renderer,
                         const platform::display::Stage& stage, std::uint64_t frames0, std::uint64_t pixels0) {
  const auto frames = renderer.framesDrawn() - frames0;
  const double area = double(stage.stageWidth()) * stage.stageHeight();
  state.counters["redrawn"] = double(renderer.pixelsDrawn() - pixels0) / (area * double(state.iterations()));
  state.counters["drawn_frames"] = double(frames) / double(state.iterations());
}

}  // namespace bench
