/*
 * Builds the friend entries from the server's array and picks out those at a given stage. Each
 * element passes through the entry's own fill, and a selection is a separate list holding copies,
 * so later refills do not alter it.
 */
#include "games/videopoker/model/entities/UserFriendList.hpp"

#include "games/videopoker/model/entities/ServerJson.hpp"

namespace games::videopoker::model::entities {

UserFriend& UserFriend::fill(const nlohmann::json& object) {
  _id = ServerJson::intOf(object, "id");
  _idFacebook = ServerJson::textOf(object, "idFacebook");
  _profileImage = ServerJson::textOf(object, "fbPicture");
  _maxUnlockedStage = ServerJson::intOf(object, "maxUnlockedStage");
  _gananciaAcumulada = ServerJson::intOf(object, "gananciaAcumulada");
  _gastoAcumulado = ServerJson::intOf(object, "gastoAcumulado");
  return *this;
}

void UserFriendList::fill(const nlohmann::json& items) {
  // Checked before clearing, so an unusable answer keeps the friends already held.
  if (!items.is_array()) return;
  _items.clear();
  for (const auto& element : items) _items.push_back(UserFriend().fill(element));
}

UserFriendList UserFriendList::getFriendsByStage(int stageId) const {
  UserFriendList found;
  // The match is exact: a friend whose highest stage is 4 is not found for stage 3.
  for (const auto& item : _items)
    if (item.maxUnlockedStage() == stageId) found._items.push_back(item);
  return found;
}

}  // namespace games::videopoker::model::entities
