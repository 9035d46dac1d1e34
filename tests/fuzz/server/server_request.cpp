// Fuzz target: what the game server does with one message from a client. The bytes go through the
// message decoder; a zone login goes through the login-name reader and the zone's login; an extension
// request goes to the dispatcher twice, once as it came (garbage that must be refused) and once with
// its command and parameters enciphered under the server's key, so the extensions' own validation runs.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <variant>

#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"
#include "server/app/ExtensionDispatcher.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/ext/ExtensionRegistry.hpp"
#include "server/game/StageExtensions.hpp"
#include "server/storage/Database.hpp"
#include "server/world/RoomList.hpp"
#include "server/zone/ZoneExtension.hpp"

namespace {

struct Harness {
  server::storage::Database db = server::storage::Database::openInMemory().value();
  server::core::FixedWallClock clock{1'700'000'000'000};
  std::ostringstream logText;
  server::core::Logger log{logText};
  platform::cipher::Aes128Ecb cipher =
      platform::cipher::Aes128Ecb::fromHexKey("000102030405060708090a0b0c0d0e0f").value();
  server::accounts::AccountStore accounts{db, clock};
  server::ext::ExtensionRegistry registry;
  server::zone::ZoneExtension* zone = nullptr;
  std::unique_ptr<server::app::ExtensionDispatcher> dispatcher;
  std::int64_t accountId = 0;

  Harness() {
    auto zoneExtension = std::make_unique<server::zone::ZoneExtension>(cipher);
    zone = zoneExtension.get();
    (void)registry.add(std::move(zoneExtension));
    server::game::addStageExtensions(registry);
    (void)server::accounts::AccountStore::createSchema(db);
    for (auto* extension : registry.all()) {
      (void)extension->prepareStorage(db);
    }
    accountId = accounts.create(server::accounts::AccountKind::Guest, std::nullopt).value().id;
    dispatcher = std::make_unique<server::app::ExtensionDispatcher>(
        registry, std::string(server::zone::ZoneExtension::NAME), accounts, clock, log, cipher);
  }

  void request(const platform::sfs::protocol::ExtensionRequest& wire) {
    server::ext::Session session;
    session.connectionId = 1;
    session.accountId = accountId;
    // Stand in the room the request names when there is one, so room extensions are reached too.
    session.roomId = server::world::RoomList::byId(wire.roomId) ? wire.roomId : server::world::RoomList::LOBBY_ID;
    platform::sfs::protocol::ExtensionRequest enciphered = wire;
    enciphered.command = cipher.encryptToHex(wire.command);
    for (auto& param : enciphered.params) {
      param = cipher.encryptToHex(param);
    }
    forgetting([&] {
      (void)dispatcher->dispatch(session, wire);
      (void)dispatcher->dispatch(session, enciphered);
    });
  }

  void login(const platform::sfs::protocol::SystemMessage& message) {
    server::ext::Session session;
    session.connectionId = 2;
    forgetting([&] {
      (void)zone->login(message.zone, message.name, message.password, session, accounts, clock, log);
      (void)zone->login(server::zone::ZoneExtension::NAME, cipher.encryptToHex(message.name),
                        cipher.encryptToHex(message.password), session, accounts, clock, log);
    });
  }

  /** Runs the work inside a transaction that is then rolled back, so every input starts from the same data. */
  template <typename Work>
  void forgetting(Work work) {
    (void)db.transaction([&]() -> platform::base::Status {
      work();
      return platform::base::Error{0, "forget"};
    });
    logText.str({});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  auto decoded = platform::sfs::protocol::MessageDecoder::decodeFromClient(message);
  if (!decoded) {
    return 0;
  }
  if (const auto* request = std::get_if<platform::sfs::protocol::ExtensionRequest>(&*decoded)) {
    harness.request(*request);
  } else if (const auto* system = std::get_if<platform::sfs::protocol::SystemMessage>(&*decoded)) {
    if (system->action == "login") {
      harness.login(*system);
    }
  }
  return 0;
}
