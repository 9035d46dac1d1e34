/*
 * Registers the handlers of the social network's pages and of its Graph on the HTTP server; a
 * handler checks the request, asks `SocialNetwork` and writes a JSON page, an error record, a
 * redirect or a picture. A login both sets a session cookie and hands the same token to the
 * redirect address: the home page and the request dialog find the visitor by the cookie, while
 * calls passed on to `GraphService` carry the token in a header. The handlers keep references to
 * the network, so it must outlive the server. Routes are tried in the order they are added, which
 * matters for the Graph's patterns.
 */
#include "server/web/SocialPages.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "server/web/GraphService.hpp"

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

// What a page holds can depend on the session cookie, so `no-store` keeps an earlier copy from
// being shown after a login or logout.
void sendPage(httplib::Response& response, const json& page) {
  response.set_header("Cache-Control", "no-store");
  response.set_content(page.dump(), kPageType);
}

// `status` goes out as the HTTP status and `code` inside the record; they are independent, as in
// 400 with 191 for a refused redirect address.
void sendError(httplib::Response& response, int status, int code, const std::string& type, const std::string& message) {
  response.status = status;
  response.set_content(json{{"error", {{"code", code}, {"type", type}, {"message", message}}}}.dump(),
                       "application/json");
}

// A missing header or another scheme gives an empty token. The scheme is matched with its case,
// and 7 is the length of "Bearer " with the space.
std::string bearerToken(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

// Walks the header one "name=value" at a time, so the key matches only at the start of a cookie,
// not inside another's name or value. In "a=1; social_session=abc" the first step ends at 3, the
// next starts at 5 and ends at 23, and the 3 characters from 20 are the token.
std::string cookieToken(const httplib::Request& request) {
  const std::string cookies = request.get_header_value("Cookie");
  const std::string key = std::string(kCookie) + "=";
  for (std::size_t at = 0; at < cookies.size();) {
    while (at < cookies.size() && (cookies[at] == ' ' || cookies[at] == ';')) ++at;
    // `find` gives `npos` for the last cookie, which has no ";" after it; the minimum turns that
    // into the header's length.
    const std::size_t end = std::min(cookies.find(';', at), cookies.size());
    if (cookies.compare(at, key.size(), key) == 0) return cookies.substr(at + key.size(), end - at - key.size());
    at = end;
  }
  return {};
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
    // Starting from an explicit array keeps the type fixed: an empty default value would be
    // written as null.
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
    // The token exists only from here on, after the redirect address has passed, so a refused
    // address never causes one to be issued.
    const auto token = network.issueToken(request.get_param_value("as"));
    if (!token) return sendError(response, 400, 100, "OAuthException", "no such member");
    // The path limits the cookie to "/social", so a browser does not send it with "/graph"
    // requests; those need the Authorization header.
    response.set_header("Set-Cookie", std::string(kCookie) + "=" + *token + "; Path=/social; HttpOnly");
    // After "#" the token stays with the client: a browser does not send that part of an address
    // to the server it is redirected to.
    response.set_redirect(redirect + "#access_token=" + *token +
                          "&expires_in=" + std::to_string(SocialNetwork::TOKEN_SECONDS));
  });
  http.Get("/social/home", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto owner = network.ownerOf(cookieToken(request));
    json page{{"title", owner ? "News feed" : "Welcome"}, {"text", ""}};
    // A page script can find the logout form only while the cookie's token still has an owner;
    // otherwise the page has no `forms` at all.
    if (owner) page["forms"] = {{"logout_form", "/social/logout"}};
    sendPage(response, page);
  });
  http.Get("/social/logout", [&network](const httplib::Request& request, httplib::Response& response) {
    network.revoke(cookieToken(request));
    // The path must equal the one set at login, or the browser would keep the old cookie beside
    // this one.
    response.set_header("Set-Cookie", std::string(kCookie) + "=; Path=/social; Max-Age=0");
    sendPage(response, {{"title", "Logged out"}, {"text", ""}});
  });
  http.Get("/social/m/logout.php", [&network](const httplib::Request& request, httplib::Response& response) {
    // This logout ends the header's token and leaves the cookie in place, unlike "/social/logout".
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
      // An unknown id still gets a choice, labelled with the id itself; following it ends in the
      // 400 of the send route.
      const auto friendOf = network.player(to);
      send("Send to " + (friendOf ? friendOf->name : to), to);
    } else {
      // A member without friends gets a dialog with "Cancel" alone.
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
    // The dialog's checks are repeated because this address can be requested without going through
    // the dialog.
    if (!network.ownerOf(cookieToken(request)))
      return sendError(response, 403, 102, "OAuthException", "log in to send requests");
    const std::string to = request.get_param_value("to");
    if (!network.player(to)) return sendError(response, 400, 100, "OAuthException", "no such member");
    response.set_redirect(withQuery(redirect, "request=" + network.request() + "&to%5B0%5D=" + to));
  });
}

/** The Graph's answer to one HTTP request: its variables from the address and, for a POST, the form. */
void answerGraph(const GraphService& graph, const httplib::Request& request, httplib::Response& response) {
  GraphService::Variables variables;
  // `emplace` keeps the first value of a name given twice in the address; the form below
  // overwrites, so there the later value wins and beats the address.
  for (const auto& [name, value] : request.params) variables.emplace(name, value);
  if (request.method == "POST") {
    httplib::Params form;
    // The body is read as a form whatever its Content-Type says.
    httplib::detail::parse_query_text(request.body, form);
    for (const auto& [name, value] : form) variables.insert_or_assign(name, value);
  }
  // The group holds what follows "/graph": "/graph/me/feed" gives "/me/feed". A bare "/graph"
  // leaves it empty and is handled as "/", the address of a batch.
  const std::string path = request.matches.size() > 1 ? std::string(request.matches[1]) : std::string();
  const GraphAnswer answer = graph.handle(request.method, path.empty() ? "/" : path, variables, bearerToken(request),
                                          hostOf(request) + "/graph");
  response.status = answer.status;
  response.set_content(answer.body.dump(), "application/json");
}

void addGraph(httplib::Server& http, SocialNetwork& network, const std::filesystem::path& pictures) {
  http.Get(R"(/graph/([0-9]{1,20})/picture)", [&network](const httplib::Request& request, httplib::Response& response) {
    const auto player = network.player(std::string(request.matches[1]));
    const bool silhouette = !player || player->picture.empty();
    // The name must end in a dot and three letters, because "_small" goes in 4 characters before
    // the end: "silhouette.png" becomes "silhouette_small.png". With that addition it must still
    // fit the pattern of the pictures route below, at most 32 characters before ".png".
    std::string file = silhouette ? "silhouette.png" : player->picture;
    // A small picture where one is asked for ("type=small"); large otherwise.
    if (request.get_param_value("type") == "small") file.insert(file.size() - 4, "_small");
    const std::string url = hostOf(request) + "/graph/pictures/" + file;
    // Only the exact text "false" asks for the JSON answer; a missing or different value redirects
    // to the picture.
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
  // Everything else of the Graph, after the pictures (the first route that matches serves).
  auto service = std::make_shared<GraphService>(network);
  // The three routes share one service, and the copied pointer keeps it alive after this function
  // returns.
  const auto serve = [service](const httplib::Request& request, httplib::Response& response) {
    answerGraph(*service, request, response);
  };
  http.Get(R"(/graph(/.*)?)", serve);
  http.Post(R"(/graph(/.*)?)", serve);
  http.Delete(R"(/graph(/.*)?)", serve);
}

}  // namespace

// Call this before the server starts to listen. The order of the three calls is free, as their
// paths do not overlap; the order within `addGraph` is not.
void addSocialPages(httplib::Server& http, SocialNetwork& network, std::filesystem::path pictures) {
  addLoginPages(http, network);
  addRequestDialog(http, network);
  addGraph(http, network, pictures);
}

}  // namespace server::web
