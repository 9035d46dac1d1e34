/*
 * Takes an extension request to the list of things to send for it, without sending anything
 * itself. A request marked as refused while deciphering, or rejected by checkCaller, goes to
 * refuse; the rest go to run, which calls the extension's handler within a database call and gives
 * it a RequestContext. What the handler queues gathers in an Outgoing that is handed back only
 * when the work succeeded. A refusal builds a fresh one with a single error answer.
 */
#include "server/app/ExtensionDispatcher.hpp"

#include "server/ext/ServerErrors.hpp"
#include "server/world/RoomList.hpp"

namespace server::app {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;

namespace {

/** The handler's view of the server; what it queues is kept until its transaction has committed. */
class RequestContext final : public ext::Context {
 public:
  // Every argument is kept by reference, so the context must not outlive the call that made it.
  RequestContext(const ext::Request& request, const ext::Session& session, accounts::AccountStore& accounts,
                 const core::WallClock& clock, core::Logger& log, Outgoing& out,
                 const ExtensionDispatcher::RoomCheck& roomCheck)
      : _request(request),
        _session(session),
        _accounts(accounts),
        _clock(clock),
        _log(log),
        _out(out),
        _roomCheck(roomCheck) {}

  const ext::Request& request() const override { return _request; }
  const ext::Session& session() const override { return _session; }
  accounts::AccountStore& accounts() override { return _accounts; }
  const core::WallClock& clock() const override { return _clock; }
  core::Logger& log() override { return _log; }
  void answer(ext::Answer answer) override { _out.answers.push_back(std::move(answer)); }
  void push(std::int64_t accountId, ext::Answer answer) override {
    _out.pushes.emplace_back(accountId, std::move(answer));
  }
  // The room's address is kept, so the room must outlive the Outgoing. A second call replaces the
  // first.
  void moveTo(const world::Room& room) override { _out.moveTo = &room; }
  bool hasRoomFor(const world::Room& room) const override { return !_roomCheck || _roomCheck(room); }

 private:
  const ext::Request& _request;
  const ext::Session& _session;
  accounts::AccountStore& _accounts;
  const core::WallClock& _clock;
  core::Logger& _log;
  Outgoing& _out;
  const ExtensionDispatcher::RoomCheck& _roomCheck;
};

}  // namespace

// All but the zone name are held by reference and must outlive the dispatcher.
ExtensionDispatcher::ExtensionDispatcher(ext::ExtensionRegistry& extensions, std::string zoneName,
                                         accounts::AccountStore& accounts, const core::WallClock& clock,
                                         core::Logger& log, const platform::cipher::Aes128Ecb& cipher)
    : _extensions(extensions),
      _zoneName(std::move(zoneName)),
      _accounts(accounts),
      _clock(clock),
      _log(log),
      _cipher(cipher) {}

Result<Outgoing> ExtensionDispatcher::dispatch(const ext::Session& session,
                                               const platform::sfs::protocol::ExtensionRequest& wire) {
  auto deciphered = decipher(_cipher, wire);
  // An error leaves here only when deciphering failed outright; a refusal found while deciphering
  // still becomes an error answer in the other overload.
  if (!deciphered) return deciphered.error();
  return dispatch(session, *deciphered);
}

Outgoing ExtensionDispatcher::dispatch(const ext::Session& session, const DecipheredRequest& deciphered) {
  const ext::Request& request = deciphered.request;
  if (deciphered.refusal) {
    return refuse(session, request, *deciphered.refusal);
  }
  // The lookup may give null. checkCaller refuses that, so the dereference below is reached only
  // with an extension that was found.
  const ext::Extension* extension = _extensions.find(request.extension);
  if (auto allowed = checkCaller(session, request, extension); !allowed) {
    return refuse(session, request, allowed.error());
  }
  return run(session, request, *extension);
}

// The order of the checks decides which error the client sees: unknown extension, not signed in,
// wrong room, unknown command. The extension pointer must be tested first, as the later checks
// read through it.
Status ExtensionDispatcher::checkCaller(const ext::Session& session, const ext::Request& request,
                                        const ext::Extension* extension) const {
  if (!extension) {
    return Error{ext::UNKNOWN_SOURCE, "no extension " + request.extension};
  }
  if (!session.signedIn()) {
    return Error{ext::LOGIN_ERROR, "not signed in"};
  }
  // A zone request does not depend on the room it was sent from: one sent just before a room change
  // arrives after the move, and is still the player's. A room's request must come from that room.
  if (extension->name() != _zoneName) {
    // This compares the room the client named with the session's room; the next check compares the
    // extension's own room. A client in room 5 that names room 5 passes here, yet is still refused
    // when it calls the extension of room 7.
    if (request.roomId != session.roomId) {
      return Error{ext::GENERAL_ERROR, "sent from room " + std::to_string(request.roomId) + " while in room " +
                                           std::to_string(session.roomId)};
    }
    const world::Room* room = world::RoomList::byName(extension->name());
    if (!room || room->id != session.roomId) {
      return Error{ext::ROOM_DOESNT_EXIST, "not in the room of " + extension->name()};
    }
  }
  if (!extension->handles(request.command)) {
    return Error{ext::GENERAL_ERROR, "unknown command"};
  }
  return platform::base::okStatus();
}

Outgoing ExtensionDispatcher::run(const ext::Session& session, const ext::Request& request,
                                  const ext::Extension& extension) {
  Outgoing out;
  out.command = request.command;
  // Answers of the zone carry -1 as their room. refuse picks the number by the same rule, so
  // success and failure look alike to the client.
  out.fromRoom = extension.name() == _zoneName ? -1 : session.roomId;
  RequestContext ctx(request, session, _accounts, _clock, _log, out, _roomCheck);
  const auto work = [&] { return extension.handle(ctx); };
  storage::Database& database = _accounts.database();
  // The extension declares for each command how it writes, and that picks the database call. The
  // work holds ctx and out by reference, so it has to run before either call returns.
  const Status status = extension.writesOf(request.command) == ext::Extension::Writes::AfterChecks
                            ? database.attempt(work)
                            : database.transaction(work);
  // The handler may have queued answers, pushes or a move before it failed. They are dropped with
  // out, because refuse starts an Outgoing of its own.
  if (!status) {
    return refuse(session, request, status.error());
  }
  return out;
}

Outgoing ExtensionDispatcher::refuse(const ext::Session& session, const ext::Request& request, const Error& error) {
  const std::string line = "connection " + std::to_string(session.connectionId) + ": " + request.extension + " " +
                           request.command + " refused (" + std::to_string(error.code) + "): " + error.message;
  if (error.code == ext::DATABASE_ERROR) {
    _log.error(line);
  } else {
    _log.warn(line);
  }
  Outgoing out;
  out.command = request.command;
  // Looked up again because a refusal can come before any lookup or because of a failed one. An
  // unknown extension is answered as the zone, with -1.
  const ext::Extension* extension = _extensions.find(request.extension);
  out.fromRoom = (!extension || extension->name() == _zoneName) ? -1 : session.roomId;
  // Storage failures stay in the log; the client learns only that the request failed.
  const std::string description =
      error.code == ext::DATABASE_ERROR ? std::string("the server could not complete the request") : error.message;
  out.answers.push_back(ext::Answer::error(request.command, error.code, description));
  return out;
}

}  // namespace server::app
