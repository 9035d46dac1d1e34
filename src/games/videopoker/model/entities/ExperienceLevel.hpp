#pragma once

#include <nlohmann/json.hpp>

namespace games::videopoker::model::entities {

/** An experience level band: the level number and the points at which it starts and ends. */
struct ExperienceLevel {
  int nivel = 0;
  int puntosDesde = 0;
  int puntosHasta = 0;

  static ExperienceLevel from(const nlohmann::json& object);
  bool operator==(const ExperienceLevel&) const = default;
};

}  // namespace games::videopoker::model::entities
