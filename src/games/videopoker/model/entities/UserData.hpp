#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/UserConfig.hpp"
#include "games/videopoker/model/entities/UserFriendList.hpp"
#include "games/videopoker/model/entities/UserPerfil.hpp"
#include "games/videopoker/model/entities/UserStageProgress.hpp"
#include "games/videopoker/model/entities/UserState.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::model::entities {

/**
 * The signed-in user as the game server describes him, filled from the server's user object.
 * Fields change only through `fill` and the update operations; absent fields and sub-objects read
 * as empty. Holders share one record, so an in-place state update is seen by all of them.
 */
class UserData {
 public:
  UserData() = default;
  explicit UserData(const nlohmann::json& user) { fill(user); }
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  /**
   * Rebuilds the record from a user object: fresh sub-records (the friends and the stage progress
   * held before are dropped) and a new `sigFriendsUpdated` (earlier listeners are not carried over).
   * `timeDifference` is kept.
   */
  void fill(const nlohmann::json& user);

  /**
   * Refreshes the state from a state object. A whole-user object (one that carries `userStateData`
   * and no credits of its own) is read through its `userStateData`. Only the fields the state
   * object holds are replaced, so an update without `fichas` never clears the balance.
   */
  void updateUserState(const nlohmann::json& state);
  /** Copies all thirteen fields of another state. */
  void updateUserState(const UserState& state);
  /** Refills the profile from a profile object (the server names a new guest once it knows the language). */
  void updateUserPerfil(const nlohmann::json& perfil) { _userPerfil.fill(perfil); }
  /** Refills the stage progress; true when the number of unlocked stages changed. */
  bool updateUserStageList(const nlohmann::json& items);
  /** Refills the friends, then dispatches `sigFriendsUpdated`. */
  void updateUserFriends(const nlohmann::json& items);
  /**
   * Takes over what a record rebuilt from a bare user object lacks: the unlocked stages, the friends
   * and the clock difference of the record it replaces.
   */
  void carryOverFrom(const UserData& previous) {
    _userStages = previous._userStages;
    _userFriends = previous._userFriends;
    _timeDifference = previous._timeDifference;
  }
  /** Device clock minus server clock at sign-in, in milliseconds. */
  void updateTimeDifference(double milliseconds) { _timeDifference = milliseconds; }

  /** The user's id on the game server. */
  int id() const { return _id; }
  /** The social-network id as exact decimal text; empty when absent or null. */
  const std::string& idFacebook() const { return _idFacebook; }
  int idSession() const { return _idSession; }
  int idUsuario() const { return _idUsuario; }
  int fechaAlta() const { return _fechaAlta; }
  const std::string& origen() const { return _origen; }
  const UserConfig& userConfig() const { return _userConfig; }
  const UserPerfil& userPerfil() const { return _userPerfil; }
  const UserState& userState() const { return _userState; }
  const UserFriendList& userFriends() const { return _userFriends; }
  const UserStageProgress& userStages() const { return _userStages; }
  double timeDifference() const { return _timeDifference; }
  /** Dispatched after every friend-list update. */
  platform::signals::Signal<>& sigFriendsUpdated() { return *_sigFriendsUpdated; }

 private:
  int _id = 0;
  std::string _idFacebook;
  int _idSession = 0;
  int _idUsuario = 0;
  int _fechaAlta = 0;
  std::string _origen;
  UserConfig _userConfig;
  UserPerfil _userPerfil;
  UserState _userState;
  UserFriendList _userFriends;
  UserStageProgress _userStages;
  double _timeDifference = 0;
  std::unique_ptr<platform::signals::Signal<>> _sigFriendsUpdated = std::make_unique<platform::signals::Signal<>>();
};

}  // namespace games::videopoker::model::entities
