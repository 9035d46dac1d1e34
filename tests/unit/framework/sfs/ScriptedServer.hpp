/*
 * Plays the far end of the protocol from inside the transport's own callbacks, so a login runs
 * with no socket or thread. Each message the client sends is decoded, noted in the public lists
 * and answered on the same transport. The switches and prepared answers are read when a message
 * arrives, so a test can change them between two steps.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "fakes/sfs/FakeTransport.hpp"
#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/MessageDecoder.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"

namespace testing_sfs {

using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::MessageDecoder;
using platform::sfs::protocol::RoomInfo;
using platform::sfs::protocol::SfsObject;
using platform::sfs::protocol::SystemMessage;

/** A request the server deciphered. */
struct Request {
  std::string extension;
  std::string command;
  int room;
  std::vector<std::string> params;
};

/**
 * Plays the game server over a FakeTransport, as far as each test lets it: accepts connections,
 * accepts the version, answers the login, the room list, the auto-join and the zone's "joinRoom".
 */
class ScriptedServer {
 public:
  // Both callbacks capture this, so the server must stay where it was built for as long as the
  // transport can call them. hexKey has to parse as a key, because value() is taken without a
  // test.
  ScriptedServer(fakes::sfs::FakeTransport& fake, const std::string& hexKey)
      : _fake(fake), _cipher(std::move(platform::cipher::Aes128Ecb::fromHexKey(hexKey)).value()) {
    fake.onConnectAttempt = [this](fakes::sfs::FakeTransport& t) {
      if (acceptTcp) t.accept();
    };
    fake.onSent = [this](fakes::sfs::FakeTransport& t, const std::string& m) { onMessage(t, m); };
  }

  bool acceptTcp = true;
  bool answerVersion = true;
  bool answerLogin = true;
  std::vector<RoomInfo> rooms{{1, "lobby"}, {7, "VIDEO_POKER_1"}, {8, "VIDEO_POKER_2"}};
  int autoJoinRoom = 1;
  SfsObject loginAnswer =
      SfsObject().set("_cmd", "loginReturn").set("user", R"({"id":17})").set("serverDateTime", "1700000000123");

  std::vector<SystemMessage> logins;
  std::vector<std::string> actions;
  std::vector<Request> requests;

  // A text that does not decipher comes back inside a marker, so a failed comparison shows the raw
  // text.
  std::string decipher(const std::string& hex) const {
    auto plain = _cipher.decryptFromHex(hex);
    return plain ? *plain : "<not enciphered: " + hex + ">";
  }

  void answer(const SfsObject& data, int room = -1) { _fake.deliver(ExtensionAnswer::toXml(data, room)); }

 private:
  void onMessage(fakes::sfs::FakeTransport& t, const std::string& message) {
    auto decoded = MessageDecoder::decodeFromClient(message);
    if (!decoded) return;
    if (auto* sys = std::get_if<SystemMessage>(&*decoded)) {
      actions.push_back(sys->action);
      if (sys->action == "verChk" && answerVersion) t.deliver(SystemMessage::apiOK());
      if (sys->action == "login") {
        logins.push_back(*sys);
        if (answerLogin) answer(loginAnswer);
      }
      if (sys->action == "getRmList") t.deliver(SystemMessage::rmList(rooms));
      if (sys->action == "autoJoin") t.deliver(SystemMessage::joinOK(autoJoinRoom, 0, 17, "an_17"));
    }
    if (auto* req = std::get_if<platform::sfs::protocol::ExtensionRequest>(&*decoded)) {
      // The extension name and room travel in plain form; the command and each parameter are
      // deciphered before they are kept.
      Request r{req->extension, decipher(req->command), req->roomId, {}};
      for (const auto& p : req->params) r.params.push_back(decipher(p));
      requests.push_back(r);
      // The zone's reply comes first and the join second. With params {"7", "es"} the client is
      // put in room 7, so the first parameter must be a number.
      if (r.command == "joinRoom" && !r.params.empty()) {
        answer(SfsObject().set("_cmd", "joinRoom"));
        t.deliver(SystemMessage::joinOK(std::stoi(r.params[0]), 0, 17, "an_17"));
      }
    }
  }

  fakes::sfs::FakeTransport& _fake;
  platform::cipher::Aes128Ecb _cipher;
};

}  // namespace testing_sfs
