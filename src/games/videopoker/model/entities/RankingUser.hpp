#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::model::entities {

/**
 * One entry of a ranking, built from one element of the ranking array. An entry with social-network
 * data looks up its player's profile picture by itself once it is asked to.
 */
class RankingUser : public std::enable_shared_from_this<RankingUser> {
 public:
  /** Where profile pictures are looked up: the social network's Graph API base address and a loader. */
  struct PictureSource {
    platform::net::Loader* loader = nullptr;
    std::string graphUrl;
  };

  explicit RankingUser(const nlohmann::json& element);
  RankingUser(const RankingUser&) = delete;
  RankingUser& operator=(const RankingUser&) = delete;

  /**
   * Asks the Graph API for the player's picture (GET graphUrl + "/" + id +
   * "/picture?type=large&redirect=false"). A reply naming a real picture makes it `picture` and is
   * dispatched once on `sigPictureReady`; a silhouette reply clears `picture`. A failed request or an
   * unreadable reply keeps the server's `fbPicture`. Nothing is asked for an entry without
   * social-network data, without a source, or whose id is not all digits.
   *
   * @warning The entry must be held by a `std::shared_ptr`; a reply arriving after it is gone is dropped.
   */
  void lookupPicture(const PictureSource& source);

  /** The entry's position, 1 the leader. */
  int rankPosition() const { return _rankPosition; }
  /** The value ranked (credits won, experience, ...). */
  int rankValue() const { return _rankValue; }
  /** The player's user id on the game server (`idUser`). */
  int id() const { return _id; }
  const std::string& nombre() const { return _nombre; }
  /** The social-network id as decimal text; empty without `fbRankData`. */
  const std::string& idFacebook() const { return _idFacebook; }
  bool isFriend() const { return _isFriend; }
  /** URL of the player's picture; empty when there is none. */
  const std::string& picture() const { return _picture; }
  /** `rankValue` minus the leader's; 0 for the leader. */
  int gap() const { return _gap; }
  void setGap(int gap) { _gap = gap; }
  bool hasFbRankData() const { return _hasFbRankData; }

  /** Dispatched once with the picture's URL when the lookup finds a real picture. */
  platform::signals::Signal<const std::string&> sigPictureReady;

 private:
  void takeReply(const std::string& reply);

  int _rankPosition = 0;
  int _rankValue = 0;
  int _id = 0;
  std::string _nombre;
  std::string _idFacebook;
  bool _isFriend = false;
  std::string _picture;
  int _gap = 0;
  bool _hasFbRankData = false;
};

}  // namespace games::videopoker::model::entities
