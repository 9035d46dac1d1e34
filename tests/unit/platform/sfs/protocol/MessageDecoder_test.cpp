/*
 * Checks how raw message text is sorted into typed results. decodeFromServer and decodeFromClient
 * return either an error or a variant, and the tests tell three outcomes apart: a decoded record,
 * an Ignored value for text that is not acted on, and an error for malformed input. Server answers
 * arrive as XML, JSON or percent-separated text and end up in the same ExtensionAnswer with its
 * format, room and data. Several inputs come from toXml and toJson, so those tests cover writer
 * and decoder together.
 */
#include "platform/sfs/protocol/MessageDecoder.hpp"

#include <gtest/gtest.h>

#include "platform/sfs/protocol/DataObject.hpp"

using namespace platform::sfs::protocol;
using Value = SfsObject::Value;

namespace {

// A login answer with every kind of value, texts that need escaping and an XML text inside.
SfsObject sampleAnswer() {
  // The "user" value is JSON held in a string and must come back as that string, not as a nested
  // object. The "]]>" inside "_resultXML" would end a CDATA section early if a writer copied it
  // unchanged into one.
  return SfsObject(Value::parse(R"({
    "_cmd": "loginReturn", "serverDateTime": "1700000000123", "count": 3, "ratio": 0.25, "ok": true, "none": null,
    "user": "{\"id\":17,\"userPerfil\":{\"nombre\":\"Ana & <Bo>\"}}",
    "_resultXML": "<tabla><premio id='1'>Escalera ]]> real</premio></tabla>",
    "nested": {"a": [1, "dos", false, {"x": "ñ€😀"}], "empty": {}}, "list": []
  })"));
}

// Records a failure and falls back to an empty ExtensionAnswer instead of dereferencing a failed
// result or reading the wrong variant member. It uses EXPECT because ASSERT needs a function
// returning void.
ExtensionAnswer answerOf(const std::string& message) {
  auto decoded = MessageDecoder::decodeFromServer(message);
  EXPECT_TRUE(decoded.ok()) << decoded.error().message;
  if (!decoded.ok()) return {};
  EXPECT_TRUE(std::holds_alternative<ExtensionAnswer>(*decoded)) << message;
  return std::holds_alternative<ExtensionAnswer>(*decoded) ? std::get<ExtensionAnswer>(*decoded) : ExtensionAnswer{};
}

// Repeats the opening text, then the closing text, around the inner one: nested("[", "]", 2, "")
// gives "[[]]".
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

}  // namespace

TEST(MessageDecoder, XmlAndJsonAnswersDecodeIntoTheSameRecord) {
  const SfsObject data = sampleAnswer();
  const ExtensionAnswer xml = answerOf(ExtensionAnswer::toXml(data, -1));
  const ExtensionAnswer json = answerOf(ExtensionAnswer::toJson(data, 12));
  EXPECT_EQ(xml.format, "xml");
  EXPECT_EQ(json.format, "json");
  EXPECT_EQ(xml.fromRoom, -1);
  EXPECT_EQ(json.fromRoom, 12);
  // Comparing the whole record also covers the value types: 3 must stay a number, null must stay
  // null, and the empty object and empty list must not turn into each other.
  EXPECT_EQ(xml.data, data) << xml.data.fields().dump();
  EXPECT_EQ(json.data, data);
  EXPECT_EQ(xml.data.getText("_resultXML"), "<tabla><premio id='1'>Escalera ]]> real</premio></tabla>");
}

TEST(MessageDecoder, ReadsAnswersWrittenByOtherSerializers) {
  // Single or double quotes, array members out of order, a text in its own CDATA, a number as 1.5e3.
  const ExtensionAnswer a = answerOf(
      "<msg t=\"xt\"><body action=\"xtRes\" r=\"3\"><![CDATA[<dataObj><var n=\"_cmd\" t=\"s\">getFirstHand</var>"
      "<var n='_idPartida' t='n'>123</var><var n='big' t='n'>1.5e3</var><var n='flag' t='b'>0</var>"
      "<var n='on' t='b'>yes</var><var n='gone' t='x'></var>"
      "<obj o='cards' t='a'><var n='2' t='n'>30</var><var n='0' t='n'>10</var><var n='1' t='n'>20</var></obj>"
      "</dataObj>]]></body></msg>");
  EXPECT_EQ(a.fromRoom, 3);
  EXPECT_EQ(a.data.command(), "getFirstHand");
  EXPECT_EQ(a.data.getInt("_idPartida"), 123);
  EXPECT_EQ(a.data.getNumber("big"), 1500.0);
  // A boolean written as text is read by its content: "0" gives false and "yes" gives true.
  EXPECT_EQ(*a.data.find("flag"), false);
  EXPECT_EQ(*a.data.find("on"), true);
  EXPECT_TRUE(a.data.find("gone")->is_null());
  // The n attribute fixes the place of a member, not its order in the text: 2, 0, 1 holding 30,
  // 10, 20 become [10,20,30].
  EXPECT_EQ(*a.data.find("cards"), Value::parse("[10,20,30]"));
}

TEST(MessageDecoder, StringAnswersArePositional) {
  const ExtensionAnswer a = answerOf("%xt%getRanking%5%v1%%v3%");
  EXPECT_EQ(a.format, "str");
  EXPECT_EQ(a.fromRoom, 5);
  EXPECT_EQ(a.data.command(), "getRanking");
  // Fields are stored under their position as text. The command takes "0" and the room "1", so the
  // first real parameter is "2"; the empty one between "v1" and "v3" keeps its place as "3".
  EXPECT_EQ(a.data.getText("0"), "getRanking");
  EXPECT_EQ(a.data.getText("1"), "5");
  EXPECT_EQ(a.data.getText("2"), "v1");
  EXPECT_EQ(a.data.getText("3"), "");
  EXPECT_EQ(a.data.getText("4"), "v3");
  EXPECT_EQ(*ExtensionAnswer::toStr("getRanking", 5, {"v1", "", "v3"}), "%xt%getRanking%5%v1%%v3%");
}

TEST(MessageDecoder, MessagesAPeerMayIgnoreComeBackAsIgnored) {
  // Ignored is a success, so a caller can tell these from malformed input. The last entry differs
  // from a string answer in its first field, "other" instead of "xt".
  for (const char* m :
       {"", "<cross-domain-policy><allow-access-from domain='*' to-ports='9339' /></cross-domain-policy>",
        "<msg t='zz'><body action='x'/></msg>", "<msg t='xt'><body action='xtReq' r='1'/></msg>", "{\"t\":\"other\"}",
        "[1,2]", "hello", "%other%1%"}) {
    auto d = MessageDecoder::decodeFromServer(m);
    ASSERT_TRUE(d.ok()) << m << ": " << d.error().message;
    EXPECT_TRUE(std::holds_alternative<MessageDecoder::Ignored>(*d)) << m;
  }
  // Type 'sys' leads to a SystemMessage, while the unknown type 'zz' above is ignored.
  auto sys = MessageDecoder::decodeFromServer("<msg t='sys'><body action='uCount' r='1' u='3' s='0'></body></msg>");
  ASSERT_TRUE(sys.ok());
  EXPECT_EQ(std::get<SystemMessage>(*sys).action, "uCount");
}

TEST(MessageDecoder, HostileAnswersAreErrors) {
  // A correct envelope around the body leaves the fault inside the CDATA as the reason for the
  // error.
  const std::string xt = "<msg t='xt'><body action='xtRes' r='-1'><![CDATA[";
  const std::string end = "]]></body></msg>";
  const std::string cases[] = {
      "\xC3(",                                                       // not UTF-8
      "<msg t='xt'><body",                                           // truncated XML
      xt + "not xml" + end,                                          // body is no document
      xt + "<other/>" + end,                                         // not a dataObj
      xt + "<dataObj><var n='a' t='q'>1</var></dataObj>" + end,      // unknown type
      xt + "<dataObj><var n='a' t='n'>12abc</var></dataObj>" + end,  // bad number
      xt + "<dataObj><var n='a' t='n'>nan</var></dataObj>" + end,    // not finite
      xt + "<dataObj><obj o='a' t='z'></obj></dataObj>" + end,       // unknown container
      xt + "<dataObj><obj o='a' t='a'><var n='0' t='s'/><var n='0' t='s'/></obj></dataObj>" + end,  // index twice
      xt + "<dataObj><obj o='a' t='a'><var n='5' t='s'/></obj></dataObj>" + end,                    // index past end
      xt + "<dataObj><obj o='a' t='a'><var n='-1' t='s'/></obj></dataObj>" + end,                   // negative index
      xt + "<dataObj><blob/></dataObj>" + end,                                                      // unknown element
      xt + "<dataObj>" + nested("<obj o='a' t='o'>", "</obj>", 40, "") + "</dataObj>" + end,        // too deep
      "<msg t='xt'><body action='xtRes' r='one'><![CDATA[<dataObj/>]]></body></msg>",               // room not a number
      "{\"t\":\"xt\"",                                                                              // truncated JSON
      "{\"t\":\"xt\"}",                                                                             // no body
      "{\"t\":\"xt\",\"b\":{\"r\":-1}}",                                                            // no object
      "{\"t\":\"xt\",\"b\":{\"o\":[1]}}",                                // object is an array
      "{\"t\":\"xt\",\"b\":{\"r\":\"x\",\"o\":{}}}",                     // room not a number
      "{\"t\":\"xt\",\"b\":{\"r\":1e20,\"o\":{}}}",                      // room out of range
      "{\"t\":\"xt\",\"b\":{\"o\":" + nested("[", "]", 100, "") + "}}",  // too deep
      nested("{\"a\":", "}", 100000, "1"),                               // very deep, outside any answer
      "{\"t\":\"xt\",\"b\":{\"o\":{\"s\":\"\\ud800\"}}}",                // lone surrogate escape
      "%xt%",                                                            // no command
      "%xt%cmd%room%",                                                   // room not a number
  };
  for (const auto& m : cases) {
    auto d = MessageDecoder::decodeFromServer(m);
    // One case is 100000 levels deep, about 600000 characters, so the failure output is cut to
    // 120.
    EXPECT_FALSE(d.ok()) << m.substr(0, 120);
    if (!d.ok()) {
      EXPECT_FALSE(d.error().message.empty());
    }
  }
}

TEST(MessageDecoder, DeepButAllowedNestingStillDecodes) {
  // kMaxDepth nested objects inside the dataObj must still pass, which pins the limit from below;
  // the 40 levels in the refused cases pin it from above.
  const std::string inner = nested("<obj o='a' t='o'>", "</obj>", DataObject::kMaxDepth, "");
  auto d = MessageDecoder::decodeFromServer("<msg t='xt'><body action='xtRes' r='-1'><![CDATA[<dataObj>" + inner +
                                            "</dataObj>]]></body></msg>");
  EXPECT_TRUE(d.ok()) << d.error().message;
}

TEST(MessageDecoder, ServerSideDecodesRequestsAndSystemMessages) {
  // In the client direction the text names an extension and then a command, so "ext" precedes
  // "cmd", whereas a server answer starts with the command.
  auto req = MessageDecoder::decodeFromClient("%xt%ext%cmd%4%a%b%");
  ASSERT_TRUE(req.ok());
  EXPECT_EQ(std::get<ExtensionRequest>(*req), (ExtensionRequest{"ext", "cmd", 4, {"a", "b"}}));
  auto login = MessageDecoder::decodeFromClient(SystemMessage::login("z", "n", "p"));
  ASSERT_TRUE(login.ok());
  EXPECT_EQ(std::get<SystemMessage>(*login).name, "n");
  auto policy = MessageDecoder::decodeFromClient("<policy-file-request/>");
  ASSERT_TRUE(policy.ok());
  EXPECT_EQ(std::get<MessageDecoder::Ignored>(*policy).what, "policy-file-request");
  // An answer sent to the server is not something it acts on.
  auto answer = MessageDecoder::decodeFromClient(ExtensionAnswer::toXml(SfsObject(), -1));
  ASSERT_TRUE(answer.ok());
  EXPECT_TRUE(std::holds_alternative<MessageDecoder::Ignored>(*answer));
  for (const char* m : {"%xt%e%c%x%", "\xFF", "<msg"}) EXPECT_FALSE(MessageDecoder::decodeFromClient(m).ok()) << m;
}
