/*
 * Runs the container's connection to the game server and matches answers to the callers waiting
 * for them. `connect` loads the connection file when the settings are not loaded yet, then
 * `launch` copies the settings into the session record, retires the previous session and listens
 * to a new one. Callers arm a wait with `awaitResponse` before they send; its handler receives the
 * answer, or null when the request failed or the connection was lost. Handlers and signal
 * listeners may destroy the proxy, so methods hold a copy of the shared `_alive` flag and test it
 * before touching members again.
 */
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/error/Errors.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxCustomEvent.hpp"
#include "framework/tools/output.hpp"
#include "framework/tools/utils.hpp"
#include "games/videopoker/model/constants/VideoPokerErrors.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

namespace games::videopokercontainer::model::serverconn {

using framework::config::ConfigData;
using framework::error::Errors;
using framework::sfs::SmartfoxCustomEvent;

namespace {

void log(const std::string& text) { framework::tools::output("VideoPokerContainerProxy: " + text); }

std::string text(const char* key) { return framework::language::LangParser::me().getString(key); }

// Gives an empty text when the event carries no custom parameters.
std::string eventText(const framework::events::QuentaEvent& event, const char* key) {
  const auto* params = SmartfoxCustomEvent::paramsOf(event);
  return params ? params->fields.getText(key) : std::string();
}

}  // namespace

VideoPokerContainerProxy::VideoPokerContainerProxy(platform::runtime::Scheduler& scheduler,
                                                   platform::net::Loader& loader)
    : _scheduler(scheduler), _loader(loader) {}

// Clearing the shared flag disarms callbacks still held by the scheduler, the settings or a
// session. The listeners are removed as well, since the session is shared and may outlive the
// proxy.
VideoPokerContainerProxy::~VideoPokerContainerProxy() {
  *_alive = false;
  if (_session) {
    _session->removeAllOf(this);
    _session->sigLogin.removeAllOf(this);
    _session->sigResponse.removeAllOf(this);
  }
}

// A bare "fb_" counts as no social id. Thus "fb_12" is returned as it is, while "fb_" with the
// name "bob" gives "an_bob"; a name that already starts with "an_" is not prefixed twice.
std::string VideoPokerContainerProxy::getValidLogin(const std::string& idFacebook, const std::string& username) {
  if (!idFacebook.empty() && idFacebook != "fb_") return idFacebook;
  return username.rfind("an_", 0) == 0 ? username : "an_" + username;
}

int VideoPokerContainerProxy::clientCodeFor(int serverError) {
  // Server numbers and client codes overlap (the server's 9 is a missing room, the client's 9 opens
  // the shop; the server's 4 is a refused login, the client's 4 a lost connection): only a shortage
  // of credits has a recovery of its own, every other server error is shown as it is.
  using games::videopoker::model::constants::VideoPokerErrors;
  if (VideoPokerErrors::getKey(serverError) == "SALDO_INSUFICIENTE") return Errors::SALDO_INSUFICIENTE;
  return Errors::GENERAL_ERROR;
}

// ---- connection --------------------------------------------------------------------------------

void VideoPokerContainerProxy::connect() {
  auto alive = _alive;
  sigBusy.dispatch();
  if (!*alive) return;
  ConfigData& settings = ConfigData::me();
  if (settings.loaded()) {
    // A re-login reuses the record, which keeps its `configFile`; one is created here only when
    // the settings were loaded without this proxy.
    if (!_record) _record = std::make_shared<framework::sfs::SmartfoxObject>();
    return launch();
  }
  // The load already under way will launch the session, so a second call must not start another.
  if (_loadingConfig) return;
  const std::string file = settings.dev() ? "config_dev.xml" : "config.xml";
  const std::string address = framework::tools::utils::getSWFPath(_swfPath) + "/" + file;
  _record = std::make_shared<framework::sfs::SmartfoxObject>();
  _record->configFile = address;
  _loadingConfig = true;
  // Each listener has to remove the other, but the second id is known only after the first
  // listener is registered; the shared pair lets both read it later.
  auto done = std::make_shared<std::pair<platform::signals::ListenerId, platform::signals::ListenerId>>();
  done->first = settings.sigCompleted.addOnce([this, alive, done] {
    if (!*alive) return;
    ConfigData::me().sigError.remove(done->second);
    _loadingConfig = false;
    launch();
  });
  done->second = settings.sigError.addOnce([this, alive, done](const platform::base::Error& error) {
    if (!*alive) return;
    ConfigData::me().sigCompleted.remove(done->first);
    _loadingConfig = false;
    log("the connection file cannot be used: " + error.message);
    onConfigError();
  });
  // Called last, so that a result reported during the call itself finds both listeners and the
  // loading flag in place.
  settings.loadXML(address, _loader);
}

void VideoPokerContainerProxy::onConfigError() {
  // Without the connection file no session can start: say so instead of waiting for ever.
  auto alive = _alive;
  fail(LOGIN);
  if (*alive) sigError.dispatch(Errors::GENERAL_ERROR, CONFIG_ERROR_TITLE, CONFIG_ERROR_TEXT);
}

// Reads the settings again at every launch, so a re-login uses the values they hold by then.
// `_record` must exist already; `connect` sees to that.
void VideoPokerContainerProxy::launch() {
  const ConfigData& s = ConfigData::me();
  framework::sfs::SmartfoxObject& r = *_record;
  r.zoneExtensionName = s.getValue("zoneExtensionName").text();
  r.defaultZone = s.getValue("defaultZone").text();
  r.session = s.getValue("session").text();
  r.roomToJoin = "lobby";
  r.username = getValidLogin(s.getValue("idFacebook").text(), s.getValue("username").text());
  r.password = s.getValue("password").text();
  // A social login proves itself with the session's access token (enciphered like every login).
  const auto& social = model::VideoPokerNorvelDataModel::me().userFBData();
  // For an "fb_" name the configured password is always replaced, by an empty text when there is
  // no social session.
  if (r.username.rfind("fb_", 0) == 0) r.password = social ? social->accessToken : std::string();
  // A port setting that yields no integer becomes -1.
  r.port = s.getValue("port").toInt().value_or(-1);
  r.ipAddress = s.getValue("ipAddress").text();
  r.lang = s.getValue("lang").text();
  retire();
  _session = std::make_shared<Session>(std::string(), -1, _record);
  listen(*_session);
}

// Registers everything under `this` as owner, which lets `retire`, `closeSession` and the
// destructor remove it in bulk. The two signals are separate from the session's event listeners
// and need their own removal in those places.
void VideoPokerContainerProxy::listen(Session& session) {
  session.addEventListener(SmartfoxCustomEvent::ON_READY, this, &VideoPokerContainerProxy::onReady);
  session.addEventListener(SmartfoxCustomEvent::ON_ERROR, this, &VideoPokerContainerProxy::onSessionError);
  session.addEventListener(SmartfoxCustomEvent::ON_CONNECTION_ERROR, this,
                           &VideoPokerContainerProxy::onConnectionError);
  session.addEventListener(SmartfoxCustomEvent::ON_ADMIN_MESSAGE, this, &VideoPokerContainerProxy::onAdminMessage);
  session.addEventListener(SmartfoxCustomEvent::ON_MODERATOR_MESSAGE, this,
                           &VideoPokerContainerProxy::onModeratorMessage);
  session.sigLogin.add(this, &VideoPokerContainerProxy::onLogin);
  session.sigResponse.add(this, &VideoPokerContainerProxy::onAnswer);
}

void VideoPokerContainerProxy::retire() {
  if (!_session) return;
  // The old session may be the one whose event is being dispatched: stop hearing it now, free it
  // once that dispatch is over.
  _session->removeAllOf(this);
  _session->sigLogin.removeAllOf(this);
  _session->sigResponse.removeAllOf(this);
  _retired.push_back(std::move(_session));
  auto alive = _alive;
  _scheduler.scheduleIn(0, [this, alive] {
    if (*alive) _retired.clear();
  });
}

// While connected this only starts the closing: the loss it causes reaches `onConnectionError`,
// which either logs in again, when `_reconnect` is set, or reports the lost connection. While not
// connected no such loss is awaited, so the flag is cleared, or a later unrelated loss would
// trigger a re-login.
void VideoPokerContainerProxy::disconnect() {
  if (!_connected) {
    if (_reconnect) log("disconnect while not connected: the forced re-login is dropped");
    _reconnect = false;
    return;
  }
  closeSession();
}

void VideoPokerContainerProxy::closeSession() {
  // Cleared before the session disconnects, so that `onConnectionError` does not close the session
  // a second time when the resulting loss arrives.
  _connected = false;
  _session->removeAllOf(this);
  _session->sigLogin.removeAllOf(this);
  _session->sigResponse.removeAllOf(this);
  // The loss that the disconnect causes must still come here.
  _session->addEventListener(SmartfoxCustomEvent::ON_CONNECTION_ERROR, this,
                             &VideoPokerContainerProxy::onConnectionError);
  _session->disconnect();
}

void VideoPokerContainerProxy::onConnectionError(const framework::events::QuentaEvent&) {
  auto alive = _alive;
  if (_connected) closeSession();
  // Nothing sent on the lost session can be answered any more; a login awaited for the forced
  // re-login belongs to the next session.
  failAll(_reconnect);
  if (!*alive) return;
  if (_reconnect) {
    // Cleared before connecting again: a loss during the re-login is then reported to the player
    // instead of starting another attempt.
    _reconnect = false;
    sigReconnect.dispatch(true);
    if (*alive) connect();
    return;
  }
  // No re-login follows on this path, so listeners waiting for one are dropped.
  sigReconnect.removeAll();
  // The error listeners stay: an error that comes before the next login must still be shown.
  sigError.dispatch(Errors::CONNECTION_LOST, text("AVISO"), text("CONNECTION_LOST"));
}

void VideoPokerContainerProxy::onSessionError(const framework::events::QuentaEvent&) {
  // Set before the handlers run, so a request they send is dropped by `sendMessage` instead of
  // going out on the failed session.
  _connected = false;
  auto alive = _alive;
  // A refused login or a failed room join: whoever waits for either hears it.
  fail(LOGIN);
  if (*alive) fail("joinRoom");
  if (*alive) sigError.dispatch(Errors::GENERAL_ERROR, text("AVISO"), text("GENERAL_ERROR"));
}

void VideoPokerContainerProxy::onReady(const framework::events::QuentaEvent&) {
  // Set before the signal, so that its listeners can send requests at once.
  _connected = true;
  sigReady.dispatch();
}

void VideoPokerContainerProxy::onAdminMessage(const framework::events::QuentaEvent& event) {
  sigError.dispatch(Errors::SFS_MESSAGE, "Mensaje del Administrador", eventText(event, "message"));
}

void VideoPokerContainerProxy::onModeratorMessage(const framework::events::QuentaEvent& event) {
  sigError.dispatch(Errors::SFS_MESSAGE, "Mensaje del Moderador", eventText(event, "message"));
}

// ---- requests ----------------------------------------------------------------------------------

void VideoPokerContainerProxy::sendMessage(const std::string& command, Params& params) {
  // A request that cannot go out is not queued for the next session; its waits end with null on a
  // later turn.
  if (!_session || !_connected) {
    log(command + " dropped: not connected");
    return failLater(command);
  }
  auto alive = _alive;
  // The session ends this wait without an answer when the request cannot go out.
  _session->awaitAnswer(command, [this, alive, command](const Answer* answer) {
    // Only a missing answer matters here; real ones arrive through the session's `sigResponse`,
    // which `listen` ties to `onAnswer`.
    if (*alive && !answer) failLater(command);
  });
  // Sent after the session's wait is armed, so a failure during this call is already covered.
  _session->sendMessage("zt", command, params);
}

void VideoPokerContainerProxy::reportError(std::uint32_t code) { sendMessage("reportError", {std::to_string(code)}); }

// ---- waits -------------------------------------------------------------------------------------

VideoPokerContainerProxy::WaitId VideoPokerContainerProxy::awaitResponse(std::string command, ResponseHandler handler,
                                                                         const void* owner) {
  // Without an owner, waits for the same command add up. With one, a new wait replaces that
  // owner's previous wait for the command, so a screen that asks twice has a single handler
  // called.
  if (!owner) return _waits.add(std::move(command), std::move(handler));
  // The key takes its own copy of the command, which is moved away below.
  const auto key = std::make_pair(owner, command);
  if (const auto it = _ownedWaits.find(key); it != _ownedWaits.end()) _waits.cancel(it->second);
  const WaitId id = _waits.add(std::move(command), std::move(handler));
  _ownedWaits[key] = id;
  return id;
}

void VideoPokerContainerProxy::cancelResponse(WaitId id) { _waits.cancel(id); }

// The ids are collected before anything is dispatched, so a wait armed by a listener or handler
// during the delivery is left for a later answer.
void VideoPokerContainerProxy::deliver(const std::string& command, const ZoneResponse& response) {
  deliverTo(_waits.idsFor(command), command, response);
}

void VideoPokerContainerProxy::deliverTo(const std::vector<WaitId>& waits, const std::string& command,
                                         const ZoneResponse& response) {
  auto alive = _alive;
  sigResponse.dispatch(command, response);
  for (WaitId id : waits) {
    if (!*alive) return;
    // Each wait is taken out just before its handler runs; one that an earlier handler cancelled
    // is no longer found and is skipped.
    if (auto handler = _waits.takeById(id); handler && *handler) (*handler)(&response);
  }
}

// Ends the waits with an empty response, not null, so handlers can tell it from the failure
// reported by `fail`. `sigResponse` is not dispatched.
void VideoPokerContainerProxy::answerWaits(const std::string& command) {
  const ZoneResponse nothing;
  auto alive = _alive;
  for (auto& handler : _waits.take(command)) {
    if (handler) handler(&nothing);
    if (!*alive) return;
  }
}

// All waits of the command leave the list before the first handler runs, so a handler may arm the
// same command again without being ended in this pass.
void VideoPokerContainerProxy::fail(const std::string& command) {
  auto alive = _alive;
  for (auto& handler : _waits.take(command)) {
    if (handler) handler(nullptr);
    if (!*alive) return;
  }
}

void VideoPokerContainerProxy::failLater(const std::string& command) {
  // Ended on the next turn, so a caller that arms, sends and then marks itself busy is not ended first.
  const auto waits = _waits.idsFor(command);
  auto alive = _alive;
  // Only the waits noted above are ended. One that was answered or cancelled before this turn is
  // no longer found, and one armed in the meantime stays.
  _scheduler.scheduleIn(0, [this, alive, waits] {
    for (WaitId id : waits) {
      if (!*alive) return;
      if (auto handler = _waits.takeById(id); handler && *handler) (*handler)(nullptr);
    }
  });
}

// With waits for "a", "b" and the login, `keepLogin` true ends "a" and "b" with null and leaves
// the login waiting; false ends all three.
void VideoPokerContainerProxy::failAll(bool keepLogin) {
  auto alive = _alive;
  // Login waits are lifted out first because the next call empties the whole list; they are put
  // back before any handler runs.
  const auto login = keepLogin ? _waits.take(LOGIN) : std::vector<decltype(_waits)::Handler>{};
  auto ended = _waits.take({}, true);
  for (auto handler : login) _waits.add(LOGIN, std::move(handler));
  for (auto& handler : ended) {
    if (handler) handler(nullptr);
    if (!*alive) return;
  }
}

}  // namespace games::videopokercontainer::model::serverconn
