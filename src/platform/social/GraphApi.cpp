#include "platform/social/GraphApi.hpp"

#include "platform/runtime/Trace.hpp"

namespace platform::social {

namespace {

std::vector<std::pair<std::string, std::string>> pairsOf(const nlohmann::json& params) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!params.is_object()) return pairs;
  for (const auto& [name, value] : params.items()) {
    if (value.is_null()) continue;
    pairs.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return pairs;
}

void send(net::HttpClient& http, net::HttpRequest request, const std::string& token, Outcome done) {
  if (!token.empty()) {
    // Masked in every line the program writes, whoever writes it.
    runtime::Trace::addSecret(token);
    request.headers.emplace_back("Authorization", "Bearer " + token);
  }
  http.send(request, [done = std::move(done)](base::Result<net::HttpResponse> answer) {
    if (!answer) return done(nullptr, failureOf(-1, "NetworkError", answer.error().message));
    auto body = nlohmann::json::parse(answer->body, nullptr, false);
    if (answer->status == 200 && body.is_object() && !body.contains("error")) return done(body, nullptr);
    if (answer->status >= 300 && answer->status < 400) return done(nlohmann::json::object(), nullptr);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) return done(nullptr, body);
    done(nullptr, failureOf(answer->status, "HttpError", "HTTP " + std::to_string(answer->status)));
  });
}

}  // namespace

void GraphApi::call(net::HttpClient& http, const std::string& graph, const std::string& path, const std::string& token,
                    const nlohmann::json& params, const std::string& method, Outcome done) {
  const std::string url = graph + (path.rfind('/', 0) == 0 ? "" : "/") + path;
  const std::string query = net::buildQuery(pairsOf(params));
  net::HttpRequest request;
  if (method == "POST") {
    request = {"POST", url, {{"Content-Type", "application/x-www-form-urlencoded"}}, query};
  } else {
    request = {"GET", query.empty() ? url : url + "?" + query, {}, {}};
  }
  send(http, std::move(request), token, std::move(done));
}

void GraphApi::get(net::HttpClient& http, const std::string& url, const std::string& token, Outcome done) {
  send(http, net::HttpRequest{"GET", url, {}, {}}, token, std::move(done));
}

}  // namespace platform::social
