// How the container proxy reads each zone answer and push. Every handler reads and checks all the
// fields it needs before it writes anything, so an answer that does not read changes nothing.

#include <algorithm>
#include <limits>

#include "framework/config/ConfigData.hpp"
#include "framework/error/Errors.hpp"
#include "framework/facebook/TindarosUser.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/constants/VideoPokerErrors.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"

namespace games::videopokercontainer::model::serverconn {

using framework::config::ConfigData;
using framework::error::Errors;
using games::videopoker::model::constants::VideoPokerErrors;
using games::videopoker::model::entities::RankingUserList;
using games::videopoker::model::entities::ServerJson;
using games::videopoker::model::entities::ServerXml;
using games::videopoker::model::entities::UserData;
using games::videopoker::model::entities::UserStage;
using games::videopoker::model::serverdata::ShopData;
using nlohmann::json;
using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

void log(const std::string& text) { framework::tools::output("VideoPokerContainerProxy: " + text); }

std::string text(const std::string& key) { return framework::language::LangParser::me().getString(key); }

// The search goes on behind the inserted text, so a replacement that itself holds the pattern is
// not expanded again: "%1" replaced by "%1x" ends after one pass. The pattern must not be empty,
// since an empty one matches at every position.
std::string replaceAll(std::string subject, const std::string& what, const std::string& with) {
  for (std::size_t at = 0; (at = subject.find(what, at)) != std::string::npos; at += with.size())
    subject.replace(at, what.size(), with);
  return subject;
}

// The reason given here ends up in the log through reportUnreadable; the player sees the general
// error text instead.
Error unreadable(const std::string& why) { return Error{Errors::GENERAL_ERROR, why}; }

/** A JSON field that must hold a value of the kind `wanted` checks; `optional` lets it be absent. */
template <typename Check>
Result<json> field(const VideoPokerContainerProxy::Answer& answer, const char* key, Check wanted, const char* kind,
                   bool optional) {
  auto value = ServerJson::parseField(answer.fields(), key);
  if (!value) return value.error();
  if (value->is_null()) {
    // An absent optional field is a success that holds null, so a caller has to test is_null() as
    // well as the Result before it uses the value.
    if (optional) return json();
    return unreadable(std::string("field ") + key + " is missing");
  }
  // Being optional excuses only absence: a present value of the wrong kind is an error for
  // optional fields too.
  if (!wanted(*value)) return unreadable(std::string("field ") + key + " holds no " + kind);
  return value;
}

Result<json> object(const VideoPokerContainerProxy::Answer& a, const char* key, bool optional = false) {
  return field(
      a, key, [](const json& v) { return v.is_object(); }, "object", optional);
}

Result<json> array(const VideoPokerContainerProxy::Answer& a, const char* key, bool optional = false) {
  return field(
      a, key, [](const json& v) { return v.is_array(); }, "list", optional);
}

/** A whole number within 32 bits; anything else (absent, fractional, wider) is an error. */
Result<int> int32(const json& value, const std::string& name) {
  const auto n = platform::sfs::protocol::SfsObject::integerOf(value);
  // The range is compared before the value is narrowed, so 2147483648 is refused instead of
  // wrapping to a negative number.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    return unreadable(name + " is no 32-bit whole number");
  return static_cast<int>(*n);
}

/** A user record whose id reads; the id itself. */
Result<int> userId(const json& user) { return int32(ServerJson::get(user, "id"), "the user's id"); }

/** A user record (optional or not) whose id reads. */
Result<json> userRecord(const VideoPokerContainerProxy::Answer& a, const char* key, bool optional) {
  auto user = object(a, key, optional);
  // Passes on both a failed read and an absent optional record. A required record cannot be null
  // here, because field has already turned that into an error.
  if (!user || user->is_null()) return user;
  // Only the check matters and the whole record is returned. Handlers can then read "id" with
  // intOf without testing it again.
  if (auto id = userId(*user); !id) return id.error();
  return user;
}

/** The stage progress of a room join from its `userStage` document. */
Result<UserStage> userStageFromXml(const std::string& xml) {
  // Empty text is no error: it gives a default stage, which onJoinRoom still delivers. Text that
  // is there but does not parse fails the join answer.
  if (xml.empty()) return UserStage();
  auto doc = ServerXml::parse(xml);
  if (!doc) return doc.error();
  // The node is only a handle into the parsed document, so doc has to stay in scope until the last
  // value has been read.
  const pugi::xml_node root = (*doc)->document_element();
  const auto number = [&](const char* name) { return ServerXml::intOf(root.child(name)); };
  // Rebuilds the XML in the JSON shape that UserStage is constructed from, with idStage nested
  // under "stage". The two accumulated amounts are read as doubles, the other values as integers;
  // an amount whose element is missing becomes 0.
  json item{{"stage", {{"idStage", ServerXml::intOf(root.child("stage").child("idStage"))}}},
            {"razonDesbloqueo", number("razonDesbloqueo")},
            {"fechaDesbloqueo", number("fechaDesbloqueo")},
            {"gananciaAcumulada", root.child("gananciaAcumulada").text().as_double()},
            {"gastoAcumulado", root.child("gastoAcumulado").text().as_double()},
            {"numJugadasPremiadasParaMinijuego", number("numJugadasPremiadasParaMinijuego")},
            {"estadoReto", number("estadoReto")}};
  return UserStage(item);
}

// Raw format adds no indentation or line breaks, so two nodes from differently laid out documents
// can be compared as text. Attribute order still counts: x="1" y="2" and y="2" x="1" give
// different strings.
std::string serialized(pugi::xml_node node) {
  struct Writer : pugi::xml_writer {
    std::string out;
    // pugixml may hand over the output in several chunks, so each one is appended, not assigned.
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
  } writer;
  node.print(writer, "", pugi::format_raw);
  return writer.out;
}

/** Same element, attributes and content. */
bool sameItem(pugi::xml_node a, pugi::xml_node b) { return a && b && serialized(a) == serialized(b); }

/** A record rebuilt from `_user` keeps what only the login answer and later answers gave the old one. */
std::shared_ptr<UserData> refilledUser(const json& user) {
  auto fresh = std::make_shared<UserData>(user);
  // The model must still hold the old record at this point, so this has to run before setUserData
  // puts the new one in its place. Without an old record there is nothing to carry over.
  if (const auto& previous = VideoPokerNorvelDataModel::me().userData()) fresh->carryOverFrom(*previous);
  return fresh;
}

}  // namespace

// Maps a command to the member function that reads its answer; the table is built once, on the
// first call. A handler returns an error when the answer does not read and leaves the reporting to
// onAnswer. Both catalogue commands share one handler.
const std::map<std::string, VideoPokerContainerProxy::AnswerHandler, std::less<>>&
VideoPokerContainerProxy::answerTable() {
  using P = VideoPokerContainerProxy;
  static const std::map<std::string, AnswerHandler, std::less<>> table{
      {"getUnlockedStagesByUser", &P::onUnlockedStages},
      {"joinRoom", &P::onJoinRoom},
      {"updateFBData", &P::onUpdateFBData},
      {"updateFBReferer", &P::onUpdateFBReferer},
      {"getFBFriends", &P::onFBFriends},
      {"getTimeBonus", &P::onTimeBonus},
      {"playBonusGame", &P::onPlayBonusGame},
      {"getInAppPurchasePacks", &P::onShopPacks},
      {"getShopPacks", &P::onShopPacks},
      {"getTransactionId", &P::onTransactionId},
      {"purchasePack", &P::onPurchasePack},
      {"purchaseCompleted", &P::onPurchaseCompleted},
      {"paymentUpdated", &P::onPaymentUpdated},
      {"getGlobalRanking", &P::onGlobalRanking},
      {"getRanking", &P::onRanking},
      {"getDailyBonus", &P::onDailyBonus},
      {"collectDailyBonus", &P::onCollectDailyBonus},
      {"pendingRewardUpdated", &P::onPendingReward},
      {"asyncNotification", &P::onAsyncNotification},
      {"reportError", &P::onReportError},
      {"getFBUserData", &P::onFBUserData},
  };
  return table;
}

// ---- the login answer --------------------------------------------------------------------------

void VideoPokerContainerProxy::onLogin(const Answer& answer) {
  // Set before anything is checked, so a refused or unreadable login answer also leaves the proxy
  // marked as connected.
  _connected = true;
  auto user = userRecord(answer, "user", false);
  if (!user) return reportUnreadable(LOGIN, user.error());
  // An id of -1 marks a refusal. The test stands before the other fields are read, so a refusal
  // that lacks serverDateTime or unlockedStages is still reported as a refusal and not as an
  // unreadable answer.
  if (ServerJson::intOf(*user, "id") == -1) {
    // Refused: the wait ends, so the one who signs in can offer a way on.
    const json& err = answer.has("_err") ? *answer.find("_err") : ServerJson::get(*user, "_err");
    // Number and description are looked up separately, first in the answer and then in the user
    // record, so one may come from each place.
    const std::string description = answer.has("_errDescription") ? answer.getText("_errDescription")
                                                                  : ServerJson::textOf(*user, "_errDescription");
    const auto shown = VideoPokerErrors::describe(ServerJson::toInt(err), description);
    // Handlers run by fail may destroy this proxy. The local copy keeps the shared flag readable
    // afterwards, and members are touched again only while it is true. Other methods that call out
    // take the same copy first.
    auto alive = _alive;
    fail(LOGIN);
    if (*alive) sigError.dispatch(Errors::GENERAL_ERROR, "Error", shown.text);
    return;
  }
  // Read with getInteger and not int32, so a server time wider than 32 bits is accepted.
  const auto serverTime = answer.getInteger("serverDateTime");
  if (!serverTime) return reportUnreadable(LOGIN, unreadable("serverDateTime is no whole number"));
  auto stages = array(answer, "unlockedStages");
  if (!stages) return reportUnreadable(LOGIN, stages.error());
  auto bonus = object(answer, "bonusGame", true);
  if (!bonus) return reportUnreadable(LOGIN, bonus.error());
  auto promo = object(answer, "activeRankingPromo", true);
  if (!promo) return reportUnreadable(LOGIN, promo.error());
  // The costs are only checked to be a list here; what is delivered below is the field's text, not
  // the parsed value.
  if (auto costs = array(answer, "costesPorTrayecto", true); !costs) return reportUnreadable(LOGIN, costs.error());

  auto& model = VideoPokerNorvelDataModel::me();
  // Without bonusGame or activeRankingPromo the constructors get null JSON, and the new objects
  // still replace those of an earlier login.
  model.setBonusData(std::make_shared<VideoPokerBonusData>(*bonus));
  model.setRankData(std::make_shared<VideoPokerRankData>(*promo));
  // Delivered last, so the waiting caller finds bonus and ranking data already in the model. The
  // user record is not stored here; it travels inside the answer.
  deliver(LOGIN, LoginAnswer{*user, *stages, answer.getText("costesPorTrayecto"), *serverTime});
}

// ---- every other answer ------------------------------------------------------------------------

void VideoPokerContainerProxy::onAnswer(const Answer& answer) {
  // Set before the handler runs, because onReportError clears the flag again and its value has to
  // be the one that stays.
  _connected = true;
  const std::string command = answer.command();
  // The presence of _err decides, not its value: an answer with _err 0 is treated as an error too
  // and does not reach the table.
  if (answer.has("_err")) return onErrorAnswer(command, answer);
  const auto& table = answerTable();
  const auto it = table.find(command);
  if (it == table.end()) return;  // a room extension's answer: the machine's proxy reads it
  auto alive = _alive;
  // An error returned by a handler ends the wait for its command and is shown. A handler that has
  // shown its own error returns ok, or the player would get a second message.
  if (auto read = (this->*(it->second))(answer); !read && *alive) reportUnreadable(command, read.error());
}

void VideoPokerContainerProxy::onErrorAnswer(const std::string& command, const Answer& answer) {
  const auto err = answer.getInteger("_err").value_or(0);
  // Clamped before the cast so that a huge number cannot wrap into another valid code: 70000
  // becomes 1000 and -5 becomes -1. An _err that is no whole number counts as 0. The log line
  // keeps the unclamped value.
  const auto serverError = static_cast<int>(std::clamp<std::int64_t>(err, -1, 1000));
  const auto shown = VideoPokerErrors::describe(serverError, answer.getText("_errDescription"));
  log("error answer to " + command + ": " + std::to_string(err) + " " + answer.getText("_errDescription"));
  auto alive = _alive;
  // The error ends the wait for its request; an error that names no command ends every wait.
  if (command.empty()) {
    failAll(false);
  } else {
    fail(command);
  }
  // This signal belongs to ShopData and not to the proxy, and command is a local string of
  // onAnswer, so no check of the flag is needed before it.
  if (command == "purchaseCompleted") ShopData::creditRefused.dispatch();
  if (*alive) sigError.dispatch(clientCodeFor(serverError), shown.title, shown.text);
}

void VideoPokerContainerProxy::reportUnreadable(const std::string& command, const Error& error) {
  log("the answer to " + command + " does not read: " + error.message);
  auto alive = _alive;
  // The wait ends before the error is shown, so the caller has already been released when the
  // listeners of sigError run.
  fail(command);
  if (*alive) sigError.dispatch(Errors::GENERAL_ERROR, text("GENERAL_ERROR_TITLE"), text("GENERAL_ERROR"));
}

void VideoPokerContainerProxy::updateUserState(const json& state) {
  // The state is merged into the record the model already holds. Before a login there is none, and
  // the state is dropped; callers are not told and go on to deliver or signal as usual.
  if (const auto& user = VideoPokerNorvelDataModel::me().userData()) {
    user->updateUserState(state);
  } else {
    log("a user state arrived before the login: not kept");
  }
}

void VideoPokerContainerProxy::userDataUpdated(std::optional<std::string> purchaseType) {
  // Sends whatever user the model holds, which may be none. The purchase type is filled in only by
  // onPurchaseCompleted.
  sigUserDataUpdated.dispatch(UserDataUpdate{VideoPokerNorvelDataModel::me().userData(), std::move(purchaseType)});
}

Status VideoPokerContainerProxy::onUnlockedStages(const Answer& answer) {
  auto items = array(answer, "unlockedStages");
  if (!items) return items.error();
  json oldestFirst(json::value_t::array);
  // Turns the server's order round, so [3, 2, 1] becomes [1, 2, 3]. The stage list and the user's
  // own list are both filled from this reversed copy and so agree on the order.
  for (auto it = items->rbegin(); it != items->rend(); ++it) oldestFirst.push_back(*it);
  auto& model = VideoPokerNorvelDataModel::me();
  if (!model.stageData()) model.setStageData(std::make_shared<VideoPokerStageList>());
  model.stageData()->fill(oldestFirst);
  // Without a user nothing counts as changed, so no stage is marked for celebration. The stage
  // list is filled first because the newest stage is then taken from it.
  const bool changed = model.userData() && model.userData()->updateUserStageList(oldestFirst);
  if (changed) {
    if (auto newest = model.stageData()->getLastUnlockedLevel()) newest->setCelebrate(true);
  }
  // Only those who asked before this answer hear it, 300 ms later.
  const auto waits = _waits.idsFor("getUnlockedStagesByUser");
  auto alive = _alive;
  // The timer can fire after the proxy is gone, so it holds its own copy of the flag and touches
  // this only while the flag is true. The wait ids are captured by value for the same delayed use.
  _scheduler.scheduleIn(UNLOCKED_STAGES_DELAY_MS, [this, alive, waits] {
    if (*alive) deliverTo(waits, "getUnlockedStagesByUser", std::monostate{});
  });
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onJoinRoom(const Answer& answer) {
  auto user = userRecord(answer, "user", true);
  if (!user) return user.error();
  // Parsed before the user is updated, so a stage document that does not read leaves the model as
  // it was.
  auto stage = userStageFromXml(answer.getText("_resultXML"));
  if (!stage) return stage.error();
  auto alive = _alive;
  if (!user->is_null()) {
    updateUserState(*user);
    // The room join carries the language: a new guest's name comes in it from now on.
    const auto& model = VideoPokerNorvelDataModel::me().userData();
    if (model && user->contains("userPerfil") && (*user)["userPerfil"].is_object())
      model->updateUserPerfil((*user)["userPerfil"]);
    // Signalled after both the state and the profile are written, so listeners see the two
    // together.
    userDataUpdated();
    if (!*alive) return platform::base::okStatus();
  }
  // Delivered whether or not the answer carried a user, so a join without one still ends its wait.
  deliver("joinRoom", *stage);
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onUpdateFBData(const Answer& answer) {
  auto user = userRecord(answer, "_user", false);
  if (!user) return user.error();
  auto& model = VideoPokerNorvelDataModel::me();
  const int id = ServerJson::intOf(*user, "id");
  // With no user in the model, or one with another id, the player has to sign in again; the same
  // id only refreshes the record further down.
  if (!model.userData() || model.userData()->id() != id) {
    const std::string facebookId = ServerJson::textOf(*user, "idFacebook");
    // Checked before anything is stored. An empty id would produce the setting "fb_", which
    // getValidLogin disregards.
    const bool digits = !facebookId.empty() && std::all_of(facebookId.begin(), facebookId.end(),
                                                           [](unsigned char c) { return c >= '0' && c <= '9'; });
    if (!digits) return unreadable("the other user's social id is no number");
    // Another user owns this social account: sign in again as that user.
    ConfigData::me().setValue("idFacebook", "fb_" + facebookId);
    // Taken before tmp_id is overwritten below. For a user with id 42, tmp_id becomes "an_42" and
    // the earlier value moves to old_tmp_id, or null if there was none.
    const auto oldTmpId = model.getFromSO("tmp_id");
    // The sign-in reads the values from the store in memory; a failed write is logged and retried by the next flush.
    static_cast<void>(model.saveToSO("fb_uid", facebookId));
    static_cast<void>(model.saveToSO("old_tmp_id", oldTmpId ? *oldTmpId : json()));
    static_cast<void>(model.saveToSO("tmp_id", "an_" + std::to_string(id)));
    // The flag has to be up before disconnect, so that the loss of the session is taken as a
    // forced re-login and not as a real loss.
    _reconnect = true;
    disconnect();
    return platform::base::okStatus();
  }
  auto alive = _alive;
  sendMessage("getFBFriends");
  sigReconnect.dispatch(false);
  // The record is replaced after the signal, so listeners of sigReconnect still find the earlier
  // one in the model.
  if (*alive) model.setUserData(refilledUser(*user));
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onUpdateFBReferer(const Answer& answer) {
  auto user = userRecord(answer, "_user", false);
  if (!user) return user.error();
  auto& model = VideoPokerNorvelDataModel::me();
  model.setUserData(refilledUser(*user));
  // %1 is filled first, then %2 in the result: "%1 and %2" with 100 and 50 becomes "100 and 50".
  const std::string gift = replaceAll(replaceAll(text("IDS_GIFT_INVITE"), "%1", answer.getText("_premioUsuario")), "%2",
                                      answer.getText("_premioReferer"));
  auto alive = _alive;
  deliver("updateFBReferer", ReferrerNotice{"", gift});
  // Listeners get a default-constructed update here, not the model's user as from userDataUpdated,
  // so they have to cope with both forms.
  if (*alive) sigUserDataUpdated.dispatch(UserDataUpdate{});
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onFBFriends(const Answer& answer) {
  auto friends = array(answer, "_friends", true);
  if (!friends) return friends.error();
  // An answer without a list is accepted, but it leaves the known friends as they are and sends no
  // signal.
  if (friends->is_null()) return platform::base::okStatus();
  if (const auto& user = VideoPokerNorvelDataModel::me().userData()) user->updateUserFriends(*friends);
  sigUserFriends.dispatch();
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onTimeBonus(const Answer& answer) {
  auto state = object(answer, "userStateData");
  if (!state) return state.error();
  updateUserState(*state);
  // The response carries no data: whoever waits reads the new state from the model, which is why
  // the model is updated first.
  deliver("getTimeBonus", std::monostate{});
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onPlayBonusGame(const Answer& answer) {
  auto state = object(answer, "userStateData");
  if (!state) return state.error();
  // Both objects are read before the first write, so a missing result cannot leave the user state
  // updated on its own.
  auto result = object(answer, "bonusGameResult");
  if (!result) return result.error();
  auto& model = VideoPokerNorvelDataModel::me();
  updateUserState(*state);
  // The login answer normally creates this object; an empty one is made here so that the result
  // has somewhere to go.
  if (!model.bonusData()) model.setBonusData(std::make_shared<VideoPokerBonusData>());
  model.bonusData()->updateResult(*result);
  deliver("playBonusGame", std::monostate{});
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onShopPacks(const Answer& answer) {
  if (!answer.has("_shopPacks")) return unreadable("field _shopPacks is missing");
  if (auto parsed = ShopData::parse(answer.getText("_shopPacks")); !parsed) return parsed;
  const std::string platform = ConfigData::me().getValue("platform").text();
  // The two tests overlap on purpose of the platform value: "web" sends only refresh, "android",
  // "ios" and "ipad" send only getStoreInfo, and another value such as "desktop" sends both.
  if (platform != "web") ShopData::getStoreInfo.dispatch();
  // Where no platform store rebuilds the catalogue (the web, the desktop), the server's is final: the
  // views that wait for the store's refresh (the daily bonus's offer) hear this one instead.
  if (platform != "android" && platform != "ios" && platform != "ipad") ShopData::refresh.dispatch();
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onTransactionId(const Answer& answer) {
  // An absent id becomes null JSON, which int32 refuses, so a missing id and a malformed one end
  // in the same error.
  auto id = int32(answer.find("_requestId") ? *answer.find("_requestId") : json(), "_requestId");
  if (!id) return id.error();
  // Tested after the id, so a bad answer is reported even where no page can be called. Without a
  // page a good answer is accepted and nothing further happens.
  if (!_pageCall) return platform::base::okStatus();
  const std::string requestId = std::to_string(*id);
  _pageCall("console.log", {"onBuy," + requestId});
  _pageCall("onShopWindow", {ConfigData::me().getValue("username").text(), requestId});
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onPurchasePack(const Answer& answer) {
  auto id = int32(answer.find("_requestId") ? *answer.find("_requestId") : json(), "_requestId");
  if (!id) return id.error();
  auto pack = ServerXml::parse(answer.getText("_pack"));
  if (!pack) return pack.error();
  const pugi::xml_node item = (*pack)->document_element();
  // With no item selected this is a null node, which sameItem treats as different, so the player
  // gets the purchase error and the page is not called.
  const pugi::xml_node selected = ShopData::itemData ? ShopData::itemData->document_element() : pugi::xml_node();
  // The page is asked to buy only if the pack the server returned is identical to the one selected
  // in the shop.
  if (!sameItem(item, selected)) {
    sigError.dispatch(Errors::SFS_MESSAGE, text("AVISO"), text("IDS_BUYERROR"));
    return platform::base::okStatus();
  }
  if (_pageCall) _pageCall("onBuy", {"1", item.attribute("producturl").as_string(), std::to_string(*id)});
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onPurchaseCompleted(const Answer& answer) {
  auto user = userRecord(answer, "user", false);
  if (!user) return user.error();
  auto alive = _alive;
  updateUserState(*user);
  userDataUpdated(answer.getText("type"));
  if (!*alive) return platform::base::okStatus();
  // Worked out before itemData is reset below, since the type of the purchased item is lost after
  // that.
  const bool stageUnlock =
      ShopData::itemData &&
      ServerXml::intOf(ShopData::itemData->document_element().attribute("type")) == ShopData::TYPE_STAGE_UNLOCK;
  // The answer to this request refills the stage lists through onUnlockedStages.
  if (stageUnlock) sendMessage("getUnlockedStagesByUser");
  // The selection is cleared before credited goes out, so its listeners no longer find the
  // finished purchase selected.
  ShopData::itemData.reset();
  ShopData::itemId = -1;
  ShopData::credited.dispatch();
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onPaymentUpdated(const Answer& answer) {
  auto state = object(answer, "_user");
  if (!state) return state.error();
  const std::string credits = answer.getText("_fichas");
  const std::string action = answer.getText("_actionType");
  // Two actions count as a charge; another value, or an empty one, takes the path of the payment
  // that was not validated.
  const bool charged = action == "charge" || action == "chargeback_reversal";
  // Shown in the player's language, and a charge as the success it is; the built-in Spanish texts
  // stand in where the string table has none.
  std::string shown = text(charged ? "IDS_PAYMENT_CHARGED" : "IDS_PAYMENT_NOT_VALIDATED");
  if (shown.empty()) {
    shown = charged ? "Se han añadido %1 fichas a tu cuenta. Gracias por realizar esta compra."
                    : "Hubo un error cargando tu cuenta. Tu última compra de un total de %1 no ha podido ser validada.";
  }
  // Runs after the fallback, so %1 is filled in both the table's text and the built-in one: with
  // 500 credits the latter starts "Se han añadido 500 fichas".
  shown = replaceAll(shown, "%1", credits);
  auto alive = _alive;
  if (charged) {
    sigPaymentCompleted.dispatch(shown);
  } else {
    sigError.dispatch(PAYMENT_UPDATED, "", shown);
  }
  // Written after the signal, so a listener that reads the balance from the model still sees the
  // earlier one.
  if (*alive) updateUserState(*state);
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onGlobalRanking(const Answer& answer) {
  auto ranking = array(answer, "_globalRanking");
  if (!ranking) return ranking.error();
  const RankingUserList list(*ranking, {&_loader, _graphUrl});
  // The list is a local object passed by reference, so a listener that wants to keep it has to
  // copy it. Listeners hear it before the waiting caller does.
  sigGlobalRank.dispatch(list);
  deliver("getGlobalRanking", list);
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onRanking(const Answer& answer) {
  auto ranking = array(answer, "_ranking");
  if (!ranking) return ranking.error();
  // Unlike the global ranking, this one goes out through deliver alone and has no signal of its
  // own type.
  deliver("getRanking", RankingUserList(*ranking, {&_loader, _graphUrl}));
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onDailyBonus(const Answer& answer) {
  auto bonus = object(answer, "dailyBonus", true);
  if (!bonus) return bonus.error();
  std::optional<VideoPokerBonusDailyData> daily;
  if (!bonus->is_null()) {
    auto offer =
        int32(answer.find("dailyOfferPackId") ? *answer.find("dailyOfferPackId") : json(-1), "dailyOfferPackId");
    if (!offer) return offer.error();
    daily.emplace(*bonus);
    daily->setDailyOfferID(*offer);
  }
  // Delivered even when there is no bonus, as an empty optional, so the caller can tell "no bonus"
  // from a failed request, which gives a null response.
  deliver("getDailyBonus", daily);
  return platform::base::okStatus();
}

// The daily bonus window shows the reward as won on this answer only, so its wait ends here, after
// the user's new balance is in the model. It is no response for anyone else.
Status VideoPokerContainerProxy::onCollectDailyBonus(const Answer& answer) {
  if (auto paid = refreshUser(answer, "user"); !paid) return paid;
  answerWaits("collectDailyBonus");
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onPendingReward(const Answer& answer) { return refreshUser(answer, "_user"); }

Status VideoPokerContainerProxy::refreshUser(const Answer& answer, const char* key) {
  auto user = userRecord(answer, key, true);
  if (!user) return user.error();
  // A missing record is a success without update or signal, so onCollectDailyBonus still ends its
  // wait in that case.
  if (user->is_null()) return platform::base::okStatus();
  updateUserState(*user);
  userDataUpdated();
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onAsyncNotification(const Answer& answer) {
  auto notification = object(answer, "_data");
  if (!notification) return notification.error();
  // Queued before the signal, so the notification is already in the pending list when listeners
  // run.
  VideoPokerNorvelDataModel::me().pendingNotifications().push(*notification);
  const json copy = *notification;
  sigNotification.dispatch(copy);
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onReportError(const Answer&) {
  // onAnswer has just set this flag, so clearing it here holds until the next answer sets it
  // again; until then sendMessage drops requests.
  _connected = false;
  return platform::base::okStatus();
}

Status VideoPokerContainerProxy::onFBUserData(const Answer& answer) {
  if (answer.has("errorCode")) {
    auto code = int32(*answer.find("errorCode"), "errorCode");
    if (!code) return code.error();
    // The code is passed on as received, without clientCodeFor, and its text is chosen by the
    // "lang" setting.
    sigError.dispatch(*code, "Error", Errors::getErrorMessage(ConfigData::me().getValue("lang").text(), *code));
    return platform::base::okStatus();
  }
  // Read as the social-slots record describes it; nothing in this application keeps it.
  framework::facebook::TindarosUser user;
  // A number that is absent or does not read becomes -1, so it cannot be confused with a real 0.
  user.setNextBonusSeconds(answer.getNumber("nextBonusSeconds").value_or(-1));
  user.setNextBonusCredit(answer.getNumber("nextBonusCredit").value_or(-1));
  user.setBonusTime(answer.getNumber("bonusTime").value_or(-1));
  // A malformed level or slot list still makes onAnswer report the answer as unreadable, even
  // though the record itself ends with this call.
  auto level = object(answer, "nivelInfoFB", true);
  if (!level) return level.error();
  if (!level->is_null()) user.setNivelInfoFB(framework::facebook::NivelInfoFB(*level));
  auto slots = array(answer, "arrUnlockedSlots", true);
  if (!slots) return slots.error();
  if (!slots->is_null()) user.setArrUnlockedSlots(framework::facebook::UnlockedTindaroData::listOf(*slots));
  return platform::base::okStatus();
}

}  // namespace games::videopokercontainer::model::serverconn
