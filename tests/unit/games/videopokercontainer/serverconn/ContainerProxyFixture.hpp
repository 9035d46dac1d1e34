/*
 * Lets a test drive a container proxy over a scripted server, with a fake transport, a fake loader
 * and a virtual clock. SetUp first fills process-wide state (cipher key, data folder, connection
 * settings, texts), then makes the session, and only then builds the server script and the proxy
 * on top of it. A test arms a wait, triggers traffic, lets it through with run() and reads what
 * the recording vectors hold. The free functions build the texts and the JSON payloads that the
 * server sends.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"
#include "unit/framework/sfs/ScriptedServer.hpp"

namespace containerproxytest {

using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::model::serverconn::VideoPokerContainerProxy;
using games::videopokercontainer::model::serverconn::ZoneResponse;
using nlohmann::json;
using platform::sfs::protocol::SfsObject;

// The same key goes to QuentaCrypt and to the scripted server, which deciphers the login names
// with it; if the two differed, loginNames() would give garbage.
constexpr const char* kKey = "8f3a1c5e7b9d02468ace13579bdf0246";
constexpr const char* kConnectionFile =
    "<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>";

/** The texts these tests read, one per key. */
inline std::string stringTable() {
  // A vector rather than a map, so that the unit ids follow the listed order: AVISO gets 1,
  // CONNECTION_LOST 2. The %1 and %2 marks are places for values filled in later.
  const std::vector<std::pair<std::string, std::string>> units{
      {"AVISO", "Notice"},
      {"CONNECTION_LOST", "Connection lost"},
      {"GENERAL_ERROR", "General error"},
      {"GENERAL_ERROR_TITLE", "Error"},
      {"USER_NOT_FOUND", "No such user"},
      {"ROOM_DOESNT_EXIST", "No such room"},
      {"ROOM_DOESNT_EXIST_TITLE", "Room"},
      {"SALDO_INSUFICIENTE", "Too few credits"},
      {"LOGIN_ERROR", "Login refused"},
      {"IDS_GIFT_INVITE", "You won %1, your friend %2"},
      {"IDS_BUYERROR", "Purchase failed"},
      {"IDS_PAYMENT_CHARGED", "%1 credits added"},
      {"IDS_PAYMENT_NOT_VALIDATED", "%1 not validated"},
  };
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><xliff version="1.0"><file><body>)";
  int id = 1;
  // Keys and texts go in unescaped, so an entry holding an ampersand or a less-than sign would
  // make the table malformed XML.
  for (const auto& [key, text] : units)
    xml += "<trans-unit id=\"" + std::to_string(id++) + "\" resname=\"" + key + "\"><source>" + text +
           "</source></trans-unit>";
  return xml + "</body></file></xliff>";
}

/** One unlocked-stage item of a stage in a zone. */
inline json stageItem(int id, int zone = 1) {
  // The values that depend on id let a test tell stages apart: id 3 gives VIDEO_POKER_3, idSfs 4,
  // level 3 and unlock pack 103. The points range stays 0 to 100 for each stage.
  return json{{"stage",
               {{"idStage", id},
                {"nombre", "Stage " + std::to_string(id)},
                {"extensionName", "VIDEO_POKER_" + std::to_string(id)},
                {"idSfs", id + 1},
                {"fase", {{"idFase", zone}, {"nombre", "Zone"}}},
                {"nivelDesbloqueo", {{"nivel", id}, {"puntosDesde", 0}, {"puntosHasta", 100}}},
                {"tipoReto", 1},
                {"retoConfig", "<reto/>"},
                {"idPack2UnlockNextStage", 100 + id}}},
              {"fechaUltimoAcceso", 0},
              {"razonDesbloqueo", 1}};
}

/** Unlocked-stage items, newest first as the server lists them, for stages 1 to n. */
inline json newestFirst(int n) {
  json items = json::array();
  // Counting down gives the order: n = 2 yields stage 2, then stage 1. With n = 0 the loop does
  // not run and the result is an empty array, not null.
  for (int id = n; id >= 1; --id) items.push_back(stageItem(id));
  return items;
}

inline json user(int id, int fichas = 1000, const std::string& idFacebook = "") {
  return json{{"id", id},
              {"idFacebook", idFacebook},
              {"userPerfil", {{"nombre", "Guest " + std::to_string(id)}}},
              {"userStateData", {{"fichas", fichas}, {"tutorial", true}, {"nivelExperiencia", {{"nivel", 3}}}}}};
}

inline SfsObject loginAnswer(int id = 17) {
  // Structured values travel as JSON text inside string fields, hence the dump() calls, and the
  // server time is a string as well. The two unlocked stages come as 2, then 1.
  return SfsObject()
      .set("_cmd", "loginReturn")
      .set("user", user(id).dump())
      .set("serverDateTime", "1700000000123")
      .set("unlockedStages", newestFirst(2).dump())
      .set("bonusGame", R"({"type":"BonusTimeGame_Slot","data":{"coste":[100]},"result":{}})")
      .set("activeRankingPromo", R"({"type":"3","amount":500,"rankValueUnit":"COINS","dueDate":0})")
      .set("costesPorTrayecto", "[0,500]");
}

/**
 * A container proxy over a real session on a fake socket, the test playing the server, with the
 * clock moved by hand. The settings hold a read connection file unless a test unloads them.
 */
class ContainerProxyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(kKey).ok());
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal that follows clears what an earlier process with the same id may have left.
    dataDir = std::filesystem::temp_directory_path() / ("vp-container-proxy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    platform::store::DataFolder::setPath(dataDir);
    ASSERT_TRUE(framework::config::ConfigData::me().readXML(kConnectionFile).ok());
    auto& strings = framework::language::LangParser::me();
    ASSERT_TRUE(strings.readTable(stringTable()).ok());
    strings.setCurrentLanguage("en");
    // The transport belongs to whoever receives the unique_ptr; the fixture keeps only a raw
    // pointer to it, usable as long as that owner lives.
    framework::sfs::SmartfoxFactory::init(scheduler, [this] {
      auto t = std::make_unique<fakes::sfs::FakeTransport>(scheduler);
      fake = t.get();
      return t;
    });
    // Asking for the session here makes the factory call the lambda above, which sets fake. The
    // next line dereferences fake, so this call cannot be dropped or moved down.
    framework::sfs::SmartfoxFactory::sfs();
    server = std::make_unique<testing_sfs::ScriptedServer>(*fake, kKey);
    server->loginAnswer = loginAnswer();
    proxy = std::make_unique<VideoPokerContainerProxy>(scheduler, loader);
    watch();
  }

  // The proxy goes first, while the server, the loader and the scheduler it works with still
  // exist. Googletest also runs this after a failed SetUp, where resetting an empty pointer does
  // nothing.
  void TearDown() override {
    proxy.reset();
    server.reset();
    std::filesystem::remove_all(dataDir);
  }

  void watch() {
    // Each error becomes one string, such as "5|Error|General error" for code 5, so a test can
    // compare whole entries.
    proxy->sigError.add([this](int code, const std::string& title, const std::string& text) {
      errors.push_back(std::to_string(code) + "|" + title + "|" + text);
    });
    proxy->sigReady.add([this] { ++ready; });
    proxy->sigReconnect.add([this](bool value) { reconnects.push_back(value); });
  }

  /** Arms a wait and records how it ended: the response's kind (variant index), or "failed". */
  void await(const std::string& command) {
    // A null response means the wait failed; lastResponse then keeps the value of the last wait
    // that succeeded.
    proxy->awaitResponse(command, [this, command](const ZoneResponse* r) {
      ended.push_back(command + ":" + (r ? std::to_string(r->index()) : "failed"));
      if (r) lastResponse = *r;
    });
  }

  /** Signs in as the settings say and stands in the lobby, as the controller would, keeping the user. */
  void signIn() {
    // The wait is armed before connecting, so the login answer finds it in place.
    await(VideoPokerContainerProxy::LOGIN);
    proxy->connect();
    run();
    ASSERT_TRUE(proxy->connected());
    // Index 1 is the LoginAnswer alternative that std::get takes next. A fatal assertion in this
    // helper leaves only signIn(), not the test that called it.
    ASSERT_EQ(ended.back(), "login:1");
    const auto& login = std::get<games::videopokercontainer::model::serverconn::LoginAnswer>(lastResponse);
    auto& model = VideoPokerNorvelDataModel::me();
    model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>(login.user));
    model.userData()->updateUserStageList(login.unlockedStages);
    model.setStageData(std::make_shared<games::videopokercontainer::model::VideoPokerStageList>());
    // Only the ended waits and the requests are forgotten, so that a test sees its own traffic;
    // errors, reconnects and ready still count from SetUp.
    ended.clear();
    server->requests.clear();
  }

  void answer(const SfsObject& a) {
    server->answer(a);
    run();
  }

  std::vector<testing_sfs::Request> requestsOf(const std::string& command) const {
    std::vector<testing_sfs::Request> found;
    for (const auto& r : server->requests)
      if (r.command == command) found.push_back(r);
    return found;
  }

  /** The names the server saw at each zone login, deciphered. */
  std::vector<std::string> loginNames() const {
    std::vector<std::string> names;
    for (const auto& login : server->logins) names.push_back(server->decipher(login.name));
    return names;
  }

  // With the default of 0 no time passes, but work that is already due is carried out.
  void run(std::int64_t ms = 0) { clock.advance(ms); }

  // The clock stands before the scheduler, which is built on it. Members are destroyed in reverse
  // order, so the clock also outlives the scheduler.
  platform::runtime::VirtualClock clock;
  platform::runtime::Scheduler scheduler{clock};
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  fakes::sfs::FakeTransport* fake = nullptr;
  std::unique_ptr<testing_sfs::ScriptedServer> server;
  std::unique_ptr<VideoPokerContainerProxy> proxy;
  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  std::vector<std::string> ended;
  std::vector<bool> reconnects;
  ZoneResponse lastResponse;
  int ready = 0;
};

}  // namespace containerproxytest
