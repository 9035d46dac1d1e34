/*
 * Checks the XML messages with t='sys' in both directions. The static builders return finished
 * text, and parse turns text back into one SystemMessage whose filled fields depend on the action.
 * Client requests are compared as exact strings, other builders are checked by parsing their
 * output, and hand-written texts cover different quoting and malformed input. Entity decoding from
 * XmlText is tested on its own at the end.
 */
#include "platform/sfs/protocol/SystemMessage.hpp"

#include <gtest/gtest.h>

#include "platform/sfs/protocol/XmlText.hpp"

using platform::sfs::protocol::RoomInfo;
using platform::sfs::protocol::SystemMessage;
using platform::sfs::protocol::XmlText;

TEST(SystemMessage, ClientRequestsAreWrittenAsTheServerExpects) {
  EXPECT_EQ(SystemMessage::verChk("158"), "<msg t='sys'><body action='verChk' r='0'><ver v='158' /></body></msg>");
  // Nick and password travel in CDATA sections, and an empty password still writes its element.
  EXPECT_EQ(SystemMessage::login("videoPokerNorvelLobby", "abc", ""),
            "<msg t='sys'><body action='login' r='0'><login z='videoPokerNorvelLobby'><nick><![CDATA[abc]]></nick>"
            "<pword><![CDATA[]]></pword></login></body></msg>");
  EXPECT_EQ(SystemMessage::getRmList(-1), "<msg t='sys'><body action='getRmList' r='-1'></body></msg>");
  EXPECT_EQ(SystemMessage::autoJoin(-1), "<msg t='sys'><body action='autoJoin' r='-1'></body></msg>");
  EXPECT_EQ(SystemMessage::logout(), "<msg t='sys'><body action='logout' r='-1'></body></msg>");
}

TEST(SystemMessage, EveryBuiltMessageParsesBackToItsFields) {
  auto login = SystemMessage::parse(SystemMessage::login("zone", "na]]>me", "p<w>'\""));
  ASSERT_TRUE(login.ok()) << login.error().message;
  EXPECT_EQ(login->zone, "zone");
  EXPECT_EQ(login->name, "na]]>me");  // a CDATA end inside the text does not cut it
  EXPECT_EQ(login->password, "p<w>'\"");

  EXPECT_EQ(SystemMessage::parse(SystemMessage::verChk("158"))->version, "158");

  auto ok = SystemMessage::parse(SystemMessage::logOK("an_7", 76, true));
  EXPECT_EQ(ok->action, "logOK");
  EXPECT_EQ(ok->name, "an_7");
  EXPECT_EQ(ok->userId, 76);
  EXPECT_TRUE(ok->moderator);
  EXPECT_EQ(SystemMessage::parse(SystemMessage::logKO("Bad <name>"))->text, "Bad <name>");
  EXPECT_EQ(SystemMessage::parse(SystemMessage::joinKO("Room full"))->text, "Room full");

  // The first room has its four flags false and the second has them true, along with differing
  // counts, so a dropped field shows up in the comparison.
  std::vector<RoomInfo> rooms{{1, "lobby", 50, 0, 3, 0, false, false, false, false},
                              {7, "VIDEO_POKER_1", 100, 2, 0, 1, true, true, true, true}};
  auto list = SystemMessage::parse(SystemMessage::rmList(rooms));
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->rooms, rooms);

  auto join = SystemMessage::parse(SystemMessage::joinOK(7, 0, 76, "an_7"));
  EXPECT_EQ(join->action, "joinOK");
  EXPECT_EQ(join->room, 7);
  EXPECT_EQ(join->playerId, 0);

  // The text holds quotes, an ampersand, angle brackets and a CDATA end, so it survives only if
  // builder and parser agree on escaping.
  const std::string text = "Servidor <en> mantenimiento & vuelve \"pronto\" ]]> ñ";
  EXPECT_EQ(SystemMessage::parse(SystemMessage::dmnMsg(text))->text, text);
  auto mod = SystemMessage::parse(SystemMessage::modMsg(text, 12, 7));
  EXPECT_EQ(mod->text, text);
  EXPECT_EQ(mod->userId, 12);
  EXPECT_EQ(mod->room, 7);
}

TEST(SystemMessage, AcceptsOtherQuotingAndSelfClosedBodies) {
  auto m = SystemMessage::parse(R"(<msg t="sys"><body action="apiOK" r="0"/></msg>)");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->action, "apiOK");
  auto admin = SystemMessage::parse(
      "<msg t='sys'><body action='dmnMsg' r='0'><user id='-1'/><txt><![CDATA[Hola &amp; &#xF1;]]></txt></body></msg>");
  // XML itself leaves entities inside CDATA as they are, so parse has to decode them as an extra
  // step: "&amp;" becomes "&" and "&#xF1;" becomes "ñ".
  EXPECT_EQ(admin->text, "Hola & ñ");
}

TEST(SystemMessage, HostileInputIsAnErrorNeverACrash) {
  const char* cases[] = {
      "",
      "<",
      "<msg t='sys'>",
      "<msg t='sys'><body r='0'/></msg>",                               // no action
      "<msg t='xt'><body action='apiOK'/></msg>",                       // not a system message
      "<msg t='sys'><body action='joinOK' r='x7'/></msg>",              // room not a number
      "<msg t='sys'><body action='joinOK' r='99999999999999'/></msg>",  // out of range
      "<msg t='sys'><body action='rmList' r='0'><rmList><rm id=''><n>a</n></rm></rmList></body></msg>",
      "<msg t='sys'><body action='apiOK'/></msg><extra/>",
      "<!DOCTYPE x [<!ENTITY a 'aaaa'>]><msg t='sys'><body action='dmnMsg'><txt>&a;</txt></body></msg>",
  };
  for (const char* xml : cases) {
    auto m = SystemMessage::parse(xml);
    // The DOCTYPE case may parse (entities are not expanded), but never yields the entity's text.
    if (m.ok()) {
      EXPECT_EQ(m->text.find("aaaa"), std::string::npos) << xml;
    } else {
      EXPECT_FALSE(m.error().message.empty()) << xml;
    }
  }
}

TEST(XmlText, DecodeEntitiesLeavesUnknownAndMalformedReferencesAlone) {
  // Decoding runs once: "&amp;amp;" becomes "&amp;", not "&". References to 0 and to the surrogate
  // D800 name no valid character and stay as written, as do an unknown name and a lone '&'.
  EXPECT_EQ(XmlText::decodeEntities("&lt;b&gt; &amp;amp; &#65;&#x42; &bogus; &#x0; &#xD800; & ;"),
            "<b> &amp; AB &bogus; &#x0; &#xD800; & ;");
}
