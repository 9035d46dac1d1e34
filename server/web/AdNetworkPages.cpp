/*
 * Exposes the ad network over two POST routes that answer in JSON. A client first starts a view
 * and receives its id and the video's length, then sends that id back on completion; a refusal at
 * either step is a 400 with the network's message.
 */
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/web/WebHost.hpp"

namespace server::web {

namespace {

void answer(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(body.dump(), "application/json");
}

}  // namespace

void WebHost::serveAdNetwork(ads::AdNetwork& network) {
  // Both handlers hold the network by reference, so it must outlive the HTTP server.
  _http->Post("/adnetwork/view", [&network](const httplib::Request& request, httplib::Response& response) {
    auto view = network.startView(request.get_param_value("zone"), request.get_param_value("customId"));
    if (!view) return answer(response, 400, {{"ok", false}, {"error", view.error().message}});
    answer(response, 200, {{"ok", true}, {"viewId", *view}, {"durationMs", ads::AdNetwork::VIDEO_MS}});
  });
  _http->Post("/adnetwork/complete", [&network](const httplib::Request& request, httplib::Response& response) {
    auto rewarded = network.complete(request.get_param_value("viewId"));
    if (!rewarded) return answer(response, 400, {{"ok", false}, {"error", rewarded.error().message}});
    answer(response, 200, {{"ok", true}});
  });
}

}  // namespace server::web
