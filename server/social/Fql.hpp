#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"
#include "server/social/SocialNetwork.hpp"

namespace server::social {

/**
 * The social network's query language, as much of it as a game asks:
 *
 *     SELECT uid, name FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me())
 *
 * Tables `user` (uid, name, email, birthday) and `friend` (uid1, uid2); conditions `column = value`
 * and `column IN (values or one-column query)` joined by AND; values are `me()`, numbers and quoted
 * texts. A member sees the rows of himself and his friends, and only his own friendships. The query
 * is read, never pasted into anything: an unknown word is an error (code 601), not a guess.
 */
class Fql {
 public:
  static constexpr std::size_t MAX_QUERY = 2000;

  /** The rows the query selects for the member `viewer`. */
  static platform::base::Result<nlohmann::json> run(const SocialNetwork& network, std::string_view viewer,
                                                    std::string_view query);
};

}  // namespace server::social
