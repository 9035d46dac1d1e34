/*
 * Converts the unlocked-stage items into entries and reports whether their number changed.
 */
#include "games/videopoker/model/entities/UserStageProgress.hpp"

#include "games/videopoker/model/entities/ServerJson.hpp"

namespace games::videopoker::model::entities {

void UserStage::fill(const nlohmann::json& item) {
  // The stage id sits one level deeper than the other fields, inside the item's `stage` object.
  _idStage = ServerJson::intOf(ServerJson::get(item, "stage"), "idStage");
  _razonDesbloqueo = ServerJson::intOf(item, "razonDesbloqueo");
  _fechaDesbloqueo = ServerJson::intOf(item, "fechaDesbloqueo");
  _gananciaAcumulada = ServerJson::realOf(item, "gananciaAcumulada");
  _gastoAcumulado = ServerJson::realOf(item, "gastoAcumulado");
  _numJugadasPremiadasParaMinijuego = ServerJson::intOf(item, "numJugadasPremiadasParaMinijuego");
  _estadoReto = ServerJson::intOf(item, "estadoReto");
}

bool UserStageProgress::fill(const nlohmann::json& items) {
  if (!items.is_array()) return false;
  // Must be taken before the clear. Going from 3 entries to 4 gives true; 3 replaced by 3 others
  // gives false, although the entries are still renewed.
  const bool changed = items.size() != _items.size();
  _items.clear();
  for (const auto& item : items) _items.emplace_back(item);
  return changed;
}

}  // namespace games::videopoker::model::entities
