/*
 * Converts records to and from the XML object format, each way by a pair of functions that call
 * one another. Decoding alternates between container and childValue for each nested object or
 * array, and the first bad part rejects the whole record. Encoding alternates between
 * encodeMembers and encodeValue, which append to one string.
 */
#include "platform/sfs/protocol/DataObject.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/Text.hpp"
#include "platform/sfs/protocol/ProtocolError.hpp"
#include "platform/sfs/protocol/XmlDocument.hpp"
#include "platform/sfs/protocol/XmlText.hpp"

namespace platform::sfs::protocol {

namespace {

using Value = SfsObject::Value;

base::Error malformed(const std::string& why) { return base::Error{kMalformedMessage, "malformed dataObj: " + why}; }

// The integer form is tried first so that large whole numbers stay exact: 9007199254740993 read as
// a double would become 9007199254740992.
base::Result<Value> numberOf(const std::string& text) {
  if (const auto i = base::parseNumber<std::int64_t>(text)) return Value(*i);
  if (const auto d = base::parseNumber<double>(text)) return Value(*d);
  return malformed("'" + text.substr(0, 40) + "' is not a number");
}

// For a boolean only "0" is false, so an empty text or "false" reads as true. For null the text is
// ignored. A missing type attribute reads as an empty string and is refused as unknown.
base::Result<Value> varValue(const pugi::xml_node& var) {
  const std::string type = var.attribute("t").value();
  std::string text = XmlDocument::textOf(var);
  if (type == "s") return Value(std::move(text));
  if (type == "n") return numberOf(text);
  if (type == "b") return Value(text != "0");
  if (type == "x") return Value(nullptr);
  return malformed("unknown value type '" + type.substr(0, 10) + "'");
}

base::Result<Value> container(const pugi::xml_node& node, bool isArray, int depth);

// The value of one <var> or <obj> child, with the key it is stored under.
base::Result<Value> childValue(const pugi::xml_node& child, int depth, std::string& key) {
  const std::string_view name = child.name();
  if (name == "var") {
    key = child.attribute("n").value();
    return varValue(child);
  }
  if (name == "obj") {
    key = child.attribute("o").value();
    const std::string_view t = child.attribute("t").value();
    if (t != "o" && t != "a") return malformed("unknown container type");
    return container(child, t == "a", depth + 1);
  }
  return malformed("unexpected element <" + std::string(name.substr(0, 20)) + ">");
}

// The root is depth 0 and each nested obj adds one, so with a limit of 32 the 33rd level down is
// refused before its children are read. Elements are counted first because the count sets an
// array's size and the bound for its indexes.
base::Result<Value> container(const pugi::xml_node& node, bool isArray, int depth) {
  if (depth > DataObject::kMaxDepth) return base::Error{kTooDeep, "dataObj nested too deeply"};
  std::size_t count = 0;
  for (auto child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) ++count;
  Value out = isArray ? Value::array() : Value::object();
  if (isArray) out.get_ref<Value::array_t&>().resize(count);
  std::vector<bool> filled(isArray ? count : 0, false);
  for (auto child = node.first_child(); child; child = child.next_sibling()) {
    // Text and comments between the elements are not members and were not counted either.
    if (child.type() != pugi::node_element) continue;
    std::string key;
    auto value = childValue(child, depth, key);
    if (!value) return value.error();
    if (!isArray) {
      // When a key occurs twice, the later value replaces the earlier one.
      out[key] = std::move(*value);
      continue;
    }
    // Members carry their index; the serializer may walk them in any order.
    const auto at = base::parseNumber<std::size_t>(key);
    // With every index below the count and none used twice, all slots end up filled. Two members
    // named 1 and 0 are put in order; 0 and 2 are refused, as 2 is not below 2. The size comes
    // from the elements present, so a huge index cannot force a huge allocation.
    if (!at || *at >= count || filled[*at]) return malformed("bad array index '" + key.substr(0, 20) + "'");
    const std::size_t index = *at;
    filled[index] = true;
    out[index] = std::move(*value);
  }
  return out;
}

std::string numberText(const Value& v) {
  // Signed and unsigned are kept apart because an unsigned value above the int64 maximum would
  // turn negative if read as signed.
  if (v.is_number_integer())
    return v.is_number_unsigned() ? std::to_string(v.get<std::uint64_t>()) : std::to_string(v.get<std::int64_t>());
  return SfsObject::textOf(v);
}

void encodeValue(std::string& out, const std::string& key, const Value& v, bool inArray);

// Array members get their position as key, "0", "1" and so on, which is what container reads back
// as the index.
void encodeMembers(std::string& out, const Value& v) {
  if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i) encodeValue(out, std::to_string(i), v[i], true);
  } else {
    for (const auto& [key, member] : v.items()) encodeValue(out, key, member, false);
  }
}

void encodeValue(std::string& out, const std::string& key, const Value& v, bool /*inArray*/) {
  // The key goes between single quotes in the attribute, so it must be escaped first.
  const std::string k = XmlText::escape(key);
  if (v.is_object() || v.is_array()) {
    out += "<obj o='" + k + "' t='" + (v.is_array() ? "a" : "o") + "'>";
    encodeMembers(out, v);
    out += "</obj>";
    return;
  }
  // Null keeps this type with an empty text, as does any kind not matched below.
  const char* type = "x";
  std::string text;
  if (v.is_string()) {
    type = "s";
    text = XmlText::escape(v.get_ref<const std::string&>());
  } else if (v.is_boolean()) {
    type = "b";
    text = v.get<bool>() ? "1" : "0";
  } else if (v.is_number()) {
    text = numberText(v);
    type = text.empty() ? "x" : "n";  // a non-finite number has no written form
  }
  out += "<var n='" + k + "' t='" + type + "'>" + text + "</var>";
}

}  // namespace

base::Result<SfsObject> DataObject::decode(std::string_view xml) {
  pugi::xml_document doc;
  if (auto loaded = XmlDocument::load(doc, xml); !loaded) return loaded.error();
  const pugi::xml_node root = doc.document_element();
  // A document without a root element yields an empty name here and is refused too.
  if (std::strcmp(root.name(), "dataObj") != 0) return malformed("root is not <dataObj>");
  // The root is read as an object whatever its attributes say.
  auto fields = container(root, false, 0);
  if (!fields) return fields.error();
  return SfsObject(std::move(*fields));
}

std::string DataObject::encode(const SfsObject& record) {
  std::string out = "<dataObj>";
  encodeMembers(out, record.fields());
  out += "</dataObj>";
  return out;
}

}  // namespace platform::sfs::protocol
