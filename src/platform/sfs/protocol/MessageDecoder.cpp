/*
 * Decodes one whole message into a variant holding a system message, an extension answer or
 * request, or an `Ignored` note. Both public entry points check the UTF-8 first, then let the
 * first character choose the XML, JSON or string path, and the helpers hand their errors up
 * unchanged. XML from either direction goes through one template, while JSON is decoded only when
 * it comes from a server. All three answer paths fill the same `ExtensionAnswer`, whose `format`
 * records which path was taken.
 */
#include "platform/sfs/protocol/MessageDecoder.hpp"

#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

#include "platform/sfs/protocol/DataObject.hpp"
#include "platform/sfs/protocol/ProtocolError.hpp"
#include "platform/sfs/protocol/StringMessage.hpp"
#include "platform/sfs/protocol/Utf8.hpp"
#include "platform/sfs/protocol/XmlDocument.hpp"

namespace platform::sfs::protocol {

namespace {

using Value = SfsObject::Value;

// Refuses deep nesting before the JSON parser sees it; strings are skipped so brackets in them don't count.
bool jsonDepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  // Counts brackets without matching their kinds, which is left to the parser. With a limit of 32,
  // the 33rd bracket open at once ends the scan.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so the quote in `\"` does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

base::Result<Value> parseJson(std::string_view text) {
  if (!jsonDepthWithin(text, MessageDecoder::kMaxJsonDepth))
    return base::Error{kTooDeep, "JSON message nested too deeply"};
  // With exceptions off, a syntax error yields a discarded value instead of a throw, so it must be
  // tested before use.
  Value v = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return base::Error{kMalformedJson, "malformed JSON message"};
  return v;
}

base::Result<MessageDecoder::FromServer> jsonFromServer(std::string_view message) {
  auto parsed = parseJson(message);
  if (!parsed) return parsed.error();
  const Value& v = *parsed;
  // The `contains` test has to come before `v["t"]`: looking up a missing key with `operator[]` on
  // a const JSON value is undefined. Past this point the message claims to be an extension answer,
  // so a missing part is an error and no longer `Ignored`.
  if (!v.is_object() || !v.contains("t") || v["t"] != "xt")
    return MessageDecoder::FromServer(MessageDecoder::Ignored{"json"});
  const auto b = v.find("b");
  if (b == v.end() || !b->is_object()) return base::Error{kMalformedMessage, "JSON answer without a body"};
  const auto o = b->find("o");
  if (o == b->end() || !o->is_object()) return base::Error{kMalformedMessage, "JSON answer without an object"};
  ExtensionAnswer a;
  a.format = "json";
  // A missing room leaves `fromRoom` at its default, but a present one must be a whole number.
  // `integerOf` takes 5 and the text "5" alike and refuses null. The range is checked before the
  // cast narrows 64 bits to int.
  if (const auto r = b->find("r"); r != b->end()) {
    const auto room = SfsObject::integerOf(*r);
    if (!room || *room < INT32_MIN || *room > INT32_MAX)
      return base::Error{kMalformedMessage, "JSON answer room is not a number"};
    a.fromRoom = static_cast<int>(*room);
  }
  a.data = SfsObject(*o);
  return MessageDecoder::FromServer(std::move(a));
}

base::Result<MessageDecoder::FromServer> xtResFromBody(const pugi::xml_node& body) {
  ExtensionAnswer a;
  a.format = "xml";
  if (const pugi::xml_attribute r = body.attribute("r")) {
    auto room = StringMessage::roomId(r.value());
    if (!room) return room.error();
    a.fromRoom = *room;
  }
  // The record travels as text inside `<body>`, so it is decoded in a second step after the outer
  // XML has been parsed.
  auto data = DataObject::decode(XmlDocument::textOf(body));
  if (!data) return data.error();
  a.data = std::move(*data);
  return MessageDecoder::FromServer(std::move(a));
}

template <typename Out>
base::Result<Out> xmlMessage(std::string_view message, bool fromServer) {
  pugi::xml_document doc;
  if (auto loaded = XmlDocument::load(doc, message); !loaded) return loaded.error();
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "msg") != 0) return Out(MessageDecoder::Ignored{std::string(root.name()).substr(0, 40)});
  // This view points into memory owned by `doc`, so anything returned from here has to copy it, as
  // the `Ignored` text below does.
  const std::string_view t = root.attribute("t").value();
  const pugi::xml_node body = root.child("body");
  if (t == "sys") {
    auto sys = SystemMessage::fromBody(body);
    if (!sys) return sys.error();
    return Out(std::move(*sys));
  }
  // `FromClient` has no `ExtensionAnswer` alternative, so this branch must be dropped at compile
  // time for it. A client's `xt` message in XML therefore ends as `Ignored`.
  if constexpr (std::is_same_v<Out, MessageDecoder::FromServer>) {
    if (fromServer && t == "xt" && std::strcmp(body.attribute("action").value(), "xtRes") == 0)
      return xtResFromBody(body);
  }
  return Out(MessageDecoder::Ignored{"msg t='" + std::string(t.substr(0, 10)) + "'"});
}

base::Result<MessageDecoder::FromServer> strFromServer(std::string_view message, char separator) {
  auto fields = StringMessage::split(message, separator);
  if (!fields) return fields.error();
  auto& f = *fields;
  if (f.empty() || f[0] != "xt") return MessageDecoder::FromServer(MessageDecoder::Ignored{"str"});
  if (f.size() < 3) return base::Error{kMalformedMessage, "string answer without command and room"};
  auto room = StringMessage::roomId(f[2]);
  if (!room) return room.error();
  ExtensionAnswer a;
  a.format = "str";
  a.fromRoom = *room;
  // `_cmd` must be set before the loop, which moves `f[1]` away. Numbering starts at the command:
  // `%xt%buy%5%a%` gives `_cmd`="buy", "0"="buy", "1"="5", "2"="a", so the first real parameter is
  // field "2".
  a.data.set("_cmd", f[1]);
  for (std::size_t i = 1; i < f.size(); ++i) a.data.set(std::to_string(i - 1), std::move(f[i]));
  return MessageDecoder::FromServer(std::move(a));
}

base::Status checkText(std::string_view message) {
  if (!Utf8::isValid(message)) return base::Error{kBadUtf8, "message is not valid UTF-8"};
  return base::okStatus();
}

}  // namespace

base::Result<MessageDecoder::FromServer> MessageDecoder::decodeFromServer(std::string_view message, char separator) {
  if (auto ok = checkText(message); !ok) return ok.error();
  // Has to precede the `front()` calls, which are undefined on an empty view.
  if (message.empty()) return FromServer(Ignored{"empty"});
  if (message.front() == '<') return xmlMessage<FromServer>(message, true);
  if (message.front() == '{') return jsonFromServer(message);
  // Tested after `<` and `{`, so a separator equal to either of those would never reach the string
  // path.
  if (message.front() == separator) return strFromServer(message, separator);
  return FromServer(Ignored{"unknown format"});
}

base::Result<MessageDecoder::FromClient> MessageDecoder::decodeFromClient(std::string_view message, char separator) {
  if (auto ok = checkText(message); !ok) return ok.error();
  if (message.empty()) return FromClient(Ignored{"empty"});
  if (message.front() == '<') return xmlMessage<FromClient>(message, false);
  if (message.front() == separator) {
    auto request = ExtensionRequest::parse(message, separator);
    if (!request) return request.error();
    return FromClient(std::move(*request));
  }
  return FromClient(Ignored{message.front() == '{' ? "json" : "unknown format"});
}

}  // namespace platform::sfs::protocol
