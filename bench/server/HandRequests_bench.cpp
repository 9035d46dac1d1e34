// The server's own cost of a hand: the real requests (deal, draw, and standing on an offered
// double-or-nothing game) deciphered and served by the dispatcher and the stage's extension through the
// group commit, as the server serves them under load: 64 players each send their next request as soon
// as the last is answered, so their requests share groups. The database is a file in WAL mode with full
// syncs in /dev/shm, so the figure is CPU (both threads, the loop's and the storage thread's), not disk.
// Not included: the socket, the framing and the answers' text, which the load benchmark counts.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cipher/Aes128Ecb.hpp"
#include "server/accounts/AccountStore.hpp"
#include "server/app/ExtensionDispatcher.hpp"
#include "server/core/Logger.hpp"
#include "server/core/SystemWallClock.hpp"
#include "server/ext/ExtensionRegistry.hpp"
#include "server/game/StageExtensions.hpp"
#include "server/storage/Database.hpp"
#include "server/storage/GroupCommit.hpp"
#include "server/world/RoomList.hpp"
#include "server/zone/ZoneExtension.hpp"

namespace {

using platform::sfs::protocol::ExtensionRequest;

constexpr const char* kStage = "VIDEO_POKER_1";
constexpr int kPlayers = 64;

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string textOf(const server::app::Outgoing& out, const char* field) {
  if (out.answers.empty()) return {};
  const auto* value = out.answers.front().find(field);
  if (!value) return {};
  if (const auto* number = std::get_if<std::int64_t>(value)) return std::to_string(*number);
  return std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

/** One player's round of hands: each answer sends the next request, until the round's hands are played. */
struct Player {
  server::ext::Session session;
  int handsLeft = 0;
  std::string error;
};

class HandServer {
 public:
  explicit HandServer(const std::filesystem::path& file)
      : _database(server::storage::Database::open(file).value()),
        _log(_logText),
        _cipher(platform::cipher::Aes128Ecb::fromHexKey("00112233445566778899aabbccddeeff").value()),
        _accounts(_database, _clock),
        _dispatcher(_registry, std::string(server::zone::ZoneExtension::NAME), _accounts, _clock, _log, _cipher),
        _commits(_io, _database, std::chrono::milliseconds(1000)) {
    (void)_registry.add(std::make_unique<server::zone::ZoneExtension>(_cipher));
    server::game::addStageExtensions(_registry);
    (void)server::accounts::AccountStore::createSchema(_database);
    for (auto* extension : _registry.all()) (void)extension->prepareStorage(_database);
    _players.resize(kPlayers);
    for (std::size_t i = 0; i < _players.size(); ++i) {
      auto account = _accounts.create(server::accounts::AccountKind::Guest, std::nullopt).value();
      account.fichas = server::accounts::Account::MAX_CREDITS / 2;  // enough for every hand the run plays
      (void)_accounts.save(account);
      _players[i].session.connectionId = i + 1;
      _players[i].session.accountId = account.id;
      _players[i].session.roomId = server::world::RoomList::byName(kStage)->id;
    }
  }

  /** Every player plays `hands` hands; gives the first error met, if any. */
  std::string playRound(int hands) {
    for (Player& player : _players) {
      player.handsLeft = hands;
      deal(player);
    }
    // The commits come back from the storage thread, which the loop does not count as its own work.
    const auto guard = asio::make_work_guard(_io);
    _playing = static_cast<int>(_players.size());
    _io.restart();
    while (_playing > 0) _io.run_one();
    for (const Player& player : _players)
      if (!player.error.empty()) return player.error;
    return {};
  }

 private:
  void send(Player& player, const char* command, std::vector<std::string> params,
            std::function<void(Player&, const server::app::Outgoing&)> next) {
    ExtensionRequest wire{kStage, _cipher.encryptToHex(command), player.session.roomId, {}};
    for (const auto& param : params) wire.params.push_back(_cipher.encryptToHex(param));
    auto out = std::make_shared<server::app::Outgoing>();
    _commits.submit(
        [this, &player, wire = std::move(wire), out]() -> platform::base::Status {
          *out = _dispatcher.dispatch(player.session, wire).value();
          return platform::base::okStatus();
        },
        [this, &player, out, next = std::move(next)](const platform::base::Status& stored) {
          if (!stored || !textOf(*out, "_err").empty()) {
            player.error = stored ? textOf(*out, "_errDescription") : stored.error().message;
            --_playing;
            return;
          }
          next(player, *out);
        },
        server::storage::GroupCommit::Undo::ByTheWork);
  }

  void deal(Player& player) {
    if (player.handsLeft-- == 0) {
      --_playing;
      return;
    }
    send(player, "getFirstHand", {"0"}, [this](Player& p, const server::app::Outgoing& first) {
      const std::string id = textOf(first, "_idPartida");
      send(p, "getSecondHand", {id, ""}, [this, id](Player& p, const server::app::Outgoing& second) {
        if (textOf(second, "_minijuego").find("miniJuegoData") == std::string::npos) return deal(p);
        send(p, "setMiniJuegoResult", {id, "0"}, [this](Player& p, const server::app::Outgoing&) { deal(p); });
      });
    });
  }

  asio::io_context _io;
  server::storage::Database _database;
  server::core::SystemWallClock _clock;
  std::ostringstream _logText;
  server::core::Logger _log;
  platform::cipher::Aes128Ecb _cipher;
  server::accounts::AccountStore _accounts;
  server::ext::ExtensionRegistry _registry;
  server::app::ExtensionDispatcher _dispatcher;
  server::storage::GroupCommit _commits;
  std::vector<Player> _players;
  int _playing = 0;
};

void BM_HandRequestsServed(benchmark::State& state) {
  constexpr int kHandsPerRound = 4;
  const auto folder = std::filesystem::path("/dev/shm") / ("vp-hand-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    HandServer server(folder / "server.sqlite3");
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
      if (const std::string error = server.playRound(kHandsPerRound); !error.empty()) {
        state.SkipWithError(("a hand was refused: " + error).c_str());
        break;
      }
    }
    const double cpu = processCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double hands = static_cast<double>(state.iterations()) * kPlayers * kHandsPerRound;
    state.counters["hands_per_second"] = hands / wall;
    state.counters["cpu_us_per_hand"] = cpu * 1e6 / hands;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HandRequestsServed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
