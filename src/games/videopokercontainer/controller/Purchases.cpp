// The controller's purchases: a shop choice bought on the platform's road (the page on the web, the
// store engine on the phones), each outcome told to the game server, and every completion reported to
// the maker's web host.

#include <pugixml.hpp>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/controller/PaymentReport.hpp"
#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"

namespace games::videopokercontainer::controller {

using framework::config::ConfigData;
using framework::tools::output;
using videopoker::model::serverdata::ShopData;

namespace {

bool storeRoad(const std::string& platform) { return platform == "android" || platform == "ios" || platform == "ipad"; }

std::string setting(const char* key) { return ConfigData::me().getValue(key).text(); }

/** The player as "purchaseError" names him: a guest's "an_" + id gives the bare id. */
std::string playerOf(const std::string& username) {
  if (username.rfind("an_", 0) != 0) return username;
  const auto end = username.find('_', 3);
  return username.substr(3, end == std::string::npos ? std::string::npos : end - 3);
}

std::string item(const std::vector<std::string>& record, std::size_t index) {
  return index < record.size() ? record[index] : std::string();
}

}  // namespace

void VideoPokerNorvelController::buyItem(int item) {
  output("Plataforma de compra:" + ShopData::platform);
  if (ShopData::platform == "web") {
    sendDirect("purchasePack", {std::to_string(item), model::VideoPokerNorvelDataModel::me().currency()});
  } else if (storeRoad(ShopData::platform)) {
    // One failure listener at a time: this purchase's.
    ShopData::error.removeAll();
    ShopData::error.addOnce(this, &VideoPokerNorvelController::buyError);
    ShopData::buy.dispatch();
    output("Plataforma de compra END:" + ShopData::platform);
  }
}

std::string VideoPokerNorvelController::buyErrorText(const std::vector<std::string>& record) const {
  // Store records are [platform, transaction, product, error text]; the page's [code, "", message].
  // A product id or a receipt is never shown.
  if (!record.empty() && storeRoad(record[0]))
    return record.size() >= 4 && !record[3].empty() ? record[3] : text("IDS_BUYERROR");
  return !item(record, 2).empty() ? record[2] : text("IDS_BUYERROR");
}

void VideoPokerNorvelController::buyError(const std::vector<std::string>& record) {
  // A store record of two items is a purchase the player cancelled: nothing went wrong.
  const bool cancelled = record.size() == 2 && storeRoad(record[0]);
  if (!cancelled) pushAlert("error", text("IDS_BUYERROR_TITLE"), buyErrorText(record));
  sendDirect("purchaseError", record);
}

void VideoPokerNorvelController::buyCompleted(const std::vector<std::string>& record) {
  PaymentReport report{setting("username"), setting("platform"), false, record};
  const pugi::xml_node selected = ShopData::itemData ? ShopData::itemData->document_element() : pugi::xml_node();
  if (!selected || !_proxy.sfoxConn()) {
    report.error = true;
    sendDirect("purchaseError", {item(record, 0), playerOf(setting("username")), item(record, 2)});
  } else {
    const int type = selected.attribute("type").as_int();
    output("buyCompleted()->" + std::to_string(type) + "," + item(record, 4));
    if (type == ShopData::TYPE_SHOP_PACK) awaitCreditForSuccessAlert();
    if (type == ShopData::TYPE_STAGE_UNLOCK) armLobbyRefresh();
    sendDirect("purchaseCompleted", record);
  }
  // The report carries the record as it came; the request enciphered its own copy.
  postPaymentReport(report);
}

void VideoPokerNorvelController::awaitCreditForSuccessAlert() {
  // The success shows when the server has credited the purchase, never before; a refusal shows its
  // own error instead.
  auto credited = std::make_shared<platform::signals::ListenerId>(0);
  auto refused = std::make_shared<platform::signals::ListenerId>(0);
  *credited = ShopData::credited.addOnce([this, alive = _alive, refused] {
    ShopData::creditRefused.remove(*refused);
    if (*alive) onPurchaseCredited();
  });
  *refused = ShopData::creditRefused.addOnce([credited] { ShopData::credited.remove(*credited); });
}

void VideoPokerNorvelController::onPurchaseCredited() {
  pushAlert("success", text("IDS_BUY_OK_TITLE"), text("IDS_BUY_OK"));
  _sigLaunchShop.dispatch();
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackEvent({setting("username"), "BELL RINGS"});
}

void VideoPokerNorvelController::armLobbyRefresh() {
  std::weak_ptr<view::hud::HudState> hud;
  for (const auto& state : _view->states()) {
    if (auto found = std::dynamic_pointer_cast<view::hud::HudState>(state)) hud = found;
  }
  _proxy.sigResponse.addOnce([hud](const std::string&, const model::serverconn::ZoneResponse&) {
    if (auto shown = hud.lock()) shown->setLobbyState();
  });
}

void VideoPokerNorvelController::sendDirect(const std::string& command, const std::vector<std::string>& texts) {
  const auto& session = _proxy.sfoxConn();
  if (!session) return output("VideoPokerNorvelController: no session for " + command);
  framework::sfs::SmartfoxConnection::Params params(texts.begin(), texts.end());
  session->sendMessage("zt", command, params);
}

void VideoPokerNorvelController::postPaymentReport(const PaymentReport& report) {
  if (_services.webHost.empty()) return;
  // Its answer and its failure are of no consequence to the player.
  _services.loader.post(_services.webHost + PaymentReport::PATH, report.fields(),
                        [](platform::base::Result<std::string>) {});
}

}  // namespace games::videopokercontainer::controller
