#include "server/game/MiniGameOffer.hpp"

#include <algorithm>

namespace server::game {

std::optional<MiniGameOffer> MiniGameOffer::draw(RandomSource& random, std::int64_t id, std::int64_t pi) {
  MiniGameOffer offer;
  offer.id = id;
  offer.pi = pi;
  auto clase = random.below(2);
  auto tipo = random.below(3);
  if (!clase || !tipo) return std::nullopt;
  offer.clase = *clase == 0 ? GOES_ON : ONE_STEP;
  offer.tipo = static_cast<int>(*tipo) + 1;
  const int most = offer.clase == GOES_ON ? MAX_STEPS : 1;
  // Each step is won on an even draw; the first lost draw ends the run.
  while (offer.dat < most) {
    auto coin = random.below(2);
    if (!coin) return std::nullopt;
    if (*coin == 0) break;
    ++offer.dat;
  }
  return offer;
}

bool MiniGameOffer::accepts(int steps) const {
  if (clase == GOES_ON) return (steps >= 0 && steps <= dat) || steps == dat + 2;
  // A class-2 game is one step: won when dat is above 0, else lost.
  if (clase == ONE_STEP) return steps == 0 || steps == (dat >= 1 ? 1 : 2);
  return steps == 0 || steps == dat + 2;
}

std::int64_t MiniGameOffer::finalPrize(int steps) const {
  if (steps > dat) return 0;
  return pi << steps;
}

int MiniGameOffer::meterPercent(int wins) { return std::clamp(wins * 100 / WINS_PER_OFFER, 0, 100); }

nlohmann::json MiniGameOffer::data(std::optional<std::int64_t> pf) const {
  nlohmann::json object{{"id", id}, {"claseMiniJuego", clase}, {"tipo", tipo}, {"condicion", condicion}, {"dat", dat},
                        {"pi", pi}};
  if (pf) object["mjRes"] = {{"pf", *pf}};
  return object;
}

}  // namespace server::game
