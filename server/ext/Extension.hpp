#pragma once

/*
 * Server extensions: how the zone extension and the room extension of each stage plug into the server.
 *
 * An extension is an object named like the extension a client addresses ("%xt%NAME%cmd%room%..."):
 * the zone extension carries the zone's name, a room extension its room's name (a stage's
 * `extensionName`, see server/world/StageCatalog.hpp). Derive from `Extension`, pass the name to its
 * constructor and list the commands once, in the constructor, as a table of members:
 *
 *     class StageExtension final : public server::ext::Extension {
 *      public:
 *       explicit StageExtension(const server::world::Stage& stage) : Extension(std::string(stage.extensionName)) {
 *         on("getStageInfo", &StageExtension::getStageInfo);
 *         on("getFirstHand", &StageExtension::getFirstHand);
 *       }
 *      private:
 *       platform::base::Status getStageInfo(server::ext::Context& ctx);
 *       ...
 *     };
 *
 * For every request the server deciphers the command and the parameters, checks that the client is
 * signed in and, for a room extension, that it stands in that extension's room and sent that room's id;
 * then it opens one transaction and calls the member with a `Context`. A member
 *   - validates `ctx.request().params` (all texts; `Request::integer` reads a bounded whole number),
 *     trusting nothing the client claims;
 *   - acts: `ctx.account()` reads the caller's row, `ctx.accounts()` saves it and the stage progress,
 *     `ctx.database()` reaches the extension's own tables (created in `prepareStorage`);
 *   - answers with `ctx.answer(Answer("cmd")...)`, pushes to an account with `ctx.push(...)`;
 *   - returns success, or an `Error{code, description}` with a code of `ServerError`.
 * On success the transaction commits and then the queued messages go out. On an error nothing is
 * applied, nothing queued is sent, and the caller gets one error answer with the request's `_cmd`,
 * `_err` = the code and `_errDescription`; a client fault is logged as a warning, a database failure
 * as an error. An unknown command never reaches an extension: the server answers it the same way.
 * Everything runs on the server's one thread, one request at a time.
 *
 * The room extensions of the stages are added in server/game: its library `server_game` provides
 * `void server::game::addStageExtensions(server::ext::ExtensionRegistry&)` (server/game/StageExtensions.hpp),
 * which the program calls at start-up.
 */

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "server/ext/Context.hpp"
#include "server/storage/Database.hpp"

namespace server::ext {

class Extension {
 public:
  using Handler = std::function<platform::base::Status(Context&)>;

  virtual ~Extension() = default;
  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;

  const std::string& name() const { return _name; }

  /** Called once at start-up, before any request: create the extension's tables here. */
  virtual platform::base::Status prepareStorage(storage::Database& database);

  /** Where a command's member may write, which tells how its failure is undone. */
  enum class Writes {
    /** Anywhere: the member runs in a savepoint of its own, rolled back when it fails. */
    Anywhere,
    /**
     * Only after every check that may refuse the request, so that once it has written only a storage
     * failure fails it: it needs no savepoint (see `storage::Database::attempt`). Writes that a later
     * check may undo go in a `Database::transaction` of their own.
     */
    AfterChecks,
  };

  bool handles(std::string_view command) const { return _commands.find(command) != _commands.end(); }
  /** The command's `Writes`; only for a command that `handles`. */
  Writes writesOf(std::string_view command) const;
  /** Runs the command's member; the server calls it only for a command that `handles`. */
  platform::base::Status handle(Context& ctx) const;

 protected:
  explicit Extension(std::string name) : _name(std::move(name)) {}

  /** Adds a command to the table; the member is called on this object. */
  template <typename Derived>
  void on(std::string command, platform::base::Status (Derived::*member)(Context&), Writes writes = Writes::Anywhere) {
    auto* self = static_cast<Derived*>(this);
    _commands.insert_or_assign(std::move(command),
                               Command{[self, member](Context& ctx) { return (self->*member)(ctx); }, writes});
  }

 private:
  struct Command {
    Handler handler;
    Writes writes;
  };
  std::string _name;
  std::map<std::string, Command, std::less<>> _commands;
};

}  // namespace server::ext
