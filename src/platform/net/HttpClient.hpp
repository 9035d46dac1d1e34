#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/net/Loader.hpp"

namespace platform::net {

/** One HTTP exchange as a browser or an SDK makes it: headers of its own, redirects not followed. */
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  /** Sent with POST (URL-encoded form fields, as the caller built them). */
  std::string body;
};

struct HttpResponse {
  int status = 0;
  /** Header names in lower case; a repeated header keeps its last value. */
  std::map<std::string, std::string> headers;
  std::string body;

  std::string header(const std::string& lowerCaseName) const {
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
  }
};

/**
 * HTTP for the social network's SDK and web view: any status is an answer (the caller reads it), and a
 * redirect is handed back rather than followed. A failure is only a transfer that could not finish.
 *
 * @warning As with `Loader`, the completion never runs inside `send`.
 */
class HttpClient {
 public:
  using Done = std::function<void(base::Result<HttpResponse>)>;

  virtual ~HttpClient() = default;
  virtual RequestId send(const HttpRequest& request, Done done) = 0;
  virtual void cancel(RequestId id) = 0;
};

/** `value` percent-encoded for a query or a form (unreserved characters kept). */
std::string urlEncoded(const std::string& value);
/** A percent-encoded text decoded ("+" read as a space). */
std::string urlDecoded(const std::string& value);
/** The name/value pairs of "a=1&b=2" (decoded; a name without "=" has an empty value). */
std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& query);
/** "a=1&b=2" from the pairs, encoded. */
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace platform::net
