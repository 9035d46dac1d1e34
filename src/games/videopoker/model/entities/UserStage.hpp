#pragma once

#include <nlohmann/json.hpp>

namespace games::videopoker::model::entities {

/** One unlocked stage of the user, read from the same unlocked-stage item the stage list reads. */
class UserStage {
 public:
  UserStage() = default;
  explicit UserStage(const nlohmann::json& item) { fill(item); }

  void fill(const nlohmann::json& item);

  /** The stage this entry belongs to (`stage`.`idStage`). */
  int idStage() const { return _idStage; }
  int razonDesbloqueo() const { return _razonDesbloqueo; }
  int fechaDesbloqueo() const { return _fechaDesbloqueo; }
  double gananciaAcumulada() const { return _gananciaAcumulada; }
  double gastoAcumulado() const { return _gastoAcumulado; }
  /** Progress toward the next double-or-nothing offer. */
  int numJugadasPremiadasParaMinijuego() const { return _numJugadasPremiadasParaMinijuego; }
  int estadoReto() const { return _estadoReto; }

 private:
  int _idStage = 0;
  int _razonDesbloqueo = 0;
  int _fechaDesbloqueo = 0;
  double _gananciaAcumulada = 0;
  double _gastoAcumulado = 0;
  int _numJugadasPremiadasParaMinijuego = 0;
  int _estadoReto = 0;
};

}  // namespace games::videopoker::model::entities
