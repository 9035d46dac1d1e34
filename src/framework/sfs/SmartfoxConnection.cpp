/*
 * Runs a game server session from connecting to standing in the wanted room. A successful
 * connection leads to the login, the login answer to the room list, and the list to an automatic
 * join; if that lands in another room, the wanted one is requested, and ON_READY is raised on
 * arrival. Commands go out enciphered, and their answers reach both a general signal and the waits
 * registered for them. The record supplies address, credentials, zone and room. Callbacks may
 * destroy the session, so code that goes on after one first checks a copy of the shared _alive
 * flag.
 */
#include "framework/sfs/SmartfoxConnection.hpp"

#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "framework/tools/output.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/LocalStore.hpp"

namespace framework::sfs {

using crypto::QuentaCrypt;
using platform::sfs::Room;

namespace {

constexpr const char* kName = "SmartfoxConnection";

void log(const std::string& text) { tools::output(kName + text); }

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A parameter as the text that is enciphered: numbers in decimal, lists joined by ",".
std::string parameterText(const SmartfoxConnection::Answer::Value& v) {
  // Nested lists are flattened and a null leaves an empty place: [1,[2,3],null] becomes "1,2,3,".
  if (v.is_array()) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + parameterText(v[i]);
    return out;
  }
  if (v.is_null()) return {};
  return SmartfoxConnection::Answer::textOf(v);
}

std::string roomNotListed(const std::string& name) {
  return "Error de conexión: the room '" + name + "' is not in the room list";
}

}  // namespace

// True only when the locally stored step reads as the integer 1. joinRoom uses it to decide on an
// additional parameter.
bool SmartfoxConnection::machineTutorialDone() {
  const auto v = platform::store::LocalStore::getLocal("vpStandalone").get("IDS_TUTORIAL_STEP_");
  return Answer::integerOf(v) == 1;
}

// Address and port are ignored; connect2SFS takes both from the record. A null record leaves the
// session idle, and reconnect then does nothing either.
SmartfoxConnection::SmartfoxConnection(std::string /*address*/, int /*port*/, std::shared_ptr<SmartfoxObject> record)
    : _record(std::move(record)) {
  if (!_record) return;
  connect2SFS();
}

SmartfoxConnection::~SmartfoxConnection() {
  *_alive = false;
  // The scheduler is reached through the factory, so the pending wait is cancelled only while a
  // client exists.
  if (SmartfoxFactory::existing()) stopLoginWait();
  detachListeners();
}

platform::sfs::SmartFoxClient& SmartfoxConnection::sfs() const { return SmartfoxFactory::sfs(); }

void SmartfoxConnection::attachListeners() {
  // Keeps a second connection attempt from adding the handlers twice, which would run each of them
  // twice per signal.
  if (_listenersAttached) return;
  auto& c = sfs();
  c.sigConnection.add(this, &SmartfoxConnection::onConnection);
  c.sigConnectionLost.add(this, &SmartfoxConnection::onConnectionLost);
  c.sigLogin.add(this, &SmartfoxConnection::onLogin);
  c.sigLogout.add(this, &SmartfoxConnection::onLogout);
  c.sigRoomListUpdate.add(this, &SmartfoxConnection::onRoomListUpdate);
  c.sigJoinRoom.add(this, &SmartfoxConnection::onJoinRoom);
  c.sigJoinRoomError.add(this, &SmartfoxConnection::onJoinRoomError);
  c.sigExtensionResponse.add(this, &SmartfoxConnection::onExtensionResponse);
  c.sigAdminMessage.add(this, &SmartfoxConnection::onAdminMessage);
  c.sigModeratorMessage.add(this, &SmartfoxConnection::onModeratorMessage);
  _listenersAttached = true;
}

// Removes only this session's handlers, so other listeners on the shared client stay. The flag is
// cleared even when the client is gone, so a later connect attaches again.
void SmartfoxConnection::detachListeners() {
  _listenersAttached = false;
  auto* c = SmartfoxFactory::existing();
  if (!c) return;
  c->sigConnection.removeAllOf(this);
  c->sigConnectionLost.removeAllOf(this);
  c->sigLogin.removeAllOf(this);
  c->sigLogout.removeAllOf(this);
  c->sigRoomListUpdate.removeAllOf(this);
  c->sigJoinRoom.removeAllOf(this);
  c->sigJoinRoomError.removeAllOf(this);
  c->sigExtensionResponse.removeAllOf(this);
  c->sigAdminMessage.removeAllOf(this);
  c->sigModeratorMessage.removeAllOf(this);
}

void SmartfoxConnection::connect2SFS() {
  auto& c = sfs();
  if (c.isConnected()) {
    log(": connect2SFS: sfs already connected");
    return;
  }
  // Handlers and timer are in place before connect is called: onConnection ends the retries by
  // dropping the timer, so it must exist before an answer can arrive.
  attachListeners();
  _retryTimer = std::make_unique<platform::runtime::Timer>(SmartfoxFactory::scheduler(), CONST_TIMEOUT_SFS);
  _retryTimer->sigTimer.add(this, &SmartfoxConnection::onRetryTick);
  _retryTimer->start();
  platform::runtime::Trace::write("connect to >> " + _record->ipAddress + ":" + std::to_string(_record->port));
  _connecting = true;
  c.connect(_record->ipAddress, _record->port);
}

// Each tick tries the connection again until onConnection drops the timer. Once the count passes
// MAX_LOGIN_ATTEMPS, the timer stops and the time-out is reported.
void SmartfoxConnection::onRetryTick() {
  platform::runtime::Timer* timer = _retryTimer.get();
  if (timer->currentCount() > MAX_LOGIN_ATTEMPS) {
    timer->stop();
    // The flag is copied because the event may destroy the session and its members with it. It is
    // tested first below; only then may _retryTimer be compared with the earlier pointer.
    auto alive = _alive;
    raiseMessage(SmartfoxCustomEvent::ON_CONNECTION_ERROR, "msg", "Connection to SFS timed out");
    // A listener may have dropped this session or started a new attempt; this tick is then done.
    if (!*alive || _retryTimer.get() != timer) return;
  }
  _connecting = true;
  sfs().connect(_record->ipAddress, _record->port);
}

// Resumes at the step that is missing. Without a connection it connects from the start; when
// connected and signed in it ends in connect2SFS, which only logs. The short cut to the login
// needs the handlers attached, since the login answer arrives through them.
void SmartfoxConnection::reconnect() {
  log(": reconnect");
  if (!_record) return;
  // Connected but signed out (the login was refused): the login goes again, so a reconnect that
  // fails again is reported again rather than doing nothing.
  if (sfs().isConnected() && !_signedIn && _listenersAttached) {
    log(": reconnect: connected without a login; logging in again");
    return loginUser();
  }
  connect2SFS();
}

void SmartfoxConnection::disconnect() {
  stopLoginWait();
  _signedIn = false;
  _connecting = _joining = false;
  detachListeners();
  // The other handlers are gone, but a loss that the client signals must still end the open waits
  // and reach the session's listeners.
  sfs().sigConnectionLost.add(this, &SmartfoxConnection::onConnectionLost);
  // A disconnected session must not go on connecting in the background.
  _retryTimer.reset();
  sfs().disconnect();
}

// Picks the credentials in order of precedence. A page session wins and is sent as plain text with
// a prefix: "abc" becomes "zv_abc". Names starting with "tp" or "an" go enciphered without a
// password, other names with one. With neither session nor name, both fields stay empty.
void SmartfoxConnection::loginUser() {
  const SmartfoxObject& r = *_record;
  std::string name;
  std::string password;
  // Both the page's session and an enciphered name sign in again as they stand: the log masks them.
  std::string shownName;
  if (!r.session.empty()) {
    name = "zv_" + r.session;
    shownName = "zv_***";
  } else if (startsWith(r.username, "tp") || startsWith(r.username, "an")) {
    name = QuentaCrypt::encode(r.username);
    shownName = "***";
  } else if (!r.username.empty()) {
    name = QuentaCrypt::encode(r.username);
    password = QuentaCrypt::encode(r.password);
    shownName = "***";
  }
  sfs().login(r.defaultZone, name, password);
  log(": loginUser: login to '" + r.defaultZone + "' with '" + shownName + "'");
  awaitLogin();
}

// A server that takes the connection and never answers the login must not leave the player waiting.
void SmartfoxConnection::awaitLogin() {
  // At most one login wait runs at a time; a repeated login starts the time afresh.
  stopLoginWait();
  auto alive = _alive;
  _loginWait = SmartfoxFactory::scheduler().scheduleIn(CONST_TIMEOUT_SFS, [this, alive] {
    // The task holds its own share of the flag, so it can tell that the session is gone before it
    // touches a member.
    if (!*alive) return;
    // This task has already fired, so its id is forgotten and stopLoginWait will not try to cancel
    // it.
    _loginWait = 0;
    onLoginTimeout();
  });
}

void SmartfoxConnection::stopLoginWait() {
  if (_loginWait) SmartfoxFactory::scheduler().cancel(_loginWait);
  _loginWait = 0;
}

void SmartfoxConnection::onLoginTimeout() {
  log(": loginUser: no login answer in time");
  // The connection goes quietly; the one report is the time-out, and a reconnect starts afresh.
  auto& c = sfs();
  // With the handler in place, the disconnect below could raise a second error event for the same
  // failure. It is put back afterwards for later losses.
  c.sigConnectionLost.removeAllOf(this);
  _joining = false;
  endWaits({}, true, nullptr);
  c.disconnect();
  c.sigConnectionLost.add(this, &SmartfoxConnection::onConnectionLost);
  raiseMessage(SmartfoxCustomEvent::ON_CONNECTION_ERROR, "msg", "Login to SFS timed out");
}

// Enciphers the command and each parameter, then sends them to an extension chosen by kind: "xt"
// addresses the one named after the room to join, "zt" the zone's. Other kinds send nothing. The
// parameters are overwritten with their enciphered text, so a caller must build a new list for
// each message.
void SmartfoxConnection::sendMessage(const std::string& kind, const std::string& command, Params& params,
                                     const std::string& format) {
  std::vector<std::string> enciphered;
  enciphered.reserve(params.size());
  for (auto& p : params) {
    p = QuentaCrypt::encode(parameterText(p));
    enciphered.push_back(p.get<std::string>());
  }
  std::string extension;
  if (kind == "xt") {
    extension = _record->roomToJoin;
  } else if (kind == "zt") {
    extension = _record->zoneExtensionName;
  } else {
    return;
  }
  auto sent = sfs().sendXtMessage(extension, QuentaCrypt::encode(command), enciphered, format.empty() ? "str" : format);
  if (!sent) {
    log(": sendMessage: " + command + " not sent: " + sent.error().message);
    // No answer can follow a message that was not sent, so those waiting for this command are told
    // now, with a null answer.
    endWaits(command, false, nullptr);
  }
}

void SmartfoxConnection::joinRoom(const std::string& name) {
  // Stored before the lookup, because onJoinRoom compares each arrival with it and "xt" messages
  // use it as their extension.
  _record->roomToJoin = name;
  const Room* room = sfs().getRoomByName(name);
  if (!room) {
    log(": joinRoom: " + name + " is not in the room list");
    _joining = false;
    endWaits("joinRoom", false, nullptr);
    raiseMessage(SmartfoxCustomEvent::ON_ERROR, "msg", roomNotListed(name));
    return;
  }
  // The server is given the room's id, not its name: for id 7 the list is "7" and the language,
  // followed by "0" when the machine's tutorial is done.
  Params params{std::to_string(room->id), language::LangParser::me().currentLanguage()};
  if (machineTutorialDone()) params.emplace_back("0");
  _joining = true;
  sendMessage("zt", "joinRoom", params);
}

// With `join` false only the target changes: the player stays where they are, but "xt" messages
// already go to the new name.
void SmartfoxConnection::changeRoom(const std::string& name, bool join) {
  _record->roomToJoin = name;
  if (join) joinRoom(name);
}

// Has no effect on the current login; loginUser reads the zone the next time it runs.
void SmartfoxConnection::changeZone(const std::string& name) { _record->defaultZone = name; }

// The handler gets the matching answer, or null when the wait ends without one, so it must accept
// both. The returned id is what cancelAwait takes.
SmartfoxConnection::WaitId SmartfoxConnection::awaitAnswer(std::string command, AnswerHandler handler) {
  return _waits.add(std::move(command), std::move(handler));
}

void SmartfoxConnection::cancelAwait(WaitId id) { _waits.cancel(id); }

void SmartfoxConnection::endWaits(const std::string& command, bool all, const Answer* answer) {
  // The waits are taken out before any handler runs, so a handler can register a new wait without
  // disturbing this loop.
  auto due = _waits.take(command, all);
  auto alive = _alive;
  for (auto& handler : due) {
    if (handler) handler(answer);
    // A handler may have destroyed the session; the remaining handlers are then dropped.
    if (!*alive) return;
  }
}

void SmartfoxConnection::raise(const char* type, SmartfoxCustomEvent::Params params) {
  dispatchEvent(SmartfoxCustomEvent(type, std::move(params)));
}

void SmartfoxConnection::raiseMessage(const char* type, const std::string& key, const std::string& text) {
  SmartfoxCustomEvent::Params params;
  params.fields.set(key, text);
  raise(type, std::move(params));
}

// A failed attempt leaves the retry timer running, so the next tick tries again. Success drops the
// timer and goes straight on to the login.
void SmartfoxConnection::onConnection(bool success, const std::string& /*error*/) {
  _connecting = false;
  if (!success) {
    log(": onConnection: connection error");
    return;
  }
  _retryTimer.reset();
  log(": onConnection: Connection successfull! (" + sfs().serverAddress() + ").");
  loginUser();
}

void SmartfoxConnection::onConnectionLost(const std::string& message) {
  _signedIn = false;
  _connecting = _joining = false;
  stopLoginWait();
  auto alive = _alive;
  // No answer can come any more for what is awaited.
  endWaits({}, true, nullptr);
  // Both the wait handlers above and the event below can destroy the session, hence a check after
  // each.
  if (!*alive) return;
  raiseMessage(SmartfoxCustomEvent::ON_CONNECTION_ERROR, "msg", "Conexión perdida: " + message);
  if (*alive) log(": onConnectionLost");
}

// Only logs. The answer that decides the login comes as an extension response and is handled in
// onLoginFromExtension.
void SmartfoxConnection::onLogin(bool /*success*/, const std::string& /*text*/) { tools::output("login"); }

void SmartfoxConnection::onLogout() { log(": onLogout"); }

void SmartfoxConnection::onRoomListUpdate() {
  log(": onRoomListUpdate");
  auto& c = sfs();
  // An id of -1 means that the client is in no room yet. The automatic join is then requested, and
  // onJoinRoom carries on from there; otherwise the active room is reported as ready.
  if (c.activeRoomId() == -1) {
    log(": onRoomListUpdate: autoJoin");
    c.autoJoin();
    return;
  }
  log(": onRoomListUpdate: sfs.activeRoomId!=-1 (" + std::to_string(c.activeRoomId()) + ")");
  SmartfoxCustomEvent::Params params;
  if (const Room* room = c.getActiveRoom()) params.room = *room;
  _joining = false;
  raise(SmartfoxCustomEvent::ON_READY, std::move(params));
}

// Arrival in a room other than the wanted one is an intermediate step. If the automatic join lands
// in "A" while "B" is wanted, the join of "B" is requested by its id, and the next arrival matches
// and raises ON_READY.
void SmartfoxConnection::onJoinRoom(const Room& room) {
  const std::string& wanted = _record->roomToJoin;
  const std::string where = " (current room=" + room.name + ", room to join=" + wanted + ")";
  log(": onJoinRoom: " + room.name + where);
  if (room.name == wanted) {
    log(": onJoinRoom OK: " + room.name + " (dispatch SmartfoxCustomEvent.ON_READY)");
    SmartfoxCustomEvent::Params params;
    params.room = room;
    _joining = false;
    raise(SmartfoxCustomEvent::ON_READY, std::move(params));
    return;
  }
  const Room* target = sfs().getRoomByName(wanted);
  log(": onJoinRoom (2): " + (target ? target->name : std::string()) + where);
  if (!target) {
    // The wanted room's id comes from the room list; without it there is nothing to ask for.
    _joining = false;
    raiseMessage(SmartfoxCustomEvent::ON_ERROR, "msg", roomNotListed(wanted));
    return;
  }
  // With the language, as every join: a machine on its own tells the server no other way before its
  // player is shown, and a new player's name is given in it.
  Params params{std::to_string(target->id), language::LangParser::me().currentLanguage()};
  sendMessage("zt", "joinRoom", params);
}

void SmartfoxConnection::onJoinRoomError(const std::string& error) {
  log(": onJoinRoomError");
  _joining = false;
  raiseMessage(SmartfoxCustomEvent::ON_ERROR, "msg", "Error de conexión: " + error);
}

void SmartfoxConnection::onExtensionResponse(const Answer& answer, const std::string& /*type*/) {
  const std::string command = answer.command();
  log(": onExtensionResponse: " + command);
  // Login answers stop here: they reach neither sigResponse nor the waits, and a successful one
  // goes out on sigLogin instead.
  if (command == "loginReturn" || command == "loginRequest") return onLoginFromExtension(answer);
  if (command == "joinRoom" && answer.has("_err")) _joining = false;  // refused: no room comes
  // Waits are matched before the answer goes out, so a wait armed by a listener takes the next one.
  const bool unmatchedError = command.empty() && answer.has("_err");
  const auto matched = _waits.idsFor(command, unmatchedError);
  auto alive = _alive;
  sigResponse.dispatch(answer);
  for (WaitId id : matched) {
    if (!*alive) return;
    // Each wait is looked up again by id, since a listener or an earlier handler may have
    // cancelled it meanwhile. The first test covers a wait that is gone, the second one registered
    // with an empty handler.
    if (auto handler = _waits.takeById(id); handler && *handler) (*handler)(&answer);
  }
}

void SmartfoxConnection::onLoginFromExtension(const Answer& answer) {
  // Any answer, even a refusal, ends the login wait; otherwise the time-out would close a
  // connection that had answered.
  stopLoginWait();
  // A refusal leaves the connection open but signed out, the state in which reconnect sends the
  // login again.
  _signedIn = !answer.isSet("err");
  if (answer.isSet("err")) {
    log(": onLoginFromExtension: login error: " + answer.getText("err"));
    SmartfoxCustomEvent::Params params;
    params.fields.set("err", *answer.find("err"));
    raise(SmartfoxCustomEvent::ON_ERROR, std::move(params));
    return;
  }
  _joining = true;
  // Requesting the list moves the session on: its arrival runs onRoomListUpdate, which starts the
  // join.
  sfs().getRoomList();
  sigLogin.dispatch(answer);
}

void SmartfoxConnection::onAdminMessage(const std::string& message) {
  raiseMessage(SmartfoxCustomEvent::ON_ADMIN_MESSAGE, "message", message);
}

void SmartfoxConnection::onModeratorMessage(const std::string& message, int sender) {
  SmartfoxCustomEvent::Params params;
  params.fields.set("message", message).set("sender", sender);
  raise(SmartfoxCustomEvent::ON_MODERATOR_MESSAGE, std::move(params));
}

}  // namespace framework::sfs
