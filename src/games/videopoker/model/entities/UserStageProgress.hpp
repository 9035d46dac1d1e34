#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/UserStage.hpp"

namespace games::videopoker::model::entities {

/** The user's unlocked stages; serves to tell whether their number changed. */
class UserStageProgress {
 public:
  /**
   * Replaces the entries with one per unlocked-stage item; true when the number of entries differs
   * from the number held before. A value that is no array changes nothing and gives false.
   */
  bool fill(const nlohmann::json& items);

  const std::vector<UserStage>& items() const { return _items; }

 private:
  std::vector<UserStage> _items;
};

}  // namespace games::videopoker::model::entities
