/*
 * Reads system messages from XML and writes them as text. `parse` loads a document, checks its
 * root and passes the `<body>` to `fromBody`, which fills the fields belonging to the action. The
 * builders run the other way, composing an inner fragment and wrapping it with the shared `body`
 * helper. Attribute names are spelled out separately on both sides, so a change to one has to be
 * matched in the other.
 */
#include "platform/sfs/protocol/SystemMessage.hpp"

#include <cstring>
#include <pugixml.hpp>

#include "platform/base/Text.hpp"
#include "platform/sfs/protocol/ProtocolError.hpp"
#include "platform/sfs/protocol/XmlDocument.hpp"
#include "platform/sfs/protocol/XmlText.hpp"

namespace platform::sfs::protocol {

namespace {

base::Error malformed(const std::string& why) {
  return base::Error{kMalformedMessage, "malformed system message: " + why};
}

// Reads integer attributes; a present but non-numeric one marks the whole message malformed.
class IntReader {
 public:
  // A missing attribute is normal and gives the fallback. A non-numeric one also gives the
  // fallback but is remembered, so callers can read on and check `bad()` once at the end; only the
  // first offending name is kept.
  int operator()(const pugi::xml_node& node, const char* name, int fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    const auto v = base::parseNumber<int>(a.value());
    if (!v) {
      if (_bad.empty()) _bad = name;
      return fallback;
    }
    return *v;
  }
  bool flag(const pugi::xml_node& node, const char* name) { return (*this)(node, name, 0) != 0; }
  const std::string& bad() const { return _bad; }

 private:
  std::string _bad;
};

void readRooms(const pugi::xml_node& body, SystemMessage& m, IntReader& num) {
  // Without an `<rmList>` the child is a null node with no children, so the loop does not run and
  // the room list stays empty.
  for (pugi::xml_node rm : body.child("rmList").children("rm")) {
    RoomInfo r;
    r.id = num(rm, "id", -1);
    r.name = XmlDocument::textOf(rm.child("n"));
    r.maxUsers = num(rm, "maxu", 0);
    r.maxSpectators = num(rm, "maxs", 0);
    r.userCount = num(rm, "ucnt", 0);
    r.spectatorCount = num(rm, "scnt", 0);
    r.isPrivate = num.flag(rm, "priv");
    r.isTemp = num.flag(rm, "temp");
    r.isGame = num.flag(rm, "game");
    r.isLimbo = num.flag(rm, "lmb");
    m.rooms.push_back(std::move(r));
  }
}

// Only `action` is escaped. `inner` is inserted as it stands, so callers must have escaped or
// CDATA-wrapped any outside text in it.
std::string body(std::string_view action, int room, std::string_view inner = {}) {
  std::string out = "<msg t='sys'><body action='";
  out += XmlText::escape(action);
  out += "' r='" + std::to_string(room) + "'>";
  out += inner;
  out += "</body></msg>";
  return out;
}

}  // namespace

base::Result<SystemMessage> SystemMessage::parse(std::string_view xml) {
  pugi::xml_document doc;
  if (auto loaded = XmlDocument::load(doc, xml); !loaded) return loaded.error();
  const pugi::xml_node msg = doc.document_element();
  // pugixml returns an empty string, not a null pointer, for a missing name or attribute, so
  // `strcmp` needs no null check.
  if (std::strcmp(msg.name(), "msg") != 0 || std::strcmp(msg.attribute("t").value(), "sys") != 0)
    return malformed("not a <msg t='sys'>");
  return fromBody(msg.child("body"));
}

base::Result<SystemMessage> SystemMessage::fromBody(const pugi::xml_node& b) {
  // A missing `<body>` arrives as a null node and is refused here, which lets callers pass
  // `child("body")` unchecked.
  if (!b || !b.attribute("action")) return malformed("no <body action>");
  SystemMessage m;
  IntReader num;
  m.action = b.attribute("action").value();
  m.room = num(b, "r", -1);
  // This view refers to `m.action`, which must not be changed while the branches below compare
  // against it. An action without a branch is still accepted, with just `action` and `room`
  // filled.
  const std::string_view a = m.action;
  if (a == "verChk") {
    // Chained lookups on missing elements yield null nodes and empty values, so an absent `<ver>`
    // leaves the version empty instead of failing.
    m.version = b.child("ver").attribute("v").value();
  } else if (a == "login") {
    const pugi::xml_node login = b.child("login");
    m.zone = login.attribute("z").value();
    m.name = XmlDocument::textOf(login.child("nick"));
    m.password = XmlDocument::textOf(login.child("pword"));
  } else if (a == "logOK") {
    const pugi::xml_node login = b.child("login");
    m.name = login.attribute("n").value();
    m.userId = num(login, "id", -1);
    m.moderator = num.flag(login, "mod");
  } else if (a == "logKO") {
    m.text = b.child("login").attribute("e").value();
  } else if (a == "rmList") {
    readRooms(b, m, num);
  } else if (a == "joinOK") {
    m.playerId = num(b.child("pid"), "id", -1);
  } else if (a == "joinKO") {
    m.text = b.child("error").attribute("msg").value();
  } else if (a == "dmnMsg" || a == "modMsg") {
    m.userId = num(b.child("user"), "id", -1);
    // Undoes two layers in the reverse order of `dmnMsg` and `modMsg`. XML does not expand
    // entities inside CDATA, so those written by the inner escape are still in the text and need a
    // pass of their own.
    m.text = XmlText::decodeEntities(XmlDocument::textOf(b.child("txt")));
  }
  // Must come after all the reads, because `num` collects failures from any of them, including the
  // `r` attribute and the flags. One bad number in one room rejects the whole message.
  if (!num.bad().empty()) return malformed("attribute '" + num.bad() + "' is not a number");
  return m;
}

std::string SystemMessage::verChk(std::string_view version) {
  return body("verChk", 0, "<ver v='" + XmlText::escape(version) + "' />");
}

std::string SystemMessage::login(std::string_view zone, std::string_view name, std::string_view password) {
  return body("login", 0,
              "<login z='" + XmlText::escape(zone) + "'><nick>" + XmlText::cdata(name) + "</nick><pword>" +
                  XmlText::cdata(password) + "</pword></login>");
}

std::string SystemMessage::getRmList(int room) { return body("getRmList", room); }
std::string SystemMessage::autoJoin(int room) { return body("autoJoin", room); }
// The client's request carries room -1 and the server's `logoutOK` room 0. Both use the action
// `logout`, so the action alone does not tell them apart.
std::string SystemMessage::logout() { return body("logout", -1); }
std::string SystemMessage::apiOK() { return body("apiOK", 0); }
std::string SystemMessage::apiKO() { return body("apiKO", 0); }

std::string SystemMessage::logOK(std::string_view name, int userId, bool moderator) {
  return body("logOK", 0,
              "<login n='" + XmlText::escape(name) + "' id='" + std::to_string(userId) + "' mod='" +
                  (moderator ? "1" : "0") + "'/>");
}

std::string SystemMessage::logKO(std::string_view error) {
  return body("logKO", 0, "<login e='" + XmlText::escape(error) + "'/>");
}

std::string SystemMessage::rmList(const std::vector<RoomInfo>& rooms) {
  std::string inner = "<rmList>";
  for (const RoomInfo& r : rooms) {
    // Flags are written as 1 or 0 because `readRooms` reads them as integers; a word such as
    // "true" would make the message malformed there.
    inner += "<rm id='" + std::to_string(r.id) + "' priv='" + (r.isPrivate ? "1" : "0") + "' temp='" +
             (r.isTemp ? "1" : "0") + "' game='" + (r.isGame ? "1" : "0") + "' ucnt='" + std::to_string(r.userCount) +
             "' scnt='" + std::to_string(r.spectatorCount) + "' maxu='" + std::to_string(r.maxUsers) + "' maxs='" +
             std::to_string(r.maxSpectators) + "' lmb='" + (r.isLimbo ? "1" : "0") + "'><n>" + XmlText::cdata(r.name) +
             "</n></rm>";
  }
  inner += "</rmList>";
  return body("rmList", 0, inner);
}

std::string SystemMessage::joinOK(int room, int playerId, int userId, std::string_view userName) {
  const std::string r = std::to_string(room);
  // `playerId` is written twice, in `<pid>` and as the user's `p`. `fromBody` reads back just the
  // `<pid>` one and skips the user list.
  return body("joinOK", room,
              "<pid id='" + std::to_string(playerId) + "'/><vars /><uLs r='" + r + "'><u i='" + std::to_string(userId) +
                  "' m='0' s='0' p='" + std::to_string(playerId) + "'><n>" + XmlText::cdata(userName) +
                  "</n><vars></vars></u></uLs>");
}

std::string SystemMessage::joinKO(std::string_view error) {
  return body("joinKO", -1, "<error msg='" + XmlText::escape(error) + "'/>");
}

std::string SystemMessage::logoutOK() { return body("logout", 0); }

std::string SystemMessage::dmnMsg(std::string_view text) {
  // Escapes first and wraps in CDATA second, the order that `fromBody` unwinds. The user id -1
  // equals the reader's fallback, so the text arrives with no particular sender, unlike `modMsg`,
  // which names one.
  return body("dmnMsg", 0, "<user id='-1'/><txt>" + XmlText::cdata(XmlText::escape(text)) + "</txt>");
}

std::string SystemMessage::modMsg(std::string_view text, int senderId, int room) {
  return body("modMsg", room,
              "<user id='" + std::to_string(senderId) + "'/><txt>" + XmlText::cdata(XmlText::escape(text)) + "</txt>");
}

}  // namespace platform::sfs::protocol
