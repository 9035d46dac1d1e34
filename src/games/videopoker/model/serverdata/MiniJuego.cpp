/*
 * Reads the mini-game object of an answer: the meter, and the offer or settlement nested inside
 * it.
 */
#include "games/videopoker/model/serverdata/MiniJuego.hpp"

#include "games/videopoker/model/entities/ServerJson.hpp"

namespace games::videopoker::model::serverdata {

using entities::ServerJson;

// The final prize comes from the nested `mjRes` object, while the starting prize is read directly
// from this one.
MiniJuegoData::MiniJuegoData(const nlohmann::json& object)
    : _id(ServerJson::intOf(object, "id")),
      _clase(ServerJson::intOf(object, "claseMiniJuego")),
      _tipo(ServerJson::intOf(object, "tipo")),
      _condicion(ServerJson::intOf(object, "condicion")),
      _count(ServerJson::intOf(object, "dat")),
      _pi(ServerJson::intOf(object, "pi")),
      _pf(ServerJson::intOf(ServerJson::get(object, "mjRes"), "pf")) {}

MiniJuego::MiniJuego(const nlohmann::json& object)
    : _porcentajeObjetivo(ServerJson::intOf(object, "porcentajeObjetivo")) {
  const auto& offer = ServerJson::get(object, "miniJuegoData");
  // The offer is created only from an object, so callers can test the optional instead of looking
  // for zero values.
  if (offer.is_object()) _miniJuegoData.emplace(offer);
}

}  // namespace games::videopoker::model::serverdata
