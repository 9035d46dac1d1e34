/*
 * Builds Graph requests, sends them and sorts each answer into a result or a failure record, with
 * null in the other place. Both public ways of sending meet in one helper, which adds the token
 * header and judges the answer by status, body and expected shape. Building is separate, so an
 * address can be worked out without sending anything.
 */
#include "platform/social/GraphApi.hpp"

#include "platform/runtime/Trace.hpp"

namespace platform::social {

namespace {

std::vector<std::pair<std::string, std::string>> pairsOf(const nlohmann::json& params) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!params.is_object()) return pairs;
  for (const auto& [name, value] : params.items()) {
    if (value.is_null()) continue;
    // Numbers, lists and records travel as JSON text: a limit of 5 becomes "5" and a list [1,2]
    // becomes "[1,2]".
    pairs.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return pairs;
}

net::RequestId send(net::HttpClient& http, net::HttpRequest request, const std::string& token, Outcome done,
                    GraphApi::Shape shape) {
  if (!token.empty()) {
    // Masked in every line the program writes, whoever writes it.
    runtime::Trace::addSecret(token);
    request.headers.emplace_back("Authorization", "Bearer " + token);
  }
  return http.send(request, [done = std::move(done), shape](base::Result<net::HttpResponse> answer) {
    if (!answer) return done(nullptr, failureOf(-1, "NetworkError", answer.error().message));
    // The last argument turns exceptions off; a body that is not JSON comes back as a discarded
    // value, tested below.
    auto body = nlohmann::json::parse(answer->body, nullptr, false);
    const bool failed = body.is_discarded() || (body.is_object() && body.contains("error"));
    if (answer->status == 200 && !failed && (body.is_object() || shape == GraphApi::Shape::AnyJson))
      return done(body, nullptr);
    // A redirect counts as success with an empty record, whatever its body holds, because this
    // comes before the error record is examined.
    if (answer->status >= 300 && answer->status < 400) return done(nlohmann::json::object(), nullptr);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) return done(nullptr, body);
    // Also reached with status 200, when the body is not JSON or is a list where a record was
    // expected; the message is then "HTTP 200".
    done(nullptr, failureOf(answer->status, "HttpError", "HTTP " + std::to_string(answer->status)));
  });
}

}  // namespace

net::HttpRequest GraphApi::build(const std::string& graph, const std::string& path, const nlohmann::json& params,
                                 const std::string& method) {
  const std::string url = graph + (path.rfind('/', 0) == 0 ? "" : "/") + path;
  const std::string query = net::buildQuery(pairsOf(params));
  // Only the exact text "POST" gets a form body; every other method is sent as GET with its
  // parameters in the address.
  if (method == "POST") return {"POST", url, {{"Content-Type", "application/x-www-form-urlencoded"}}, query};
  return {"GET", query.empty() ? url : url + "?" + query, {}, {}};
}

net::RequestId GraphApi::call(net::HttpClient& http, const std::string& graph, const std::string& path,
                              const std::string& token, const nlohmann::json& params, const std::string& method,
                              Outcome done, Shape shape) {
  return send(http, build(graph, path, params, method), token, std::move(done), shape);
}

net::RequestId GraphApi::get(net::HttpClient& http, const std::string& url, const std::string& token, Outcome done,
                             Shape shape) {
  return send(http, net::HttpRequest{"GET", url, {}, {}}, token, std::move(done), shape);
}

}  // namespace platform::social
