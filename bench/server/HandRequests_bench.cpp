// The server's own cost of a hand: the real requests (deal, draw, and standing on an offered
// double-or-nothing game) deciphered and served by the dispatcher and the stage's extension over a
// database file in WAL mode with full syncs. The file lies in /dev/shm, so the figure is CPU, not disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/cipher/Aes128Ecb.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/app/ExtensionDispatcher.hpp"
#include "server/core/Logger.hpp"
#include "server/core/SystemWallClock.hpp"
#include "server/ext/ExtensionRegistry.hpp"
#include "server/game/StageExtensions.hpp"
#include "server/storage/Database.hpp"
#include "server/world/RoomList.hpp"
#include "server/zone/ZoneExtension.hpp"

namespace {

using platform::sfs::protocol::ExtensionRequest;

constexpr const char* kStage = "VIDEO_POKER_1";

std::string textOf(const server::app::Outgoing& out, const char* field) {
  if (out.answers.empty()) return {};
  const auto* value = out.answers.front().find(field);
  if (!value) return {};
  if (const auto* number = std::get_if<std::int64_t>(value)) return std::to_string(*number);
  return std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

void BM_HandRequestsServed(benchmark::State& state) {
  const auto folder = std::filesystem::path("/dev/shm") / ("vp-hand-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    auto database = server::storage::Database::open(folder / "server.sqlite3").value();
    server::core::SystemWallClock clock;
    std::ostringstream logText;
    server::core::Logger log(logText);
    auto cipher = platform::cipher::Aes128Ecb::fromHexKey("00112233445566778899aabbccddeeff").value();
    server::accounts::AccountStore accounts(database, clock);
    server::ext::ExtensionRegistry registry;
    (void)registry.add(std::make_unique<server::zone::ZoneExtension>(cipher));
    server::game::addStageExtensions(registry);
    (void)server::accounts::AccountStore::createSchema(database);
    for (auto* extension : registry.all()) (void)extension->prepareStorage(database);
    server::app::ExtensionDispatcher dispatcher(registry, std::string(server::zone::ZoneExtension::NAME), accounts,
                                                clock, log, cipher);
    server::ext::Session session;
    session.connectionId = 1;
    auto player = accounts.create(server::accounts::AccountKind::Guest, std::nullopt).value();
    player.fichas = server::accounts::Account::MAX_CREDITS / 2;  // enough for every hand the run plays
    (void)accounts.save(player);
    session.accountId = player.id;
    session.roomId = server::world::RoomList::byName(kStage)->id;
    const auto request = [&](const char* command, std::initializer_list<std::string> params) {
      ExtensionRequest wire{kStage, cipher.encryptToHex(command), session.roomId, {}};
      for (const auto& param : params) wire.params.push_back(cipher.encryptToHex(param));
      return dispatcher.dispatch(session, wire).value();
    };

    for (auto _ : state) {
      const auto first = request("getFirstHand", {"0"});
      const std::string id = textOf(first, "_idPartida");
      if (id.empty()) {
        state.SkipWithError(("the first hand was refused: " + textOf(first, "_errDescription")).c_str());
        break;
      }
      const auto second = request("getSecondHand", {id, ""});
      if (textOf(second, "_minijuego").find("miniJuegoData") != std::string::npos) {
        request("setMiniJuegoResult", {id, "0"});
      }
    }
    state.counters["hands_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HandRequestsServed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
