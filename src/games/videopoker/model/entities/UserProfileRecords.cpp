/*
 * Reads the settings and profile sub-objects of the user into their typed fields.
 */
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/entities/UserConfig.hpp"
#include "games/videopoker/model/entities/UserPerfil.hpp"

namespace games::videopoker::model::entities {

void UserConfig::fill(const nlohmann::json& object) { _sonido = ServerJson::flagOf(object, "sonido"); }

// Every field is assigned whether or not the object holds it, so a partial profile does not merge
// with the old one as a state update does.
void UserPerfil::fill(const nlohmann::json& object) {
  _descripcion = ServerJson::textOf(object, "descripcion");
  _email = ServerJson::textOf(object, "email");
  _lang = ServerJson::textOf(object, "idIdioma");
  _admin = ServerJson::flagOf(object, "isAdmin");
  _nombre = ServerJson::textOf(object, "nombre");
  _sexomasculino = ServerJson::flagOf(object, "sexomasculino");
}

}  // namespace games::videopoker::model::entities
