/*
 * Turns the server's user object into one record and later refreshes parts of it in place. Filling
 * resets the sub-records, reads the plain fields and passes nested objects down; the updates then
 * forward their JSON to the sub-record concerned. Because a fill replaces the signal object,
 * listeners must be attached after it.
 */
#include "games/videopoker/model/entities/UserData.hpp"

#include "games/videopoker/model/entities/ServerJson.hpp"

namespace games::videopoker::model::entities {

void UserData::fill(const nlohmann::json& user) {
  // The nested fills below run only when their key is present, so without this reset a missing
  // `userStateData` would leave the previous balance in place.
  _userConfig = {};
  _userPerfil = {};
  _userState = {};
  _userFriends = {};
  _userStages = {};
  _id = ServerJson::intOf(user, "id");
  _idFacebook = ServerJson::textOf(user, "idFacebook");
  _idSession = ServerJson::intOf(user, "idSession");
  _idUsuario = ServerJson::intOf(user, "idUsuario");
  _fechaAlta = ServerJson::intOf(user, "fechaAlta");
  _origen = ServerJson::textOf(user, "origen");
  if (ServerJson::has(user, "userConfig")) _userConfig.fill(ServerJson::get(user, "userConfig"));
  if (ServerJson::has(user, "userPerfil")) _userPerfil.fill(ServerJson::get(user, "userPerfil"));
  if (ServerJson::has(user, "userStateData")) _userState.fill(ServerJson::get(user, "userStateData"));
  _sigFriendsUpdated = std::make_unique<platform::signals::Signal<>>();
}

void UserData::updateUserState(const nlohmann::json& state) {
  const nlohmann::json& wrapped = ServerJson::get(state, "userStateData");
  // For example, {"userStateData":{"fichas":50}} is unwrapped, while {"fichas":50} is used as it
  // stands. Top-level credits win when both are present.
  const bool wholeUser = wrapped.is_object() && !ServerJson::has(state, "fichas");
  _userState.update(wholeUser ? wrapped : state);
}

void UserData::updateUserState(const UserState& state) { _userState.fill(state); }

bool UserData::updateUserStageList(const nlohmann::json& items) { return _userStages.fill(items); }

void UserData::updateUserFriends(const nlohmann::json& items) {
  _userFriends.fill(items);
  // Dispatched after the refill, so listeners that read the list see the new entries.
  _sigFriendsUpdated->dispatch();
}

}  // namespace games::videopoker::model::entities
