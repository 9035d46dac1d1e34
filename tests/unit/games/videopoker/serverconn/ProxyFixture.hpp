/*
 * Sets up a proxy whose server is played by the test, with time that moves only when run() is
 * called. The free functions build the server's answers; the fixture sends them through a scripted
 * server on a fake transport and records what the proxy signals. SetUp prepares the process-wide
 * key, store, language and transport factory. A test then calls embedded() to get a proxy on a
 * session already in the room, or builds a proxy itself and calls watch(). Requests pile up in the
 * scripted server, where requestsOf() finds them by command.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxConnection.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"
#include "unit/framework/sfs/ScriptedServer.hpp"

namespace proxytest {

using games::videopoker::serverconn::VideoPokerProxy;
using platform::sfs::protocol::SfsObject;

// SetUp gives this key to both QuentaCrypt and the scripted server, so the two ends of the fake
// connection share it.
constexpr const char* kKey = "8f3a1c5e7b9d02468ace13579bdf0246";
constexpr const char* kRoom = "VIDEO_POKER_1";
// Pairs with kRoom in the server's room list. Answers are addressed to this id, and embedded()
// checks that the session really stands in it.
constexpr int kRoomId = 7;

/** The Jacks-or-Better-like table of these tests: bets 1 to 5, three prizes. */
inline const char* kPayTable =
    "<payTable><instructions>x</instructions>"
    "<premio id=\"1\" name=\"Jacks or Better\" "
    "desc=\"a\"><bet>1</bet><bet>2</bet><bet>3</bet><bet>4</bet><bet>5</bet></premio>"
    "<premio id=\"3\" name=\"Two Pair\" "
    "desc=\"b\"><bet>2</bet><bet>4</bet><bet>6</bet><bet>8</bet><bet>10</bet></premio>"
    "<premio id=\"10\" name=\"Royal Flush\" "
    "desc=\"c\"><bet>250</bet><bet>500</bet><bet>750</bet><bet>1000</bet><bet>4000</bet></premio>"
    "<bets><bet id=\"0\">1</bet><bet id=\"1\">2</bet><bet id=\"2\">3</bet><bet id=\"3\">4</bet><bet "
    "id=\"4\">5</bet></bets>"
    "</payTable>";

inline std::string userState(int fichas) {
  return R"({"fichas":)" + std::to_string(fichas) + R"(,"puntosExperiencia":0,"tutorial":false})";
}

// The prize element is written only for a prize above zero, so prizeId and slots are ignored
// otherwise: with the defaults the hand ends right after its cards.
inline std::string handXml(int betId, int bet, int credits, const std::vector<int>& cards, int prize = 0,
                           int prizeId = 0, const std::vector<int>& slots = {}) {
  std::string xml = "<hand><betId>" + std::to_string(betId) + "</betId><totalBet>" + std::to_string(bet) +
                    "</totalBet><credits>" + std::to_string(credits) + "</credits><cards>";
  for (int c : cards) xml += "<card>" + std::to_string(c) + "</card>";
  xml += "</cards>";
  if (prize > 0) {
    xml += "<premio credits=\"" + std::to_string(prize) + "\"><combi id=\"" + std::to_string(prizeId) + "\"/>";
    for (int s : slots) xml += "<card id=\"" + std::to_string(s) + "\"/>";
    xml += "</premio>";
  }
  return xml + "</hand>";
}

inline SfsObject firstHandAnswer(int id, int credits = 999, std::vector<int> cards = {10, 49, 3, 18, 34}) {
  return SfsObject()
      .set("_cmd", "getFirstHand")
      .set("_idPartida", id)
      .set("_resultXML", handXml(0, 1, credits, cards))
      .set("_user", userState(credits))
      .set("_reto", R"({"estadoActualReto":0,"retoActual":1})");
}

// A prize of 5 names combination 1 on slots 0 and 1. With prize 0 the slots are still passed, but
// handXml leaves them out. An empty minijuego adds no _minijuego field at all, rather than an
// empty one.
inline SfsObject secondHandAnswer(int id, int credits, int prize = 0, std::string minijuego = {}) {
  SfsObject a = SfsObject()
                    .set("_cmd", "getSecondHand")
                    .set("_idPartida", id)
                    .set("_resultXML", handXml(0, 1, credits, {10, 49, 20, 21, 22}, prize, prize ? 1 : 0, {0, 1}))
                    .set("_user", userState(credits));
  if (!minijuego.empty()) a.set("_minijuego", minijuego);
  return a;
}

// The closing braces end mjRes, miniJuegoData and the outer object, in that order; pf is the only
// number in the JSON that varies.
inline SfsObject settlementAnswer(int id, int credits, int pf) {
  return SfsObject()
      .set("_cmd", "setMiniJuegoResult")
      .set("_idPartida", id)
      .set("_resultXML", handXml(0, 1, credits, {10, 49, 20, 21, 22}))
      .set("_user", userState(credits))
      .set("_minijuego",
           R"({"porcentajeObjetivo":0,"miniJuegoData":{"pi":5,"dat":2,"mjRes":{"pf":)" + std::to_string(pf) + "}}}");
}

inline SfsObject errorAnswer(const std::string& command, int err, const std::string& description) {
  return SfsObject().set("_cmd", command).set("_err", err).set("_errDescription", description);
}

/**
 * A session in the room of stage 1 over a fake socket, the test playing the server, with the clock
 * moved by hand.
 */
class ProxyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(kKey).ok());
    // The process id keeps test programs running side by side out of each other's folders; the
    // removal below clears what an earlier process with the same id may have left.
    dataDir = std::filesystem::temp_directory_path() / ("vp-proxy-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    platform::store::DataFolder::setPath(dataDir);
    framework::language::LangParser::me().setCurrentLanguage("es");
    platform::runtime::Trace::setSink([this](std::string_view line) { lines.emplace_back(line); });
    // The factory takes ownership of each transport it asks for, while fake keeps a plain pointer
    // to the latest one so that tests can deliver messages or hang up.
    framework::sfs::SmartfoxFactory::init(scheduler, [this] {
      auto t = std::make_unique<fakes::sfs::FakeTransport>(scheduler);
      fake = t.get();
      return t;
    });
    // Asking for the client makes the factory build its transport, which sets fake; the scripted
    // server dereferences it on the next line.
    framework::sfs::SmartfoxFactory::sfs();
    server = std::make_unique<testing_sfs::ScriptedServer>(*fake, kKey);
    server->rooms = {{1, "lobby"}, {kRoomId, kRoom}};
    record->ipAddress = "127.0.0.1";
    record->port = 9339;
    record->defaultZone = "videoPokerNorvelLobby";
    record->zoneExtensionName = "videoPokerNorvelLobby";
    record->roomToJoin = kRoom;
    record->username = "an_17";
  }

  // Users go before what they use: the proxy, its session, the server bound to the transport, and
  // only then the process-wide state.
  void TearDown() override {
    proxy.reset();
    session.reset();
    server.reset();
    processState.resetAll();  // the stores close before their folder goes
    std::filesystem::remove_all(dataDir);
  }

  /** The container's session, standing in the stage's room, handed to an embedded proxy. */
  void embedded() {
    session = std::make_shared<framework::sfs::SmartfoxConnection>("", -1, record);
    // Lets connecting, signing in and joining finish, so that the active room can be checked
    // below.
    run();
    ASSERT_EQ(session->sfs().activeRoomId(), kRoomId);
    proxy = std::make_unique<VideoPokerProxy>(false, scheduler);
    watch();
    proxy->setExternalSfox(session);
    // Forgets the traffic of the sign-in and join, so tests count requests from zero.
    server->requests.clear();
  }

  // Call this after creating the proxy and before giving it a session or connecting, or signals
  // sent during that step go unrecorded. An error is stored as code|title|text.
  void watch() {
    proxy->sigError.add([this](int code, const std::string& title, const std::string& text) {
      errors.push_back(std::to_string(code) + "|" + title + "|" + text);
    });
    proxy->sigCompleted.add([this] { ++completed; });
    proxy->sigBusy.add([this] { ++busy; });
    // Keeps only the length, so the size of rankings counts the signals and its values count the
    // entries; an empty ranking still adds a 0.
    proxy->sigRanking.add([this](const auto& list) { rankings.push_back(list.length()); });
    proxy->sigResponse.add([this](const VideoPokerProxy::Response& r) { responses.push_back(r.index()); });
  }

  /** The pay table arrives. */
  void stageInfo(const std::string& ranking = "[]") {
    server->answer(SfsObject().set("_cmd", "getStageInfo").set("_resultXML", kPayTable).set("_rankingByStage", ranking),
                   kRoomId);
    run();
  }

  void answer(const SfsObject& a) {
    server->answer(a, kRoomId);
    run();
  }

  // Copies the matches in the order they were sent, so index 0 is the oldest since the last clear.
  std::vector<testing_sfs::Request> requestsOf(const std::string& command) const {
    std::vector<testing_sfs::Request> found;
    for (const auto& r : server->requests)
      if (r.command == command) found.push_back(r);
    return found;
  }

  // Even with 0 ms this runs the work already due, which is how queued requests and answers get
  // through.
  void run(std::int64_t ms = 0) { clock.advance(ms); }

  // Declared before the scheduler, which is built on it and must be destroyed first.
  platform::runtime::VirtualClock clock;
  platform::runtime::Scheduler scheduler{clock};
  testsupport::ProcessStateGuard processState;
  // Not owned, and null until the factory has built a transport.
  fakes::sfs::FakeTransport* fake = nullptr;
  std::unique_ptr<testing_sfs::ScriptedServer> server;
  std::shared_ptr<framework::sfs::SmartfoxObject> record = std::make_shared<framework::sfs::SmartfoxObject>();
  std::shared_ptr<framework::sfs::SmartfoxConnection> session;
  std::unique_ptr<VideoPokerProxy> proxy;
  std::filesystem::path dataDir;
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  // The kind of each accepted answer: 0 first hand, 1 second hand, 2 mini game result.
  std::vector<std::size_t> responses;
  std::vector<int> rankings;
  int completed = 0;
  int busy = 0;
};

}  // namespace proxytest
