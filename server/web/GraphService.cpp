/*
 * Answers Graph-style requests against the social network. A request is first matched to a route,
 * then its token is resolved to a player, and only then does the chosen handler run for that
 * player. A batch sends each of its parts back through the same entry point with the same token,
 * so parts follow the rules of single requests. Failures share one JSON error shape, and a batch
 * reports them per part.
 */
#include "server/web/GraphService.hpp"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "platform/base/Text.hpp"
#include "server/social/Fql.hpp"

namespace server::web {

using nlohmann::json;
using social::SocialPlayer;

namespace {

constexpr int kDefaultLimit = 25;
constexpr int kMaxLimit = 100;

GraphAnswer failure(int status, int code, const std::string& type, const std::string& message) {
  return {status, {{"error", {{"code", code}, {"type", type}, {"message", message}}}}};
}

std::string variable(const GraphService::Variables& variables, const std::string& name) {
  const auto it = variables.find(name);
  return it == variables.end() ? std::string() : it->second;
}

/** A whole number in [low, high], or `fallback` when the text is none. */
int number(const std::string& text, int fallback, int low, int high) {
  // The bounds apply after the fallback. For a limit with fallback 25 and range 1 to 100, "abc"
  // gives 25, "500" gives 100 and "-3" gives 1.
  return std::clamp(platform::base::parseNumber<int>(text).value_or(fallback), low, high);
}

std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> items;
  // Empty pieces are dropped: "a,,b" gives "a" and "b". Without a further comma the end of the
  // text is used, and stepping past it ends the loop, also for an empty text.
  for (std::size_t at = 0; at <= text.size();) {
    const auto comma = std::min(text.find(',', at), text.size());
    if (comma > at) items.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return items;
}

json userRecord(const SocialPlayer& p) {
  return {{"id", p.id}, {"name", p.name}, {"email", p.email}, {"birthday", p.birthday}};
}

/** A text member of a record, `fallback` when it is missing; "" when the member is no text. */
std::string textOf(const json& record, const char* name, const char* fallback) {
  // The fallback is for records that lack the member. A value that is no record gives "", so such
  // a batch part ends up without a relative_url and is refused.
  if (!record.is_object() || !record.contains(name)) return record.is_object() ? fallback : "";
  return record[name].is_string() ? record[name].get<std::string>() : "";
}

GraphService::Variables variablesOf(const std::string& query) {
  httplib::Params params;
  // Uses the HTTP library's internal parser to split and decode the query of a batch part. It
  // lives in a `detail` namespace, so a library update may change it.
  httplib::detail::parse_query_text(query, params);
  return {params.begin(), params.end()};
}

}  // namespace

// Chooses the handler before looking at the token, so an unknown path is a 404 even when the token
// is invalid. The closures capture the arguments by reference, which works because they run before
// this method returns.
GraphAnswer GraphService::handle(const std::string& method, const std::string& path, const Variables& variables,
                                 const std::string& token, const std::string& graph) const {
  // A deletion may come as DELETE or as a POST with `method=delete`. The feed route below must
  // exclude the second form, or a deletion sent there would create a post.
  const bool deleting = method == "DELETE" || (method == "POST" && variable(variables, "method") == "delete");
  static const std::regex objectId(R"(/([0-9]{1,20}_[0-9]{1,20}))");
  static const std::regex restMethod(R"(/method/([a-zA-Z]{1,20}\.[a-zA-Z]{1,30}))");
  std::smatch match;
  using Serve = std::function<GraphAnswer(const SocialPlayer&)>;
  Serve serve;
  if (method == "GET" && path == "/me") {
    serve = [](const SocialPlayer& me) { return GraphAnswer{200, userRecord(me)}; };
  } else if (method == "GET" && path == "/me/friends") {
    serve = [&](const SocialPlayer& me) { return friends(me, variables, graph); };
  } else if (method == "GET" && path == "/me/feed") {
    serve = [&](const SocialPlayer& me) { return feed(me); };
  } else if (method == "POST" && !deleting && path == "/me/feed") {
    serve = [&](const SocialPlayer& me) { return post(me, variables); };
  } else if (deleting && std::regex_match(path, match, objectId)) {
    serve = [&, id = std::string(match[1])](const SocialPlayer& me) { return remove(me, id); };
  } else if (method == "GET" && path == "/fql") {
    serve = [&](const SocialPlayer& me) { return fql(me, variable(variables, "q")); };
  } else if (method == "POST" && (path == "/" || path.empty())) {
    // The batch itself needs a valid token too, although each part has it checked again in
    // `handle`.
    serve = [&](const SocialPlayer&) { return batch(variables, token, graph); };
  } else if (std::regex_match(path, match, restMethod)) {
    // This route does not look at the HTTP method, so any verb reaches it.
    serve = [&, name = std::string(match[1])](const SocialPlayer& me) { return rest(me, name, variables); };
  } else {
    return failure(404, 803, "OAuthException", "Unknown path components");
  }
  const auto owner = _network.ownerOf(token);
  // A token whose owner has no player record gets the same answer as an unknown token.
  const auto me = owner ? _network.player(*owner) : std::nullopt;
  if (!me) return failure(400, 190, "OAuthException", "Invalid OAuth access token.");
  return serve(*me);
}

GraphAnswer GraphService::friends(const SocialPlayer& me, const Variables& variables, const std::string& graph) const {
  const auto all = _network.friendsOf(me.id);
  const int total = static_cast<int>(all.size());
  const int limit = number(variable(variables, "limit"), kDefaultLimit, 1, kMaxLimit);
  // An offset past the end is pulled back to the total, which gives an empty page and not an
  // error.
  const int offset = number(variable(variables, "offset"), 0, 0, total);
  json data = json::array();
  for (int i = offset; i < std::min(total, offset + limit); ++i)
    data.push_back({{"id", all[i].id}, {"name", all[i].name}});
  const auto pageAt = [&](int at) {
    return graph + "/me/friends?limit=" + std::to_string(limit) + "&offset=" + std::to_string(at);
  };
  json paging = json::object();
  // With 60 friends, limit 25 and offset 25, this page holds indexes 25 to 49, the next starts at
  // 50 and the previous at 0. The links carry no token, so the client must add it.
  if (offset + limit < total) paging["next"] = pageAt(offset + limit);
  if (offset > 0) paging["previous"] = pageAt(std::max(0, offset - limit));
  json body{{"data", data}};
  if (!paging.empty()) body["paging"] = paging;
  return {200, body};
}

GraphAnswer GraphService::feed(const SocialPlayer& me) const {
  json data = json::array();
  for (const auto& post : _network.posts()) {
    // The network returns everyone's posts; the player's own are picked out here, in the order
    // given.
    if (post.playerId != me.id) continue;
    json item{{"id", post.id}};
    for (const auto& [field, value] : post.fields) item[field] = value;
    data.push_back(std::move(item));
  }
  return {200, {{"data", data}}};
}

GraphAnswer GraphService::post(const SocialPlayer& me, const Variables& variables) const {
  social::FeedPost post{me.id, {}, {}};
  // Only these fields are kept, each cut to 1000 bytes; other variables are ignored. Since "id" is
  // not among them, a post made here cannot overwrite its id when `feed` copies the fields.
  for (const char* field : {"message", "link", "caption", "name", "description", "picture"}) {
    if (const auto it = variables.find(field); it != variables.end()) post.fields[field] = it->second.substr(0, 1000);
  }
  return {200, {{"id", _network.post(std::move(post))}}};
}

GraphAnswer GraphService::remove(const SocialPlayer& me, const std::string& objectId) const {
  // The network decides on ownership as part of the removal, so this only translates its verdict:
  // another member's post gives 403, a missing one 404.
  switch (_network.removePost(objectId, me.id)) {
    case social::SocialNetwork::Removal::Removed: return {200, {{"success", true}}};
    case social::SocialNetwork::Removal::NotOwner:
      return failure(403, 200, "OAuthException", "Permissions error: the post is another member's");
    case social::SocialNetwork::Removal::NotFound: break;
  }
  return failure(404, 100, "GraphMethodException", "Unsupported delete request: no such object");
}

GraphAnswer GraphService::fql(const SocialPlayer& me, const std::string& query) const {
  if (query.empty()) return failure(400, 601, "OAuthException", "Parser error: no query");
  // A leading brace marks a record of named queries. Null stands for a single plain query, while a
  // discarded value means the text began like a record but did not parse.
  const json named = query.front() == '{' ? json::parse(query, nullptr, false) : json();
  if (named.is_discarded() || (!named.is_null() && !named.is_object()))
    return failure(400, 601, "OAuthException", "Parser error: the named queries are no JSON record");
  if (named.is_null()) {
    auto rows = social::Fql::run(_network, me.id, query);
    if (!rows) return failure(400, rows.error().code, "OAuthException", rows.error().message);
    return {200, {{"data", *rows}}};
  }
  json data = json::array();
  // The JSON object iterates in key order, so results come sorted by name and not as sent. One
  // failing query fails the whole request, with its name put before the message.
  for (const auto& [name, text] : named.items()) {
    if (!text.is_string()) return failure(400, 601, "OAuthException", "Parser error: query " + name + " is no text");
    auto rows = social::Fql::run(_network, me.id, text.get<std::string>());
    if (!rows) return failure(400, rows.error().code, "OAuthException", name + ": " + rows.error().message);
    data.push_back({{"name", name}, {"fql_result_set", *rows}});
  }
  return {200, {{"data", data}}};
}

GraphAnswer GraphService::batch(const Variables& variables, const std::string& token, const std::string& graph) const {
  const json parts = json::parse(variable(variables, "batch"), nullptr, false);
  if (!parts.is_array() || parts.empty())
    return failure(400, 100, "GraphBatchException", "The batch parameter must be a JSON list of requests");
  // The 50 in the message is written out by hand and has to change along with MAX_BATCH.
  if (parts.size() > MAX_BATCH) return failure(400, 100, "GraphBatchException", "A batch holds at most 50 requests");
  json answers = json::array();
  for (const json& part : parts) {
    const std::string method = textOf(part, "method", "GET");
    const std::string relative = textOf(part, "relative_url", "");
    const auto question = relative.find('?');
    // Without a question mark the whole text is the path. "me/friends?limit=5" splits into
    // "/me/friends" and a limit of 5. A relative_url with its own leading slash would become
    // "//me" and match no route.
    std::string path = "/" + relative.substr(0, question);
    Variables partVariables = variablesOf(question == std::string::npos ? "" : relative.substr(question + 1));
    if (part.is_object() && part.contains("body") && part["body"].is_string())
      partVariables.merge(variablesOf(part["body"].get<std::string>()));
    // A batch does not nest.
    const GraphAnswer answer = relative.empty() || path == "/"
                                   ? failure(400, 100, "GraphBatchException", "Each request needs a relative_url")
                                   : handle(method, path, partVariables, token, graph);
    // A failing part does not stop the others: the batch as a whole answers 200, and each part
    // carries its own status with its body as JSON text.
    answers.push_back({{"code", answer.status}, {"body", answer.body.dump()}});
  }
  return {200, answers};
}

GraphAnswer GraphService::rest(const SocialPlayer& me, const std::string& name, const Variables& variables) const {
  if (name == "users.getLoggedInUser") return {200, me.id};
  if (name == "friends.get") {
    json ids = json::array();
    for (const auto& other : _network.friendsOf(me.id)) ids.push_back(other.id);
    return {200, ids};
  }
  if (name == "users.getInfo") {
    auto fields = commaList(variable(variables, "fields"));
    json users = json::array();
    for (const auto& uid : commaList(variable(variables, "uids"))) {
      const auto friends = _network.friendsOf(me.id);
      // Only the player and their friends can be looked up; other ids are left out without an
      // error, so the answer may be shorter than the request.
      const bool visible = uid == me.id || std::any_of(friends.begin(), friends.end(),
                                                       [&](const SocialPlayer& p) { return p.id == uid; });
      if (!visible) continue;
      // The dereference relies on the test above: an id that is neither the player's nor a
      // friend's may have no player behind it.
      const json record = userRecord(*_network.player(uid));
      json user{{"uid", uid}};
      // The id is already given as "uid", so "id" is skipped, and requested fields the record
      // lacks are ignored.
      for (const auto& field : fields)
        if (field != "id" && record.contains(field)) user[field] = record[field];
      users.push_back(std::move(user));
    }
    return {200, users};
  }
  if (name == "fql.query") {
    auto rows = social::Fql::run(_network, me.id, variable(variables, "query"));
    if (!rows) return failure(400, rows.error().code, "RestException", rows.error().message);
    return {200, *rows};
  }
  return failure(400, 3, "RestException", "Unknown method");
}

}  // namespace server::web
