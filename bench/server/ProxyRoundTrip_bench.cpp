// A hand's round trip from the machine's proxy: deal and draw through `VideoPokerProxy` and the game
// session, against videopoker-server on loopback, on the application's own event loop.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxConnection.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ServerProcess.hpp"

namespace {

using games::videopoker::serverconn::VideoPokerProxy;

// Sign-in and stage loading happen once before the timed loop, so an iteration costs a deal, a
// draw and, when one is offered, a settlement. The key, trace sink, data folder and connection
// factory are static state shared with whatever else runs in this process, which is why they are
// set here and put back at the end.
void BM_HandRoundTripThroughProxy(benchmark::State& state) {
  testsupport::ServerProcess server("xml");
  // Drops a key left by an earlier benchmark, since the requests must be enciphered with the one
  // this server process was started with.
  framework::crypto::QuentaCrypt::clearKey();
  (void)framework::crypto::QuentaCrypt::setKey(server.cipherKey());
  // The process id keeps two runs on one machine from sharing, and at the end deleting, the same
  // folder.
  const auto dataDir = std::filesystem::temp_directory_path() / ("vp-proxy-bench-" + std::to_string(::getpid()));
  platform::store::DataFolder::setPath(dataDir);
  platform::runtime::Trace::setSink([](std::string_view) {});
  framework::language::LangParser::me().setCurrentLanguage("es");
  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  framework::sfs::SmartfoxFactory::init(loop);
  {
    auto record = std::make_shared<framework::sfs::SmartfoxObject>();
    record->ipAddress = "127.0.0.1";
    record->port = server.port();
    record->defaultZone = record->zoneExtensionName = "videoPokerNorvelLobby";
    record->roomToJoin = "VIDEO_POKER_1";
    record->username = "an_";
    auto session = std::make_shared<framework::sfs::SmartfoxConnection>("", -1, record);
    VideoPokerProxy proxy(false, loop.scheduler());
    bool ready = false;
    proxy.sigCompleted.add([&] { ready = true; });
    proxy.setExternalSfox(session);
    // The active room is null until a join completes, so it is tested before its name is read.
    loop.runUntil(
        [&] { return session->sfs().getActiveRoom() && session->sfs().getActiveRoom()->name == "VIDEO_POKER_1"; });
    proxy.getTablaPremios();
    // Skipping does not return: the timed loop below then runs no iteration and control still
    // reaches the cleanup.
    if (!loop.runUntil([&] { return ready; })) state.SkipWithError("no stage information");

    bool offered = false;
    // Registers the callback before sending, then turns the event loop until it fires. A null
    // response or a wait that ends without an answer gives false.
    const auto ask = [&](const char* command, auto send) {
      bool done = false, ok = false;
      proxy.awaitResponse(command, [&](const VideoPokerProxy::Response* r) {
        done = true;
        ok = r != nullptr;
        const auto* second = r ? std::get_if<games::videopoker::model::serverdata::SecondHandResult>(r) : nullptr;
        // Rewritten by each answer, so a deal clears what the previous draw left and only a draw
        // carrying game data sets it.
        offered = second && second->minijuego() && second->minijuego()->miniJuegoData();
      });
      send();
      return loop.runUntil([&] { return done; }) && ok;
    };
    for (auto _ : state) {
      if (!ask(VideoPokerProxy::GET_FIRST_HAND, [&] { proxy.getFirstHand(0); }) ||
          !ask(VideoPokerProxy::GET_SECOND_HAND, [&] { proxy.getSecondHand({}); })) {
        state.SkipWithError("a hand request failed");
        break;
      }
      // A prize put on offer is taken at once, as by a player who stands before the first step.
      if (offered && !ask(VideoPokerProxy::SET_MINI_JUEGO_RESULT, [&] { proxy.setMiniJuegoResult(0); })) {
        state.SkipWithError("the settlement failed");
        break;
      }
    }
    proxy.dispose();
    session.reset();
  }
  // The inner block has ended by now, so the proxy and this function's hold on the session are
  // gone before the factory is reset. Stores are closed before their folder is deleted.
  framework::sfs::SmartfoxFactory::reset();
  platform::store::LocalStore::closeAll();
  platform::store::DataFolder::reset();
  std::filesystem::remove_all(dataDir);
  platform::runtime::Trace::setSink({});
  framework::crypto::QuentaCrypt::clearKey();
}
// Wall time is measured because much of a hand is spent in the server's process and in waiting,
// which this thread's CPU time would miss.
BENCHMARK(BM_HandRoundTripThroughProxy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
