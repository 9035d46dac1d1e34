#pragma once

#include <nlohmann/json.hpp>

namespace games::videopoker::model::entities {

/** The user's settings, from the user object's `userConfig`. */
class UserConfig {
 public:
  void fill(const nlohmann::json& object);

  /** Sound switched on for this user. */
  bool sonido() const { return _sonido; }

 private:
  bool _sonido = false;
};

}  // namespace games::videopoker::model::entities
