#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace games::videopoker::model::entities {

/** The user's profile, from the user object's `userPerfil`. */
class UserPerfil {
 public:
  void fill(const nlohmann::json& object);

  const std::string& descripcion() const { return _descripcion; }
  const std::string& email() const { return _email; }
  /** Language of the profile (`idIdioma`). */
  const std::string& lang() const { return _lang; }
  /** Administrator account (`isAdmin`). */
  bool admin() const { return _admin; }
  /** Display name; the machine shows it in its info panel. */
  const std::string& nombre() const { return _nombre; }
  bool sexomasculino() const { return _sexomasculino; }

 private:
  std::string _descripcion;
  std::string _email;
  std::string _lang;
  bool _admin = false;
  std::string _nombre;
  bool _sexomasculino = false;
};

}  // namespace games::videopoker::model::entities
