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
  static void call(net::HttpClient& http, const std::string& graph, const std::string& path, const std::string& token,
                   const nlohmann::json& params, const std::string& method, Outcome done);
  /** A request to the mobile site or another SDK address, with the token in the header. */
  static void get(net::HttpClient& http, const std::string& url, const std::string& token, Outcome done);
};

}  // namespace platform::social
