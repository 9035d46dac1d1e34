#pragma once

#include <nlohmann/json.hpp>

namespace games::videopokercontainer::model {

/** The experience level a player must have reached to play a stage, from `nivelDesbloqueo`. */
class VideoPokerStageRank {
 public:
  VideoPokerStageRank() = default;
  explicit VideoPokerStageRank(const nlohmann::json& band) { fill(band); }

  void fill(const nlohmann::json& band);

  /** The required experience level. */
  int nivel() const { return _nivel; }
  /** The experience points at which that level starts. */
  int puntosDesde() const { return _puntosDesde; }
  /** The experience points at which that level ends. */
  int puntosHasta() const { return _puntosHasta; }

 private:
  int _nivel = 0;
  int _puntosDesde = 0;
  int _puntosHasta = 0;
};

}  // namespace games::videopokercontainer::model
