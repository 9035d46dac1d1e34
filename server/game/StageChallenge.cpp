/*
 * Loads star targets from the configuration XML and advances a player's progress toward them. The
 * progress lives in the UserStage the caller passes in, so the object holds only the targets and
 * the type, which stay fixed after construction. record first adds an event and then turns the sum
 * into stars; both JSON forms take their numbers from figures, which keeps them in step.
 */
#include "server/game/StageChallenge.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "platform/base/Text.hpp"

namespace server::game {

StageChallenge::StageChallenge(int tipoReto, std::string_view retoConfig) : _type(tipoReto) {
  pugi::xml_document doc;
  // A configuration that does not parse leaves no targets, so completed is true from the start and
  // record earns nothing.
  if (!doc.load_buffer(retoConfig.data(), retoConfig.size())) return;
  for (const auto& node : doc.select_nodes("//objetivo")) {
    if (_targets.size() == 3) break;
    Target target{node.node().text().as_llong(), node.node().attribute("modificador").as_int()};
    if (target.count <= 0) break;  // a star nobody could earn ends the challenge there
    _targets.push_back(target);
  }
}

int StageChallenge::record(accounts::UserStage& progress, bool won, int prizeId, std::int64_t creditsPaid) const {
  if (completed(progress)) return 0;
  const Target& next = _targets[static_cast<std::size_t>(progress.retosConseguidos)];
  switch (_type) {
    case WIN_HANDS: progress.estadoReto += won ? 1 : 0; break;
    case WIN_PRIZE: progress.estadoReto += (won && prizeId == next.modificador) ? 1 : 0; break;
    case WIN_CREDITS: progress.estadoReto += creditsPaid; break;
    default: return 0;
  }
  int earned = 0;
  // One large payment can pass several targets: with targets 100, 200 and 500, credits going from
  // 90 to 240 earn two stars at once.
  while (!completed(progress) &&
         progress.estadoReto >= _targets[static_cast<std::size_t>(progress.retosConseguidos)].count) {
    ++progress.retosConseguidos;
    ++earned;
    // The last star keeps its count, so the progress still shows it reached.
    if (_type == WIN_PRIZE && !completed(progress)) progress.estadoReto = 0;
  }
  return earned;
}

bool StageChallenge::completed(const accounts::UserStage& progress) const {
  return progress.retosConseguidos >= static_cast<int>(_targets.size());
}

StageChallenge::Figures StageChallenge::figures(const accounts::UserStage& progress) const {
  // Stays at star 1 without targets, and at the last star once all are earned.
  const int steps = std::max<int>(1, static_cast<int>(_targets.size()));
  return {std::clamp<std::int64_t>(progress.estadoReto, 0, 2147483647), std::min(progress.retosConseguidos + 1, steps)};
}

nlohmann::json StageChallenge::object(const accounts::UserStage& progress) const {
  const Figures f = figures(progress);
  return {{"estadoActualReto", f.state}, {"retoActual", f.star}};
}

std::string StageChallenge::text(const accounts::UserStage& progress) const {
  const Figures f = figures(progress);
  std::string text = "{\"estadoActualReto\":";
  platform::base::appendNumber(text, f.state);
  text += ",\"retoActual\":";
  platform::base::appendNumber(text, f.star);
  text += '}';
  return text;
}

}  // namespace server::game
