/*
 * Offers the Graph operations on top of GraphApi, using the graph address and token the object
 * holds. Most calls pass through send, which notes the request's address and then starts it.
 * Paging differs: its address comes whole from an earlier answer, so it is checked against the
 * Graph's origin and stripped of any token before use. Multi-query and batch calls wrap the
 * caller's callback to reshape the answer, and hand failures on unchanged.
 */
#include "platform/social/GraphCore.hpp"

#include <algorithm>
#include <cctype>

#include "platform/social/GraphApi.hpp"

namespace platform::social {

using nlohmann::json;

namespace {

// Plain field comparison is enough because originOf lower-cases scheme and host and fills in the
// default port.
struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin&) const = default;
};

// Taking each character as unsigned matters: std::tolower is undefined for negative values other
// than EOF.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

/** Scheme, host and port of an absolute http(s) address; none for anything else. */
std::optional<Origin> originOf(const std::string& address) {
  const auto schemeEnd = address.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  Origin origin{lower(address.substr(0, schemeEnd)), {}, {}};
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  const auto start = schemeEnd + 3;
  // With no path, query or fragment the search gives npos, which the minimum turns into the end of
  // the address.
  const auto end = std::min(address.find_first_of("/?#", start), address.size());
  const std::string authority = address.substr(start, end - start);
  // A user part or a backslash reads differently from one parser to the next: trusted by none.
  if (authority.empty() || authority.find_first_of("@\\") != std::string::npos) return std::nullopt;
  const auto colon = authority.rfind(':');
  origin.host = lower(authority.substr(0, colon));
  // The default is written out so that an https address without a port equals the same one with
  // ":443". Ports are compared as text.
  origin.port = colon == std::string::npos ? (origin.scheme == "https" ? "443" : "80") : authority.substr(colon + 1);
  if (origin.host.empty() || origin.port.empty() ||
      !std::all_of(origin.port.begin(), origin.port.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  return origin;
}

/** The address without an `access_token` variable or a fragment: the token goes in the header only. */
std::string withoutToken(const std::string& address) {
  // The fragment is cut before the query is sought, so a question mark inside the fragment is not
  // taken for the start of a query.
  const std::string bare = address.substr(0, address.find('#'));
  const auto question = bare.find('?');
  if (question == std::string::npos) return bare;
  // The query is taken apart and rebuilt: "a=1&access_token=T&b=2" becomes "a=1&b=2", and if the
  // token was the only variable the question mark goes as well.
  auto variables = net::parseQuery(bare.substr(question + 1));
  std::erase_if(variables, [](const auto& variable) { return variable.first == "access_token"; });
  const std::string query = net::buildQuery(variables);
  return bare.substr(0, question) + (query.empty() ? "" : "?" + query);
}

// Batch bodies are JSON packed into strings. One that parses is replaced by its value, so "[1]"
// becomes a list; text such as "oops" stays a string.
json decodedOrText(const json& body) {
  if (!body.is_string()) return body;
  json decoded = json::parse(body.get<std::string>(), nullptr, false);
  return decoded.is_discarded() ? body : decoded;
}

}  // namespace

json GraphCore::rawResult(const json& result) { return result.is_object() ? result : json(nullptr); }

std::string GraphCore::pageAddress(const json& result, Page page) {
  // Kept in a local because the iterators below point into it; the link is copied out before it
  // goes.
  const json raw = rawResult(result);
  const auto paging = raw.is_object() ? raw.find("paging") : raw.end();
  if (paging == raw.end() || !paging->is_object()) return {};
  const auto link = paging->find(page == Page::Next ? "next" : "previous");
  return link != paging->end() && link->is_string() ? link->get<std::string>() : std::string();
}

bool GraphCore::sameOrigin(const std::string& address, const std::string& base) {
  const auto a = originOf(address);
  const auto b = originOf(base);
  return a && b && *a == *b;
}

// When there is no usable page, the callback has already run with a PagingError by the time the
// empty result is returned.
std::optional<GraphRequest> GraphCore::page(const json& result, Page page, Outcome done) const {
  const std::string address = pageAddress(result, page);
  if (address.empty()) {
    done(nullptr, failureOf(-1, "PagingError", page == Page::Next ? "no next page" : "no previous page"));
    return std::nullopt;
  }
  // The request will carry the token in its header, so following an address elsewhere would hand
  // the token to another host.
  if (!sameOrigin(address, _graph)) {
    // The address is not repeated: it may carry anything, a token included.
    done(nullptr, failureOf(-1, "PagingError", "refused a paging address outside the Graph service"));
    return std::nullopt;
  }
  GraphRequest request{0, "GET", withoutToken(address)};
  request.id = GraphApi::get(_http, request.url, _token, std::move(done));
  return request;
}

GraphRequest GraphCore::send(const std::string& path, const json& params, const std::string& method, Outcome done,
                             bool anyShape) const {
  // This address is for the caller's record; the call below builds its own. For a POST it shows no
  // parameters, as they are in the body.
  GraphRequest request{0, method, GraphApi::build(_graph, path, params, method).url};
  request.id = GraphApi::call(_http, _graph, path, _token, params, method, std::move(done),
                              anyShape ? GraphApi::Shape::AnyJson : GraphApi::Shape::Record);
  return request;
}

GraphRequest GraphCore::deleteObject(const std::string& path, Outcome done) const {
  // Deletion is a POST with a method variable, since GraphApi::build would turn a "DELETE" method
  // into a GET.
  return send(path, {{"method", "delete"}}, "POST", std::move(done));
}

GraphRequest GraphCore::fqlQuery(const std::string& query, Outcome done) const {
  return send("/fql", {{"q", query}}, "GET", std::move(done));
}

GraphRequest GraphCore::fqlMultiQuery(const json& queries, Outcome done) const {
  return send("/fql", {{"q", queries.dump()}}, "GET",
              [done = std::move(done)](const json& answer, const json& failure) {
                if (!failure.is_null()) return done(nullptr, failure);
                json byName = json::object();
                // Turns a list of named parts into one record: a part named "q1" with rows [1,2]
                // becomes the entry "q1" holding [1,2]. Parts without a text name are skipped, a
                // missing row list becomes an empty one, and a repeated name keeps the last. The
                // record shape asked for by send makes value() valid here, as it throws on a list.
                for (const json& part : answer.value("data", json::array())) {
                  if (part.is_object() && part.contains("name") && part["name"].is_string())
                    byName[part["name"].get<std::string>()] = part.value("fql_result_set", json::array());
                }
                done(byName, nullptr);
              });
}

GraphRequest GraphCore::batchRequest(const json& parts, Outcome done) const {
  const auto decode = [done = std::move(done)](const json& answer, const json& failure) {
    if (!failure.is_null()) return done(nullptr, failure);
    // Any JSON is let through for batches, so a record can arrive here, such as the empty one
    // GraphApi gives for a redirect.
    if (!answer.is_array()) return done(nullptr, failureOf(-1, "BatchError", "the batch answer is not a list"));
    json results = json::array();
    for (const json& part : answer) {
      // The null keeps later results in step with the requests, so the third result still belongs
      // to the third part.
      if (!part.is_object()) {
        results.push_back(nullptr);  // a part the Graph could not run
        continue;
      }
      // A code that is missing or not an integer becomes 0, and a missing body becomes null.
      const json code = part.value("code", json());
      results.push_back(
          {{"code", code.is_number_integer() ? code : json(0)}, {"body", decodedOrText(part.value("body", json()))}});
    }
    done(results, nullptr);
  };
  // The answer is a list, which the default record shape would report as a failure.
  return send("/", {{"batch", parts.dump()}}, "POST", decode, true);
}

GraphRequest GraphCore::callRestAPI(const std::string& methodName, const json& values, const std::string& requestMethod,
                                    Outcome done) const {
  json params = values.is_object() ? values : json::object();
  // Set on a copy after the caller's values, so it overrides any format they contain.
  params["format"] = "json";
  // Encoding the name keeps a slash or question mark in it from changing the path. Any JSON shape
  // is accepted, so a list counts as an answer.
  return send("/method/" + net::urlEncoded(methodName), params, requestMethod == "POST" ? "POST" : "GET",
              std::move(done), true);
}

// Only composes the address; nothing is sent and no token is included. Id "5" with type "large"
// ends in "/5/picture?type=large", and an empty type leaves the query off.
std::string GraphCore::imageUrl(const std::string& graph, const std::string& id, const std::string& type) {
  std::string address = graph + "/" + net::urlEncoded(id) + "/picture";
  if (!type.empty()) address += "?type=" + net::urlEncoded(type);
  return address;
}

}  // namespace platform::social
