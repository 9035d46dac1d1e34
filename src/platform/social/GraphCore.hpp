#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/social/SocialSdk.hpp"

namespace platform::social {

/** A request the core sent: its method and address (the token travels in a header, never here). */
struct GraphRequest {
  net::RequestId id = 0;
  std::string method;
  std::string url;
};

/**
 * The SDK core's operations beyond a plain Graph request, on the Graph service at `graph` with the
 * session's token: following a list's paging, deleting an object, FQL queries, batches, the older
 * REST methods and picture addresses. Every answer goes to the `Outcome` as (result, none) or
 * (none, failure record).
 *
 * Paging follows only addresses of the Graph service itself (same scheme, host and port as `graph`),
 * since the token goes with the request; any other address is refused with a failure.
 */
class GraphCore {
 public:
  enum class Page { Next, Previous };

  GraphCore(net::HttpClient& http, std::string graph, std::string token)
      : _http(http), _graph(std::move(graph)), _token(std::move(token)) {}

  /** The record the Graph answered (a list's `data` and `paging` with it); none for anything else. */
  static nlohmann::json rawResult(const nlohmann::json& result);
  /** The paging address of a list answer ("" when it has none). */
  static std::string pageAddress(const nlohmann::json& result, Page page);
  /** Whether two addresses share scheme, host and port (an address naming a user or a backslash shares nothing). */
  static bool sameOrigin(const std::string& address, const std::string& base);

  /** Asks for the list's next or previous page; none (and a failure to `done`) when there is none or it is refused. */
  std::optional<GraphRequest> page(const nlohmann::json& result, Page page, Outcome done) const;
  /** Deletes the object at `path`, as the Graph takes it: a POST with `method` = "delete". */
  GraphRequest deleteObject(const std::string& path, Outcome done) const;
  /** One FQL query; the result is the Graph's record, its rows under `data`. */
  GraphRequest fqlQuery(const std::string& query, Outcome done) const;
  /** Named FQL queries (a record name -> query) asked together; the result is a record name -> rows. */
  GraphRequest fqlMultiQuery(const nlohmann::json& queries, Outcome done) const;
  /**
   * Several requests in one (a list of records with `method`, `relative_url` and optional `body`);
   * the result is the list of their answers in order, each {`code`, `body`} with the body decoded
   * when it is JSON.
   */
  GraphRequest batchRequest(const nlohmann::json& parts, Outcome done) const;
  /** An older REST method ("/method/<name>", answers in JSON of any shape). */
  GraphRequest callRestAPI(const std::string& methodName, const nlohmann::json& values,
                           const std::string& requestMethod, Outcome done) const;
  /** The picture address of an object ("<graph>/<id>/picture", with `type` when given); both encoded. */
  static std::string imageUrl(const std::string& graph, const std::string& id, const std::string& type = "");

 private:
  GraphRequest send(const std::string& path, const nlohmann::json& params, const std::string& method, Outcome done,
                    bool anyShape = false) const;

  net::HttpClient& _http;
  std::string _graph;
  std::string _token;
};

}  // namespace platform::social
