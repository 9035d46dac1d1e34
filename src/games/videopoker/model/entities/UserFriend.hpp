#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace games::videopoker::model::entities {

/** One friend of the user, from one element of the friends array. */
class UserFriend {
 public:
  UserFriend() = default;
  explicit UserFriend(const nlohmann::json& object) { fill(object); }

  /** Fills the entry and returns it, so that a list can create and fill an entry in one step. */
  UserFriend& fill(const nlohmann::json& object);

  /** The friend's user id on the game server. */
  int id() const { return _id; }
  /** The friend's social-network id, kept whole as decimal text. */
  const std::string& idFacebook() const { return _idFacebook; }
  /** URL of the friend's profile picture (`fbPicture`). */
  const std::string& profileImage() const { return _profileImage; }
  int maxUnlockedStage() const { return _maxUnlockedStage; }
  int gananciaAcumulada() const { return _gananciaAcumulada; }
  int gastoAcumulado() const { return _gastoAcumulado; }

 private:
  int _id = 0;
  std::string _idFacebook;
  std::string _profileImage;
  int _maxUnlockedStage = 0;
  int _gananciaAcumulada = 0;
  int _gastoAcumulado = 0;
};

}  // namespace games::videopoker::model::entities
