#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server/social/SocialNetwork.hpp"

namespace server::web {

/** What the Graph answers: an HTTP status and a JSON body (an error record on failure). */
struct GraphAnswer {
  int status = 200;
  nlohmann::json body;
};

/**
 * The Graph service's requests, apart from the HTTP that carries them, so a batch runs its parts
 * through the same code:
 *
 * - GET "/me"; GET "/me/friends" a page at a time (`limit`, 25 by default, and `offset`), with the
 *   `paging` addresses `next` and `previous` on this service; GET and POST "/me/feed";
 * - DELETE "/<post id>" (or POST with `method` = "delete"): the member's own post;
 * - GET "/fql" with `q`: one query, or a JSON record of named queries (see `social::Fql`);
 * - POST "/" with `batch`: a JSON list (at most 50) of {`method`, `relative_url`, `body`}, answered by a
 *   list of {`code`, `body`} with each body as JSON text;
 * - "/method/<name>" with `format` = "json": the older REST methods "users.getLoggedInUser",
 *   "friends.get", "users.getInfo" (`uids`, `fields`) and "fql.query" (`query`).
 *
 * The caller is the member of the token; any other request is a Graph error record.
 */
class GraphService {
 public:
  using Variables = std::map<std::string, std::string>;
  static constexpr int MAX_BATCH = 50;

  explicit GraphService(social::SocialNetwork& network) : _network(network) {}

  /** `path` is below the service's address `graph` ("http://host:port/graph"), which paging links name. */
  GraphAnswer handle(const std::string& method, const std::string& path, const Variables& variables,
                     const std::string& token, const std::string& graph) const;

 private:
  GraphAnswer friends(const social::SocialPlayer& me, const Variables& variables, const std::string& graph) const;
  GraphAnswer feed(const social::SocialPlayer& me) const;
  GraphAnswer post(const social::SocialPlayer& me, const Variables& variables) const;
  GraphAnswer remove(const social::SocialPlayer& me, const std::string& objectId) const;
  GraphAnswer fql(const social::SocialPlayer& me, const std::string& query) const;
  GraphAnswer batch(const Variables& variables, const std::string& token, const std::string& graph) const;
  GraphAnswer rest(const social::SocialPlayer& me, const std::string& name, const Variables& variables) const;

  social::SocialNetwork& _network;
};

}  // namespace server::web
