#include "server/web/SocialPages.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace server::web {

using nlohmann::json;
using social::SocialNetwork;

namespace {

constexpr const char* kPageType = "application/vnd.social-page+json";
constexpr const char* kCookie = "social_session";

std::string encoded(const std::string& value) { return httplib::detail::encode_query_param(value); }

/** Only the machine's own pages may receive a login or a dialog's outcome. */
bool loopbackAddress(const std::string& uri) {
  for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                             "https://127.0.0.1:", "https://127.0.0.1/", "https://localhost:", "https://localhost/"}) {
    if (uri.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string withQuery(const std::string& uri, const std::string& query) {
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + query;
}

void sendPage(httplib::Response& response, const json& page) {
  response.set_header("Cache-Control", "no-store");
  response.set_content(page.dump(), kPageType);
}

void sendError(httplib::Response& response, int status, int code, const std::string& type, const std::string& message) {
  response.status = status;
  response.set_content(json{{"error", {{"code", code}, {"type", type}, {"message", message}}}}.dump(),
                       "application/json");
}

std::string bearerToken(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

std::string cookieToken(const httplib::Request& request) {
  const std::string cookies = request.get_header_value("Cookie");
  const std::string key = std::string(kCookie) + "=";
  for (std::size_t at = 0; at < cookies.size();) {
    while (at < cookies.size() && (cookies[at] == ' ' || cookies[at] == ';')) ++at;
    const std::size_t end = std::min(cookies.find(';', at), cookies.size());
    if (cookies.compare(at, key.size(), key) == 0) return cookies.substr(at + key.size(), end - at - key.size());
    at = end;
  }
  return {};
}

/** The Graph's member behind the request's token; answers the error itself when there is none. */
std::optional<social::SocialPlayer> graphCaller(const SocialNetwork& network, const httplib::Request& request,
                                                httplib::Response& response) {
  const auto owner = network.ownerOf(bearerToken(request));
  if (auto player = owner ? network.player(*owner) : std::nullopt) return player;
  sendError(response, 400, 190, "OAuthException", "Invalid OAuth access token.");
  return std::nullopt;
}

std::string hostOf(const httplib::Request& request) {
  const std::string host = request.get_header_value("Host");
  const bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '.' || c == ':' || c == '-';
  });
  return "http://" + (plain ? host : std::string("127.0.0.1"));
}

void addLoginPages(httplib::Server& http, SocialNetwork& network) {
  http.Get("/social/dialog/oauth", [&network](const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = request.get_param_value("redirect_uri");
    if (!loopbackAddress(redirect)) return sendError(response, 400, 191, "OAuthException", "redirect_uri not allowed");
    const std::string scope = request.get_param_value("scope");
    json choices = json::array();
    for (const auto& player : network.players()) {
      choices.push_back(
          {{"label", player.name}, {"href", "/social/login?as=" + player.id + "&redirect_uri=" + encoded(redirect)}});
    }
    choices.push_back(
        {{"label", "Cancel"}, {"href", withQuery(redirect, "error_reason=user_denied&error=access_denied")}});
    sendPage(response, {{"title", "Log in to the social network"},
                        {"text", "The game asks to use your profile and friends" +
                                     (scope.empty() ? std::string() : " (" + scope + ")") + ". Log in as:"},
                        {"choices", choices}});
  });
  http.Get("/social/login", [&network](const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = request.get_param_value("redirect_uri");
    if (!loopbackAddress(redirect)) return sendError(response, 400, 191, "OAuthException", "redirect_uri not allowed");
    const auto token = network.issueToken(request.get_param_value("as"));
    if (!token) return sendError(response, 400, 100, "OAuthException", "no such member");
    response.set_header("Set-Cookie", std::string(kCookie) + "=" + *token + "; Path=/social; HttpOnly");
    response.set_redirect(redirect + "#access_token=" + *token +
                          "&expires_in=" + std::to_string(SocialNetwork::TOKEN_SECONDS));
  });
  http.Get("/social/home", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto owner = network.ownerOf(cookieToken(request));
    json page{{"title", owner ? "News feed" : "Welcome"}, {"text", ""}};
    if (owner) page["forms"] = {{"logout_form", "/social/logout"}};
    sendPage(response, page);
  });
  http.Get("/social/logout", [&network](const httplib::Request& request, httplib::Response& response) {
    network.revoke(cookieToken(request));
    response.set_header("Set-Cookie", std::string(kCookie) + "=; Path=/social; Max-Age=0");
    sendPage(response, {{"title", "Logged out"}, {"text", ""}});
  });
  http.Get("/social/m/logout.php", [&network](const httplib::Request& request, httplib::Response& response) {
    network.revoke(bearerToken(request));
    const std::string next = request.get_param_value("next");
    if (loopbackAddress(next)) return response.set_redirect(next);
    sendPage(response, {{"title", "Logged out"}, {"text", ""}});
  });
}

void addRequestDialog(httplib::Server& http, SocialNetwork& network) {
  http.Get("/social/dialog/apprequests", [&network](const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = request.get_param_value("redirect_uri");
    if (!loopbackAddress(redirect)) return sendError(response, 400, 191, "OAuthException", "redirect_uri not allowed");
    const auto owner = network.ownerOf(cookieToken(request));
    if (!owner) return sendError(response, 403, 102, "OAuthException", "log in to send requests");
    const std::string to = request.get_param_value("to");
    json choices = json::array();
    const auto send = [&](const std::string& label, const std::string& id) {
      choices.push_back({{"label", label},
                         {"href", "/social/dialog/apprequests/send?to=" + id + "&redirect_uri=" + encoded(redirect)}});
    };
    if (!to.empty()) {
      const auto friendOf = network.player(to);
      send("Send to " + (friendOf ? friendOf->name : to), to);
    } else {
      for (const auto& other : network.friendsOf(*owner)) send(other.name, other.id);
    }
    choices.push_back({{"label", "Cancel"}, {"href", redirect}});
    std::string title = request.get_param_value("title");
    sendPage(response, {{"title", title.empty() ? std::string("Send a request") : title},
                        {"text", request.get_param_value("message")},
                        {"choices", choices}});
  });
  http.Get("/social/dialog/apprequests/send", [&network](const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = request.get_param_value("redirect_uri");
    if (!loopbackAddress(redirect)) return sendError(response, 400, 191, "OAuthException", "redirect_uri not allowed");
    if (!network.ownerOf(cookieToken(request)))
      return sendError(response, 403, 102, "OAuthException", "log in to send requests");
    const std::string to = request.get_param_value("to");
    if (!network.player(to)) return sendError(response, 400, 100, "OAuthException", "no such member");
    response.set_redirect(withQuery(redirect, "request=" + network.request() + "&to%5B0%5D=" + to));
  });
}

void addGraph(httplib::Server& http, SocialNetwork& network, const std::filesystem::path& pictures) {
  http.Get("/graph/me", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto me = graphCaller(network, request, response);
    if (!me) return;
    response.set_content(
        json{{"id", me->id}, {"name", me->name}, {"email", me->email}, {"birthday", me->birthday}}.dump(),
        "application/json");
  });
  http.Get("/graph/me/friends", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto me = graphCaller(network, request, response);
    if (!me) return;
    json data = json::array();
    for (const auto& other : network.friendsOf(me->id)) data.push_back({{"id", other.id}, {"name", other.name}});
    response.set_content(json{{"data", data}}.dump(), "application/json");
  });
  http.Get("/graph/me/feed", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto me = graphCaller(network, request, response);
    if (!me) return;
    json data = json::array();
    int n = 0;
    for (const auto& post : network.posts()) {
      ++n;
      if (post.playerId != me->id) continue;
      json item{{"id", me->id + "_" + std::to_string(n)}};
      for (const auto& [field, value] : post.fields) item[field] = value;
      data.push_back(std::move(item));
    }
    response.set_content(json{{"data", data}}.dump(), "application/json");
  });
  http.Post("/graph/me/feed", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto me = graphCaller(network, request, response);
    if (!me) return;
    httplib::Params form;
    httplib::detail::parse_query_text(request.body, form);
    social::FeedPost post{me->id, {}};
    for (const char* field : {"message", "link", "caption", "name", "description", "picture"}) {
      if (const auto it = form.find(field); it != form.end()) post.fields[field] = it->second.substr(0, 1000);
    }
    response.set_content(json{{"id", network.post(std::move(post))}}.dump(), "application/json");
  });
  http.Get(R"(/graph/([0-9]{1,20})/picture)", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto player = network.player(std::string(request.matches[1]));
    const bool silhouette = !player || player->picture.empty();
    std::string file = silhouette ? "silhouette.png" : player->picture;
    // A small picture where one is asked for ("type=small"); large otherwise.
    if (request.get_param_value("type") == "small") file.insert(file.size() - 4, "_small");
    const std::string url = hostOf(request) + "/graph/pictures/" + file;
    if (request.get_param_value("redirect") != "false") return response.set_redirect(url);
    response.set_content(json{{"data", {{"url", url}, {"is_silhouette", silhouette}}}}.dump(), "application/json");
  });
  // Only names of letters, digits and "_": the address never becomes another path on disk.
  http.Get(R"(/graph/pictures/([a-z0-9_]{1,32}\.png))",
           [pictures](const httplib::Request& request, httplib::Response& response) {
             std::ifstream in(pictures / std::string(request.matches[1]), std::ios::binary);
             if (!in) {
               response.status = 404;
               return;
             }
             response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
           });
}

}  // namespace

void addSocialPages(httplib::Server& http, SocialNetwork& network, std::filesystem::path pictures) {
  addLoginPages(http, network);
  addRequestDialog(http, network);
  addGraph(http, network, pictures);
}

}  // namespace server::web
