/*
 * Runs the game's conversation with the server: it opens or adopts a session, sends stage and hand
 * requests, and turns answers into signals and one-shot waits. A hand request leaves through
 * `sendHand`, which records it in `_outstanding`; its answer enters at `onResponse`, is routed by
 * `answerTable` and checked against `_gameID`, while failures end in `fail`. Stage information
 * goes through the factory's client instead and feeds `TableData`. A session must be set before
 * hands can be sent. Listeners may destroy the proxy, so methods keep a copy of `_alive` and test
 * it before going on.
 */
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/error/ErrorText.hpp"
#include "framework/error/Errors.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxCustomEvent.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "framework/tools/output.hpp"
#include "framework/tools/utils.hpp"
#include "games/videopoker/model/constants/VideoPokerErrors.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

namespace games::videopoker::serverconn {

using framework::config::ConfigData;
using framework::error::Errors;
using framework::error::ErrorText;
using framework::sfs::SmartfoxCustomEvent;
using model::constants::VideoPokerErrors;
using model::entities::ServerJson;
using model::serverdata::FirstHandResult;
using model::serverdata::MiniGameResult;
using model::serverdata::SecondHandResult;
using model::serverdata::TableData;

namespace {

void log(const std::string& text) { framework::tools::output("VideoPokerProxy: " + text); }

// Gives empty text when the event carries no parameters, so the message handlers need no null
// check.
std::string eventText(const framework::events::QuentaEvent& event, const char* key) {
  const auto* params = SmartfoxCustomEvent::paramsOf(event);
  return params ? params->fields.getText(key) : std::string();
}

}  // namespace

VideoPokerProxy::VideoPokerProxy(bool standAlone, platform::runtime::Scheduler& scheduler)
    : _standAlone(standAlone),
      _scheduler(scheduler),
      _sfoxData(std::make_shared<framework::sfs::SmartfoxObject>()),
      _rankingTimer(scheduler, RANKING_REFRESH_MS) {
  _rankingTimer.sigTimer.add(this, &VideoPokerProxy::onRankingTick);
}

// Clears the flag shared with pending callbacks first, so one that fires later returns without
// touching this object.
VideoPokerProxy::~VideoPokerProxy() {
  *_alive = false;
  if (_tableRetry) _scheduler.cancel(_tableRetry);
  unlisten();
}

// ---- the session -------------------------------------------------------------------------------

void VideoPokerProxy::connect(platform::net::Loader& loader) {
  sigBusy.dispatch();
  ConfigData& settings = ConfigData::me();
  const std::string file = settings.dev() ? "config_dev.xml" : "config.xml";
  const std::string address = framework::tools::utils::getSWFPath(_localPath) + "/" + file;
  _sfoxData->configFile = address;
  auto alive = _alive;
  // Each one-shot listener must remove the other, but the ids exist only once both are added, so
  // they share this pair. A leftover listener would otherwise react to a later load of the
  // settings.
  auto done = std::make_shared<std::pair<platform::signals::ListenerId, platform::signals::ListenerId>>();
  done->first = settings.sigCompleted.addOnce([this, alive, done] {
    if (!*alive) return;
    ConfigData::me().sigError.remove(done->second);
    startConnection();
  });
  done->second = settings.sigError.addOnce([this, alive, done](const platform::base::Error& error) {
    if (!*alive) return;
    ConfigData::me().sigCompleted.remove(done->first);
    // Without the connection file there is no session to wait for: say so rather than stay busy.
    log("no connection file: " + error.message);
    ErrorText::raise(sigError, Errors::GENERAL_ERROR);
  });
  // Started last, with both listeners in place, so a result delivered at once is not missed.
  settings.loadXML(address, loader);
}

void VideoPokerProxy::startConnection() {
  const ConfigData& s = ConfigData::me();
  _sfoxData->ipAddress = s.getValue("ipAddress").text();
  // A port that does not read as a number becomes -1.
  _sfoxData->port = s.getValue("port").toInt().value_or(-1);
  _sfoxData->username = s.getValue("username").text();
  _sfoxData->password = s.getValue("password").text();
  _sfoxData->zoneExtensionName = s.getValue("zoneExtensionName").text();
  _sfoxData->defaultZone = s.getValue("defaultZone").text();
  _sfoxData->session = s.getValue("session").text();
  _sfoxData->roomToJoin = s.getValue("room").text();
  _sfoxData->lang = s.getValue("lang").text();
  // Must run before `_sfox` is replaced, because it detaches from whatever session the pointer
  // holds at that moment.
  unlisten();
  _sfox = std::make_shared<Session>(std::string(), -1, _sfoxData);
  listen(*_sfox);
}

// Keeps the same session object, so the listeners added by `listen` need not be added again.
void VideoPokerProxy::reconnect() {
  if (_sfox) _sfox->reconnect();
}

// Takes over a session opened elsewhere, so the proxy counts as connected at once. Null is
// accepted: hand requests then fail through the no-session branch of `sendHand`.
void VideoPokerProxy::setExternalSfox(std::shared_ptr<Session> session) {
  unlisten();
  _sfox = std::move(session);
  _connected = true;
  if (_sfox) listen(*_sfox);
}

void VideoPokerProxy::listen(Session& session) {
  session.sigResponse.add(this, &VideoPokerProxy::onResponse);
  // With an adopted session in a container, only answers are heard here; login, errors and server
  // messages are handled in standalone runs alone.
  if (!_standAlone) return;
  session.sigLogin.add(this, &VideoPokerProxy::onLogin);
  session.addEventListener(SmartfoxCustomEvent::ON_ERROR, this, &VideoPokerProxy::onSessionError);
  session.addEventListener(SmartfoxCustomEvent::ON_CONNECTION_ERROR, this, &VideoPokerProxy::onSessionConnectionError);
  session.addEventListener(SmartfoxCustomEvent::ON_ADMIN_MESSAGE, this, &VideoPokerProxy::onAdminMessage);
  session.addEventListener(SmartfoxCustomEvent::ON_MODERATOR_MESSAGE, this, &VideoPokerProxy::onModeratorMessage);
}

void VideoPokerProxy::unlisten() {
  // The join listener hangs on the factory's client rather than on the session, so it is removed
  // even when `_sfox` is null.
  if (auto* client = framework::sfs::SmartfoxFactory::existing(); client && _joinListener) {
    client->sigJoinRoom.remove(_joinListener);
    _joinListener = 0;
  }
  if (!_sfox) return;
  _sfox->sigResponse.removeAllOf(this);
  _sfox->sigLogin.removeAllOf(this);
  _sfox->removeAllOf(this);
  // Drops the session's waits for requests in flight. The handlers in `_waits` are kept, so they
  // survive a change of session; `dispose` clears those.
  for (const auto& [command, wait] : _outstanding) _sfox->cancelAwait(wait);
  _outstanding.clear();
}

void VideoPokerProxy::dispose() {
  _rankingTimer.stop();
  if (_tableRetry) _scheduler.cancel(_tableRetry);
  // Zero means no retry is pending. A stale id would make `askAgainForTable` return early and the
  // destructor cancel it a second time.
  _tableRetry = 0;
  unlisten();
  sigResponse.removeAll();
  _waits.clear();
}

// ---- requests ----------------------------------------------------------------------------------

std::vector<pugi::xml_node> VideoPokerProxy::getPrizeData() { return TableData::getPrizeData(); }

std::vector<pugi::xml_node> VideoPokerProxy::getBetLadder() { return TableData::getBetLadder(); }

// Sends the same request as a room join or a ranking tick; answers under either command name reach
// `onStageInfo`.
void VideoPokerProxy::getTablaPremios() {
  _connected = true;
  sendStageInfo();
}

// Addresses the client's active room and registers no wait, so a request that cannot go out is
// only logged and no caller hears of it.
void VideoPokerProxy::sendStageInfo() {
  auto* client = framework::sfs::SmartfoxFactory::existing();
  const platform::sfs::Room* room = client ? client->getActiveRoom() : nullptr;
  if (!room) {
    log("getStageInfo not sent: in no room");
    return;
  }
  using framework::crypto::QuentaCrypt;
  const std::string lang = framework::language::LangParser::me().currentLanguage();
  auto sent =
      client->sendXtMessage(room->name, QuentaCrypt::encode(GET_STAGE_INFO), {QuentaCrypt::encode(lang)}, "str");
  if (!sent) log("getStageInfo not sent: " + sent.error().message);
}

void VideoPokerProxy::stageInfoInJoinedRoom() {
  auto* client = framework::sfs::SmartfoxFactory::existing();
  const platform::sfs::Room* room = client ? client->getActiveRoom() : nullptr;
  const std::string wanted = _sfox ? _sfox->record()->roomToJoin : std::string();
  // Asks at once when the client already stands in the wanted room or no room is named. Without a
  // client, `sendStageInfo` only logs.
  if (!client || (room && room->name == wanted) || wanted.empty()) return sendStageInfo();
  // The server moves the client only after its join answer: asked at once, the stage information
  // would go to the room being left.
  if (_joinListener) client->sigJoinRoom.remove(_joinListener);
  auto alive = _alive;
  _joinListener = client->sigJoinRoom.addOnce([this, alive](const platform::sfs::Room&) {
    if (!*alive) return;
    // The one-shot listener is spent, so its id is forgotten and `unlisten` does not try to remove
    // it.
    _joinListener = 0;
    sendStageInfo();
  });
}

void VideoPokerProxy::getFirstHand(int ladderIndex) { sendHand(GET_FIRST_HAND, {std::to_string(ladderIndex)}); }

void VideoPokerProxy::getSecondHand(const std::vector<int>& discarded) {
  // A negative `_gameID` goes out as 0: -1 is sent as "0", 57 as "57".
  Session::Params params{std::to_string(std::max(_gameID, 0)), Answer::Value(discarded)};
  sendHand(GET_SECOND_HAND, std::move(params));
}

void VideoPokerProxy::setMiniJuegoResult(int stepsPlayed) {
  sendHand(SET_MINI_JUEGO_RESULT, {std::to_string(std::max(_gameID, 0)), std::to_string(stepsPlayed)});
}

// Registers no wait and does not signal busy; without a session it does nothing. The server's
// answer to it marks the proxy as not connected, in `onReportError`.
void VideoPokerProxy::reportError(unsigned code) {
  if (!_sfox) return;
  Session::Params params{std::to_string(code)};
  _sfox->sendMessage("xt", REPORT_ERROR, params);
}

// Registers the session's wait, sends the request and then signals busy. The wait comes first
// because the session may end it while the send is still running.
void VideoPokerProxy::sendHand(const std::string& command, Session::Params params) {
  if (!_sfox) {
    log(command + " not sent: no session");
    auto alive = _alive;
    // Put off to a later scheduler turn, so the caller has returned from its request before the
    // failure reaches it.
    _scheduler.scheduleIn(0, [this, alive, command] {
      if (*alive) fail(command, 0, true);
    });
    return;
  }
  // A command has one outstanding wait at most: asking again cancels the earlier one, which then
  // cannot report a failure for the new request.
  if (auto it = _outstanding.find(command); it != _outstanding.end()) _sfox->cancelAwait(it->second);
  auto alive = _alive;
  // The session ends its wait without an answer when the request cannot go out or the connection
  // drops; the caller must then not stay busy.
  _outstanding[command] = _sfox->awaitAnswer(command, [this, alive, command](const Answer* answer) {
    // A real answer is dealt with in `onResponse`; only null, a wait that ended without one,
    // counts as a failure here.
    if (!*alive || answer) return;
    _outstanding.erase(command);
    // `_sending` is true when the wait ends inside the `sendMessage` call below. The failure is
    // then put off so that it follows `sigBusy`; reported at once, it would come first and leave
    // the caller busy. A connection lost later is reported directly.
    if (!_sending) return fail(command, 0, true);
    _scheduler.scheduleIn(0, [this, alive, command] {
      if (*alive) fail(command, 0, true);
    });
  });
  _sending = true;
  _sfox->sendMessage("xt", command, params);
  _sending = false;
  if (*alive) sigBusy.dispatch();
}

// ---- waits -------------------------------------------------------------------------------------

VideoPokerProxy::WaitId VideoPokerProxy::awaitResponse(std::string command, ResponseHandler handler) {
  // Callers' handlers live in `_waits`, apart from the session waits in `_outstanding`. A handler
  // receives the response, or null when the request failed.
  return _waits.add(std::move(command), std::move(handler));
}

void VideoPokerProxy::cancelResponse(WaitId id) { _waits.cancel(id); }

// Ends a request that brought no usable response. The failure is recorded before the signal goes
// out, and the session's wait is cancelled so that it cannot fail the same request twice; callers'
// handlers then run with null.
void VideoPokerProxy::fail(const std::string& command, int serverError, bool answerLost) {
  _lastFailure = Failure{command, serverError, answerLost};
  if (auto it = _outstanding.find(command); it != _outstanding.end()) {
    if (_sfox) _sfox->cancelAwait(it->second);
    _outstanding.erase(it);
  }
  auto alive = _alive;
  sigRequestFailed.dispatch(command);
  if (!*alive) return;
  for (auto& handler : _waits.take(command)) {
    if (handler) handler(nullptr);
    if (!*alive) return;
  }
}

// ---- answers -----------------------------------------------------------------------------------

const std::map<std::string, VideoPokerProxy::AnswerHandler, std::less<>>& VideoPokerProxy::answerTable() {
  using P = VideoPokerProxy;
  // Several commands share a handler, which is why handlers receive the command name. A new
  // command needs a row here, since `onResponse` drops answers it cannot find in the table.
  static const std::map<std::string, AnswerHandler, std::less<>> table{
      {JOIN_ROOM, &P::onJoinRoom},          {GET_STAGE_INFO, &P::onStageInfo},
      {GET_TABLA_PREMIOS, &P::onStageInfo}, {GET_FIRST_HAND, &P::onHandAnswer},
      {GET_SECOND_HAND, &P::onHandAnswer},  {SET_MINI_JUEGO_RESULT, &P::onHandAnswer},
      {REPORT_ERROR, &P::onReportError},
  };
  return table;
}

void VideoPokerProxy::onResponse(const Answer& answer) {
  _connected = true;
  const std::string command = answer.command();
  // Tested before the table lookup, so an error answer never reaches its command's own handler,
  // whatever other fields it carries.
  if (answer.has("_err")) return onErrorAnswer(command, answer);
  const auto& table = answerTable();
  if (const auto it = table.find(command); it != table.end()) (this->*(it->second))(command, answer);
}

void VideoPokerProxy::onJoinRoom(const std::string&, const Answer& answer) {
  auto alive = _alive;
  if (_standAlone && answer.has("user")) {
    auto user = ServerJson::parseObject(answer.getText("user"));
    // An id of -1 counts as no user, as in `onLogin`; the stage information is still asked for.
    if (user && ServerJson::intOf(*user, "id") != -1)
      sigJoinedUser.dispatch(std::make_shared<model::entities::UserData>(*user));
    if (!*alive) return;
  }
  stageInfoInJoinedRoom();
  dispatchRanking(answer);
}

void VideoPokerProxy::onReportError(const std::string&, const Answer&) { _connected = false; }

void VideoPokerProxy::onErrorAnswer(const std::string& command, const Answer& answer) {
  log("error answer to " + command + ": " + answer.getText("_err") + " " + answer.getText("_errDescription"));
  const int err = answer.getInt("_err").value_or(0);
  // The waiting machine asks again for a hand the server holds; it reports only if that fails too.
  const bool askedAgain = _outstanding.count(command) && handStands(err);
  if (_standAlone && !askedAgain) {
    const auto error = VideoPokerErrors::describe(answer.getInt("_err").value_or(0), answer.getText("_errDescription"));
    auto alive = _alive;
    sigError.dispatch(Errors::GENERAL_ERROR, error.title, error.text);
    if (!*alive) return;
  }
  // An error answer ends the wait for its request, so the machine never stays busy.
  if (_outstanding.count(command)) fail(command, err);
}

bool VideoPokerProxy::handStands(int serverError) {
  // Compares the error's key, so the numeric codes stay within `VideoPokerErrors`.
  const std::string_view key = VideoPokerErrors::getKey(serverError);
  return key == "FIRST_HAND_NOT_TERMINATED" || key == "DUPLICATED_SECOND_HAND";
}

void VideoPokerProxy::onStageInfo(const std::string&, const Answer& answer) {
  auto alive = _alive;
  // Sent before the table is parsed, so a bad table does not hold the ranking back.
  dispatchRanking(answer);
  if (!*alive) return;
  if (auto parsed = TableData::parse(answer.getText("_resultXML")); !parsed) {
    // The ranking and its refresh go on; the pay table is reported once and asked for again.
    log("the pay table does not parse: " + parsed.error().message);
    // Ranking ticks bring answers back here too, so the timer is started only when stopped and
    // keeps the count that `onRankingTick` relies on.
    if (!_rankingTimer.running()) _rankingTimer.start();
    askAgainForTable();
    // A run of bad tables raises one error: for bad, bad, good, bad, the first and the last are
    // reported.
    if (_tableFailed) return;
    _tableFailed = true;
    ErrorText::raise(sigError, Errors::GENERAL_ERROR);
    return;
  }
  _tableFailed = false;
  sigStageInfo.dispatch();
  if (!*alive) return;
  // `sigCompleted` goes out once, with the first table that parses; later tables send only
  // `sigStageInfo`.
  if (!_completed) {
    _completed = true;
    sigCompleted.dispatch();
    if (!*alive) return;
  }
  if (!_rankingTimer.running()) _rankingTimer.start();
}

void VideoPokerProxy::askAgainForTable() {
  // One retry at most is pending. The callback zeroes the id before it sends, so another bad
  // answer can schedule the next retry.
  if (_tableRetry) return;
  auto alive = _alive;
  _tableRetry = _scheduler.scheduleIn(TABLE_RETRY_MS, [this, alive] {
    if (!*alive) return;
    _tableRetry = 0;
    sendStageInfo();
  });
}

void VideoPokerProxy::dispatchRanking(const Answer& answer) {
  // An answer without a ranking is passed over silently; one that does not parse is logged.
  // Neither reaches the listeners.
  if (!answer.has("_rankingByStage")) return;
  auto ranking = ServerJson::parseField(answer.fields(), "_rankingByStage");
  if (!ranking) {
    log("the stage ranking does not parse: " + ranking.error().message);
    return;
  }
  sigRanking.dispatch(model::entities::RankingUserList(*ranking));
}

void VideoPokerProxy::onHandAnswer(const std::string& command, const Answer& answer) {
  const int id = answer.getInt("_idPartida").value_or(0);
  if (command == GET_FIRST_HAND) {
    // The first hand sets the id that later answers must carry: after 57, a second hand or
    // mini-game answer with 58 is refused. A missing id reads as 0, which a first hand does not
    // accept.
    _gameID = id;
    if (id <= 0) return refuse(command, "ID Partida incorrecto en primera mano");
  } else if (id != _gameID) {
    return refuse(command, command == GET_SECOND_HAND ? "ID Partida incorrecto en segunda mano"
                                                      : "ID Partida incorrecto en resultado de mini juego");
  }
  std::optional<Response> response;
  std::optional<platform::base::Error> error;
  // Generic because the three parsers return different result types: a value lands in `response`,
  // a failure in `error`. `answerTable` routes only these three commands here, so one of the two
  // is set before `response` is dereferenced below.
  auto take = [&](auto result) {
    if (result)
      response.emplace(std::move(*result));
    else
      error = result.error();
  };
  if (command == GET_FIRST_HAND) take(FirstHandResult::fromAnswer(answer.fields()));
  if (command == GET_SECOND_HAND) take(SecondHandResult::fromAnswer(answer.fields()));
  if (command == SET_MINI_JUEGO_RESULT) take(MiniGameResult::fromAnswer(answer.fields()));
  if (error) {
    log(command + ": " + error->message);
    auto alive = _alive;
    ErrorText::raise(sigError, Errors::SPIN_RESULT_FORMAT_ERROR);
    if (*alive) fail(command);
    return;
  }
  // Ended before listeners run, so a listener that sends the same command again gets a fresh entry
  // that is not cancelled here. `_sfox` is set whenever an entry exists, because `unlisten`
  // empties the map before the pointer changes.
  if (auto it = _outstanding.find(command); it != _outstanding.end()) {
    _sfox->cancelAwait(it->second);
    _outstanding.erase(it);
  }
  // Waits armed before this answer take it; one armed by a listener waits for the next.
  const auto matched = _waits.idsFor(command);
  auto alive = _alive;
  sigResponse.dispatch(*response);
  for (WaitId waitId : matched) {
    if (!*alive) return;
    // Taken one at a time by id, because a listener or an earlier handler may have cancelled a
    // wait in the meantime; that one is skipped.
    if (auto handler = _waits.takeById(waitId); handler && *handler) (*handler)(&*response);
  }
}

// Turns away an answer whose hand id does not fit before its body is parsed, so nothing of it
// reaches `sigResponse`.
void VideoPokerProxy::refuse(const std::string& command, const std::string& message) {
  // The line is the message as shown, so the log and the pop-up read alike.
  framework::tools::output(message);
  auto alive = _alive;
  sigError.dispatch(Errors::GENERAL_ERROR, "Error", message);
  // A refused hand id ends the wait as well.
  if (*alive) fail(command);
}

// Asks for the whole stage information, not just the ranking, so each answer that parses also
// replaces the pay table and ends the validity of nodes taken from it.
void VideoPokerProxy::onRankingTick() {
  const bool background = games::videopokercontainer::model::VideoPokerNorvelDataModel::me().appOnBackground();
  // In the background only counts divisible by `BACKGROUND_TICKS` ask: if it were 3, ticks 3, 6
  // and 9 would send and the others would be skipped.
  if (background && _rankingTimer.currentCount() % BACKGROUND_TICKS != 0) return;
  sendStageInfo();
}

// ---- standalone session events -----------------------------------------------------------------

void VideoPokerProxy::onLogin(const Answer& answer) {
  _connected = true;
  auto user = ServerJson::parseObject(answer.getText("user"));
  if (user && ServerJson::intOf(*user, "id") != -1) {
    const auto& state = ServerJson::get(*user, "userStateData");
    // The tutorial runs only while both the server and the stored completion say it is not done.
    ConfigData::me().setValue("tutorial", ServerJson::flagOf(state, "tutorial") &&
                                              !framework::sfs::SmartfoxConnection::machineTutorialDone());
    // Dispatched after the `tutorial` setting is stored, so login listeners already read the new
    // value.
    sigLogin.dispatch(std::make_shared<model::entities::UserData>(*user));
    return;
  }
  // Without a valid user the login counts as refused, and the server's code and description supply
  // the message shown.
  const auto error = VideoPokerErrors::describe(answer.getInt("_err").value_or(0), answer.getText("_errDescription"));
  sigError.dispatch(Errors::GENERAL_ERROR, error.title, error.text);
}

void VideoPokerProxy::onSessionError(const framework::events::QuentaEvent&) {
  // Not final: the next answer to arrive sets the flag again in `onResponse`.
  _connected = false;
  ErrorText::raise(sigError, Errors::GENERAL_ERROR);
}

// Differs from `onSessionError` only in the error raised, which lets listeners tell a lost
// connection from a general failure.
void VideoPokerProxy::onSessionConnectionError(const framework::events::QuentaEvent&) {
  _connected = false;
  ErrorText::raise(sigError, Errors::CONNECTION_LOST);
}

// Server messages travel on the error signal under their own code, so its listeners must tell them
// from failures. They end no wait and leave `_connected` as it is; the same holds for moderator
// messages.
void VideoPokerProxy::onAdminMessage(const framework::events::QuentaEvent& event) {
  sigError.dispatch(Errors::SFS_MESSAGE, "Mensaje del Administrador", eventText(event, "message"));
}

void VideoPokerProxy::onModeratorMessage(const framework::events::QuentaEvent& event) {
  sigError.dispatch(Errors::SFS_MESSAGE, "Mensaje del Moderador", eventText(event, "message"));
}

}  // namespace games::videopoker::serverconn
