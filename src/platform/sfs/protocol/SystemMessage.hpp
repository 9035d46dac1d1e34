#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/sfs/protocol/RoomInfo.hpp"

namespace pugi {
class xml_node;
}

namespace platform::sfs::protocol {

/**
 * A system message, `<msg t='sys'><body action='…' r='…'>…</body></msg>`, in either direction.
 * `parse` fills the fields its action carries and leaves the others at their defaults; the static
 * builders write each message the client or the server sends.
 */
struct SystemMessage {
  std::string action;
  int room = -1;                ///< the body's `r`
  std::string version;          ///< verChk: `<ver v>`
  std::string zone;             ///< login: `<login z>`
  std::string name;             ///< login: `<nick>`; logOK: `<login n>`
  std::string password;         ///< login: `<pword>`
  int userId = -1;              ///< logOK: `<login id>`; dmnMsg/modMsg: `<user id>`
  bool moderator = false;       ///< logOK: `<login mod>`
  std::string text;             ///< logKO: `<login e>`; joinKO: `<error msg>`; dmnMsg/modMsg: `<txt>`, entities undone
  std::vector<RoomInfo> rooms;  ///< rmList
  int playerId = -1;            ///< joinOK: `<pid id>`

  /** Any XML document whose root is `<msg t='sys'>` with a `<body action>`; others are errors. */
  static base::Result<SystemMessage> parse(std::string_view xml);
  /** The same from the `<body>` element of a document already parsed. */
  static base::Result<SystemMessage> fromBody(const pugi::xml_node& body);

  // Client to server.
  static std::string verChk(std::string_view version);
  static std::string login(std::string_view zone, std::string_view name, std::string_view password);
  static std::string getRmList(int room);
  static std::string autoJoin(int room);
  static std::string logout();

  // Server to client.
  static std::string apiOK();
  static std::string apiKO();
  static std::string logOK(std::string_view name, int userId, bool moderator);
  static std::string logKO(std::string_view error);
  static std::string rmList(const std::vector<RoomInfo>& rooms);
  /** The user joined `room`; `userName`/`userId` are listed as the room's one known user. */
  static std::string joinOK(int room, int playerId, int userId, std::string_view userName);
  static std::string joinKO(std::string_view error);
  static std::string logoutOK();
  static std::string dmnMsg(std::string_view text);
  static std::string modMsg(std::string_view text, int senderId, int room);
};

}  // namespace platform::sfs::protocol
