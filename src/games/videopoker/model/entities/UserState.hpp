#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/ExperienceLevel.hpp"

namespace games::videopoker::model::entities {

/**
 * The player's game state: credits, experience, bonus and tutorial state. The same object shape
 * (`userStateData`) comes in the user object, on its own in state updates, and in every hand answer.
 */
class UserState {
 public:
  /** Copies all thirteen fields; a field absent from the source becomes empty. */
  void fill(const nlohmann::json& source);
  void fill(const UserState& source) { *this = source; }
  /** Copies only the fields the source holds; the others keep their values. */
  void update(const nlohmann::json& source);

  /** Period of the timed free bonus, in seconds. */
  int bonusTime() const { return _bonusTime; }
  /** Credits of the next timed bonus. */
  int bonusCredit() const { return _bonusCredit; }
  /** Seconds until the timed bonus is due (0 = due). */
  int secondsToNextBonus() const { return _secondsToNextBonus; }
  /** Credits: the balance every bet is checked against. */
  int fichas() const { return _fichas; }
  int gemas() const { return _gemas; }
  /** The experience level; absent when the source had none. */
  const std::optional<ExperienceLevel>& nivelExperiencia() const { return _nivelExperiencia; }
  int puntosExperiencia() const { return _puntosExperiencia; }
  /** Id of the stage the user is in. */
  int currentStage() const { return _currentStage; }
  int maxActiveStage() const { return _maxActiveStage; }
  /** The machine tutorial is still to be shown. */
  bool tutorial() const { return _tutorial; }
  /** The double-or-nothing tutorial is still to be shown. */
  bool tutorialDobleNada() const { return _tutorialDobleNada; }
  int ultimoAcceso() const { return _ultimoAcceso; }
  int freeBonusGames() const { return _freeBonusGames; }

  bool operator==(const UserState&) const = default;

 private:
  void read(const nlohmann::json& source, bool onlyPresent);

  int _bonusTime = 0;
  int _bonusCredit = 0;
  int _secondsToNextBonus = 0;
  int _fichas = 0;
  int _gemas = 0;
  std::optional<ExperienceLevel> _nivelExperiencia;
  int _puntosExperiencia = 0;
  int _currentStage = 0;
  int _maxActiveStage = 0;
  bool _tutorial = false;
  bool _tutorialDobleNada = false;
  int _ultimoAcceso = 0;
  int _freeBonusGames = 0;
};

}  // namespace games::videopoker::model::entities
