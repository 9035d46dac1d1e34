/*
 * Writes an extension answer as outgoing text in one of two formats: JSON through a record built
 * from the fields, XML straight from them. The size hint is worked out from the field names and
 * string values before either writer runs.
 */
#include "server/app/AnswerMessage.hpp"

#include <variant>

#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"
#include "server/app/AnswerXml.hpp"

namespace server::app {

using platform::sfs::protocol::SfsObject;

namespace {

SfsObject toRecord(const ext::Answer& answer) {
  SfsObject record;
  for (const auto& field : answer.fields()) {
    std::visit([&](const auto& v) { record.set(field.first, SfsObject::Value(v)); }, field.second);
  }
  return record;
}

/** What a message and a field take around their names and values, in either format. */
constexpr std::size_t kFrame = 80;
constexpr std::size_t kPerField = 24;

}  // namespace

std::size_t AnswerMessage::sizeHint() const {
  std::size_t size = kFrame;
  for (const auto& [name, value] : _answer.fields()) {
    const auto* text = std::get_if<std::string>(&value);
    // Escaping is not counted, so the text may outgrow the hint. A field "n" holding "abc" adds 1
    // + 24 + 3 = 28.
    size += name.size() + kPerField + (text ? text->size() : 0);
  }
  return size;
}

void AnswerMessage::appendTo(std::string& bytes) const {
  if (_format == core::AnswerFormat::Json) {
    bytes += platform::sfs::protocol::ExtensionAnswer::toJson(toRecord(_answer), _fromRoom);
  } else {
    appendXmlAnswer(bytes, _answer, _fromRoom);
  }
}

}  // namespace server::app
