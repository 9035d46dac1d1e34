/*
 * Writes an extension's answer in each of its three wire formats; the string one can fail, so it
 * alone returns a Result.
 */
#include "platform/sfs/protocol/ExtensionAnswer.hpp"

#include "platform/sfs/protocol/DataObject.hpp"
#include "platform/sfs/protocol/StringMessage.hpp"
#include "platform/sfs/protocol/XmlText.hpp"

namespace platform::sfs::protocol {

// The encoded record goes in as CDATA, so its own markup travels as plain text of the body.
std::string ExtensionAnswer::toXml(const SfsObject& data, int fromRoom) {
  return "<msg t='xt'><body action='xtRes' r='" + std::to_string(fromRoom) + "'>" +
         XmlText::cdata(DataObject::encode(data)) + "</body></msg>";
}

std::string ExtensionAnswer::toJson(const SfsObject& data, int fromRoom) {
  // A braced list made up only of pairs that start with a string becomes a JSON object, here at
  // both levels.
  SfsObject::Value message = {{"t", "xt"}, {"b", {{"r", fromRoom}, {"o", data.fields()}}}};
  // Texts that are not valid UTF-8 cannot be written as JSON; replace rather than throw.
  return message.dump(-1, ' ', false, SfsObject::Value::error_handler_t::replace);
}

base::Result<std::string> ExtensionAnswer::toStr(std::string_view command, int fromRoom,
                                                 const std::vector<std::string>& values, char separator) {
  // Needs a name of its own: fields holds views, so the text must live until join has run.
  const std::string room = std::to_string(fromRoom);
  std::vector<std::string_view> fields{"xt", command, room};
  for (const auto& v : values) fields.emplace_back(v);
  return StringMessage::join(fields, separator);
}

}  // namespace platform::sfs::protocol
