// videopoker-server under load: N players (1, 8, 64, 256), each on its own connection and thread,
// play complete hands (deal, draw, and standing on an offered double-or-nothing game) against the real
// server over loopback, its data folder on the disk the temporary folder lies on, every hand durable.
// Reported: hands per second, the server's CPU per hand (from /proc), this program's own CPU per hand
// (so it is seen not to be the bottleneck), the hands' latency percentiles, and how long a new player
// takes to sign in and play one hand while the others play; and the shares of the window in which the
// server's loop thread ran and in which it waited for a core. The server's CPU per hand is also split:
// its loop thread's, and its I/O threads' (the sockets' reads and writes, the requests' decoding and the
// answers' text); the rest is the storage's syncs.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/sfs/protocol/SystemMessage.hpp"
#include "support/RawClient.hpp"
#include "support/ServerProcess.hpp"

namespace {

using platform::sfs::protocol::ExtensionAnswer;
using testsupport::RawClient;
using Clock = std::chrono::steady_clock;

constexpr int kStageRoom = 2;
constexpr const char* kStage = "VIDEO_POKER_1";
constexpr auto kWindow = std::chrono::seconds(3);

std::optional<ExtensionAnswer> nextAnswer(RawClient& client) {
  for (int i = 0; i < 4; ++i) {
    auto message = client.receive();
    if (!message) return std::nullopt;
    if (const auto* answer = std::get_if<ExtensionAnswer>(&*message)) return *answer;
  }
  return std::nullopt;
}

bool signIn(RawClient& client) {
  client.versionCheck();
  if (!client.login("an_")) return false;  // a new guest
  client.send(platform::sfs::protocol::SystemMessage::autoJoin(-1));
  client.receive();
  client.request("videoPokerNorvelLobby", "joinRoom", {std::to_string(kStageRoom), "es"}, 1);
  auto joined = nextAnswer(client);
  client.receive();  // joinOK
  return joined && !joined->data.has("_err");
}

bool playHand(RawClient& client) {
  client.request(kStage, "getFirstHand", {"0"}, kStageRoom);
  auto first = nextAnswer(client);
  if (!first || first->data.has("_err")) return false;
  const std::string id = first->data.getText("_idPartida");
  client.request(kStage, "getSecondHand", {id, ""}, kStageRoom);
  auto second = nextAnswer(client);
  if (!second || second->data.has("_err")) return false;
  if (second->data.getText("_minijuego").find("miniJuegoData") != std::string::npos) {
    client.request(kStage, "setMiniJuegoResult", {id, "0"}, kStageRoom);
    auto settled = nextAnswer(client);
    if (!settled || settled->data.has("_err")) return false;
  }
  return true;
}

/** CPU seconds the process has used (user and system), from /proc. */
double cpuSecondsOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/**
 * Of the server's loop thread (the one whose id is the process's): seconds it ran, and seconds it was
 * ready to run but waited for a core (the scheduler's run-queue delay, from /proc). Their sum near the
 * window's length says the loop is what bounds the hands; the waiting share, how much the machine's
 * other load takes of it.
 */
std::pair<double, double> loopRunAndWait(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
  double ranNs = 0;
  double waitedNs = 0;
  stat >> ranNs >> waitedNs;
  return {ranNs / 1e9, waitedNs / 1e9};
}

/** Seconds the server's I/O threads (named "vp-io") ran: the sockets' share, apart from the loop's and the storage's. */
double ioThreadsRunSeconds(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double ranNs = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name != "vp-io") continue;
    std::ifstream stat(task.path() / "schedstat");
    double ns = 0;
    stat >> ns;
    ranNs += ns;
  }
  return ranNs / 1e9;
}

double ownCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void BM_ServerUnderLoad(benchmark::State& state) {
  const auto players = static_cast<int>(state.range(0));
  testsupport::ServerProcess server("xml", {"--guests-per-minute", "1000000", "--max-connections", "4000"});
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::latch ready(players + 1);
  std::mutex merge;
  std::vector<std::pair<Clock::time_point, double>> hands;  // when each hand ended, and its milliseconds

  std::vector<std::thread> threads;
  for (int p = 0; p < players; ++p) {
    threads.emplace_back([&] {
      RawClient client(server.port(), server.cipherKey());
      const bool in = signIn(client);
      if (!in) ++failures;
      ready.count_down();
      ready.wait();
      std::vector<std::pair<Clock::time_point, double>> mine;
      while (in && !stop) {
        const auto start = Clock::now();
        if (!playHand(client)) {
          ++failures;
          break;
        }
        const auto end = Clock::now();
        mine.emplace_back(end, std::chrono::duration<double, std::milli>(end - start).count());
      }
      const std::lock_guard lock(merge);
      hands.insert(hands.end(), mine.begin(), mine.end());
    });
  }
  ready.count_down();
  ready.wait();

  for (auto _ : state) {
    const auto start = Clock::now();
    const double serverCpu = cpuSecondsOf(server.pid());
    const double ownCpu = ownCpuSeconds();
    const auto loopBefore = loopRunAndWait(server.pid());
    const double ioBefore = ioThreadsRunSeconds(server.pid());
    // Halfway through, a new player signs in and plays one hand.
    std::this_thread::sleep_for(kWindow / 2);
    const auto newcomerStart = Clock::now();
    {
      RawClient newcomer(server.port(), server.cipherKey());
      if (!signIn(newcomer) || !playHand(newcomer)) ++failures;
    }
    const double newcomerMs = std::chrono::duration<double, std::milli>(Clock::now() - newcomerStart).count();
    std::this_thread::sleep_until(start + kWindow);
    const auto end = Clock::now();
    const double serverCpuUsed = cpuSecondsOf(server.pid()) - serverCpu;
    const auto loopAfter = loopRunAndWait(server.pid());
    const double ioUsed = ioThreadsRunSeconds(server.pid()) - ioBefore;
    const double ownCpuUsed = ownCpuSeconds() - ownCpu;
    stop = true;
    for (auto& thread : threads) thread.join();

    std::vector<double> latencies;
    for (const auto& [when, ms] : hands)
      if (when >= start && when <= end) latencies.push_back(ms);
    const double seconds = std::chrono::duration<double>(end - start).count();
    const double count = static_cast<double>(std::max<std::size_t>(latencies.size(), 1));
    state.SetIterationTime(seconds);
    state.counters["hands_per_second"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["server_cpu_us_per_hand"] = serverCpuUsed * 1e6 / count;
    state.counters["bench_cpu_us_per_hand"] = ownCpuUsed * 1e6 / count;
    state.counters["server_loop_us_per_hand"] = (loopAfter.first - loopBefore.first) * 1e6 / count;
    state.counters["server_io_threads_us_per_hand"] = ioUsed * 1e6 / count;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    state.counters["new_player_ms"] = newcomerMs;
    state.counters["loop_busy"] = (loopAfter.first - loopBefore.first) / seconds;
    state.counters["loop_waiting_for_cpu"] = (loopAfter.second - loopBefore.second) / seconds;
  }
  if (failures > 0) state.SkipWithError((std::to_string(failures.load()) + " player(s) failed").c_str());
}
BENCHMARK(BM_ServerUnderLoad)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Arg(256)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
