#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/UserFriend.hpp"

namespace games::videopoker::model::entities {

/** The user's friends, in the order of the friends answer. */
class UserFriendList {
 public:
  UserFriendList() = default;
  explicit UserFriendList(const nlohmann::json& items) { fill(items); }

  /** Replaces the entries with one per element of the array; a value that is no array changes nothing. */
  void fill(const nlohmann::json& items);
  /** A new list of the friends whose `maxUnlockedStage` is the stage id; empty when none. */
  UserFriendList getFriendsByStage(int stageId) const;

  const std::vector<UserFriend>& items() const { return _items; }
  int length() const { return static_cast<int>(_items.size()); }

 private:
  std::vector<UserFriend> _items;
};

}  // namespace games::videopoker::model::entities
