#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/social/SocialSdk.hpp"

namespace platform::social {

/**
 * Graph requests: the token goes in the Authorization header, never in the address; parameters in the
 * query (GET) or the form body (POST). Any answer that is not a JSON record of status 200 is a failure
 * record (`error` with `code`, `type`, `message`).
 */
class GraphApi {
 public:
  /** What an answer must be to count as one: a record (Graph objects), or any JSON (REST and batch lists). */
  enum class Shape { Record, AnyJson };

  /** The exchange a call makes (without the token's header). */
  static net::HttpRequest build(const std::string& graph, const std::string& path, const nlohmann::json& params,
                                const std::string& method);
  static net::RequestId call(net::HttpClient& http, const std::string& graph, const std::string& path,
                             const std::string& token, const nlohmann::json& params, const std::string& method,
                             Outcome done, Shape shape = Shape::Record);
  /** A request to the mobile site or another SDK address, with the token in the header. */
  static net::RequestId get(net::HttpClient& http, const std::string& url, const std::string& token, Outcome done,
                            Shape shape = Shape::Record);
};

}  // namespace platform::social
