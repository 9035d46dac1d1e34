// Frames of the real chip shop window, opened by the top bar over the lobby, drawn headless (the
// software renderer a window without a GPU also gets) at 960 x 640, one frame of the loop (30 fps) per
// iteration. Each reports the frame time and `redrawn`, the share of the frame's pixels drawn again.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "FrameCounters.hpp"
#include "LobbyScene.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/view/shop/ShopController.hpp"

namespace {

using bench::LobbyScene;
using games::videopoker::model::serverdata::ShopData;
constexpr int kFrameMs = 33;

/** The lobby with the server's catalogue of six credit packs, the last two on sale. */
struct ShopScene : LobbyScene {
  explicit ShopScene(platform::runtime::Clock& clock) : LobbyScene(clock) {
    games::videopoker::settings::VideoPokerSettings::resetForTests();
    games::videopoker::settings::VideoPokerSettings::run();  // the shop's grid
    std::string catalogue = "<shop>";
    for (int id = 1; id <= 6; ++id)
      catalogue += "<item id=\"" + std::to_string(id) + "\" type=\"1\" nameId=\"videopoker.chips" + std::to_string(id) +
                   "\"><quantity>" + std::to_string(id * 5000) + "</quantity><prize_tag>" + std::to_string(id * 5 - 1) +
                   ",99 €</prize_tag><sale>" + (id > 4 ? "20" : "") + "</sale></item>";
    if (!ShopData::parse(catalogue + "</shop>")) throw std::runtime_error("the catalogue does not parse");
  }
  ~ShopScene() { ShopData::result.reset(); }
  void toggleShop() { games::videopokercontainer::view::shop::ShopController::sigOpen.dispatch(); }
};

/** The shop opening and closing over the lobby, one frame each: the frames the window comes and goes. */
void ShopOpenAndClose(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  ShopScene scene(clock);
  clock.advance(1000);
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) {
    scene.toggleShop();
    clock.advance(kFrameMs);
  }
  bench::reportFrames(state, *scene.renderer, *scene.stage, frames0, pixels0);
}
BENCHMARK(ShopOpenAndClose)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/** The shop open, the pointer going from pack to pack, each lighting up under it. */
void ShopBrowsing(benchmark::State& state) {
  platform::runtime::VirtualClock clock;
  ShopScene scene(clock);
  scene.toggleShop();
  clock.advance(1000);
  std::size_t pack = 0;
  const auto frames0 = scene.renderer->framesDrawn(), pixels0 = scene.renderer->pixelsDrawn();
  for (auto _ : state) {
    const auto& renderers = scene.topBar->shopWindow()->renderers();
    const auto b = renderers[pack++ % renderers.size()]->clip()->getBounds(nullptr);
    scene.stage->pointerMove(b.x + b.width / 2, b.y + b.height / 2);
    clock.advance(kFrameMs);
  }
  bench::reportFrames(state, *scene.renderer, *scene.stage, frames0, pixels0);
}
BENCHMARK(ShopBrowsing)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
