/*
 * Reads the player's state from JSON in two modes that share one field list, so a full fill and a
 * partial update cannot drift apart in keys or conversions. A new field needs its line in that
 * shared reader to be covered by both.
 */
#include "games/videopoker/model/entities/UserState.hpp"

#include "games/videopoker/model/entities/ServerJson.hpp"

namespace games::videopoker::model::entities {

ExperienceLevel ExperienceLevel::from(const nlohmann::json& object) {
  // The values are passed by position, so their order must match that of the level's members.
  return {ServerJson::intOf(object, "nivel"), ServerJson::intOf(object, "puntosDesde"),
          ServerJson::intOf(object, "puntosHasta")};
}

void UserState::fill(const nlohmann::json& source) { read(source, false); }

void UserState::update(const nlohmann::json& source) { read(source, true); }

void UserState::read(const nlohmann::json& source, bool onlyPresent) {
  const auto take = [&](const char* key, auto& field, auto convert) {
    // With {"gemas":5}, an update changes only `_gemas`, while a fill also reassigns the other
    // twelve fields from their missing keys.
    if (!onlyPresent || ServerJson::has(source, key)) field = convert(ServerJson::get(source, key));
  };
  const auto number = [](const nlohmann::json& v) { return ServerJson::toInt(v); };
  const auto flag = [](const nlohmann::json& v) { return ServerJson::toFlag(v); };
  take("bonusTime", _bonusTime, number);
  take("bonusCredit", _bonusCredit, number);
  take("secondsToNextBonus", _secondsToNextBonus, number);
  take("fichas", _fichas, number);
  take("gemas", _gemas, number);
  take("puntosExperiencia", _puntosExperiencia, number);
  take("currentStage", _currentStage, number);
  take("maxActiveStage", _maxActiveStage, number);
  take("tutorial", _tutorial, flag);
  take("tutorialDobleNada", _tutorialDobleNada, flag);
  take("ultimoAcceso", _ultimoAcceso, number);
  take("freeBonusGames", _freeBonusGames, number);
  take("nivelExperiencia", _nivelExperiencia, [](const nlohmann::json& v) -> std::optional<ExperienceLevel> {
    // A value that is no object clears the level, which keeps "no level" distinct from a level
    // made of zeros.
    if (!v.is_object()) return std::nullopt;
    return ExperienceLevel::from(v);
  });
}

}  // namespace games::videopoker::model::entities
