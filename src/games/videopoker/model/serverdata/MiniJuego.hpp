#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/serverdata/MiniJuegoData.hpp"

namespace games::videopoker::model::serverdata {

/** The mini-game object of a second hand (`_minijuego`): the meter and, when offered, the offer. */
class MiniJuego {
 public:
  MiniJuego() = default;
  explicit MiniJuego(const nlohmann::json& object);

  /** How near the next mini-game offer is, in percent (0 to 100). */
  int porcentajeObjetivo() const { return _porcentajeObjetivo; }
  /** The offer for this hand; none when the server offers no mini-game. */
  const std::optional<MiniJuegoData>& miniJuegoData() const { return _miniJuegoData; }

 private:
  int _porcentajeObjetivo = 0;
  std::optional<MiniJuegoData> _miniJuegoData;
};

}  // namespace games::videopoker::model::serverdata
