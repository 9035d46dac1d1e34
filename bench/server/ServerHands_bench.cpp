// Hands per second of videopoker-server over loopback, its storage durable (every hand committed with
// full syncs), played by one bare protocol client: deal, draw, and settle the double-or-nothing games
// it offers by standing at once.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "platform/sfs/protocol/SystemMessage.hpp"
#include "support/RawClient.hpp"
#include "support/ServerProcess.hpp"

namespace {

using platform::sfs::protocol::ExtensionAnswer;
using testsupport::RawClient;

constexpr int kStageRoom = 2;
constexpr const char* kStage = "VIDEO_POKER_1";

const ExtensionAnswer* answerOf(const std::optional<RawClient::Message>& message) {
  return message ? std::get_if<ExtensionAnswer>(&*message) : nullptr;
}

/** The next extension answer, past system messages; none when the server fails to answer. */
std::optional<ExtensionAnswer> nextAnswer(RawClient& client) {
  for (int i = 0; i < 4; ++i) {
    auto message = client.receive();
    if (!message) return std::nullopt;
    if (const auto* a = answerOf(message)) return *a;
  }
  return std::nullopt;
}

void BM_ServerHandsOverLoopback(benchmark::State& state) {
  testsupport::ServerProcess server("xml");
  RawClient client(server.port(), server.cipherKey());
  client.versionCheck();
  client.login("an_");  // a new guest
  client.send(platform::sfs::protocol::SystemMessage::autoJoin(-1));
  client.receive();
  client.request("videoPokerNorvelLobby", "joinRoom", {std::to_string(kStageRoom), "es"}, 1);
  nextAnswer(client);
  client.receive();  // joinOK

  for (auto _ : state) {
    client.request(kStage, "getFirstHand", {"0"}, kStageRoom);
    auto first = nextAnswer(client);
    if (!first || first->data.has("_err")) {
      state.SkipWithError("the first hand was refused");
      break;
    }
    const std::string id = first->data.getText("_idPartida");
    client.request(kStage, "getSecondHand", {id, ""}, kStageRoom);
    auto second = nextAnswer(client);
    if (!second || second->data.has("_err")) {
      state.SkipWithError("the second hand was refused");
      break;
    }
    if (second->data.getText("_minijuego").find("miniJuegoData") != std::string::npos) {
      client.request(kStage, "setMiniJuegoResult", {id, "0"}, kStageRoom);
      nextAnswer(client);
    }
  }
  state.counters["hands_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerHandsOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
