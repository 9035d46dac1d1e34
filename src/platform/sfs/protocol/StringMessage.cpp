/*
 * Splits and joins the separator-enclosed string format and reads its room ids. Without escaping,
 * `split` can treat every inner separator as a boundary, and `join` must refuse fields that would
 * add one.
 */
#include "platform/sfs/protocol/StringMessage.hpp"

#include "platform/base/Text.hpp"
#include "platform/sfs/protocol/ProtocolError.hpp"

namespace platform::sfs::protocol {

base::Result<std::vector<std::string>> StringMessage::split(std::string_view message, char separator) {
  // The size test stops a lone `%` from serving as both the opening and the closing separator.
  if (message.size() < 2 || message.front() != separator || message.back() != separator)
    return base::Error{kMalformedMessage, "string message not enclosed in separators"};
  message = message.substr(1, message.size() - 2);
  std::vector<std::string> fields;
  // Empty fields are kept, so positions stay meaningful: `%a%%b%` gives "a", "" and "b", and `%%`
  // gives one empty field.
  for (;;) {
    const std::size_t at = message.find(separator);
    fields.emplace_back(message.substr(0, at));
    if (at == std::string_view::npos) break;
    message.remove_prefix(at + 1);
  }
  return fields;
}

base::Result<std::string> StringMessage::join(const std::vector<std::string_view>& fields, char separator) {
  std::string out(1, separator);
  for (std::string_view f : fields) {
    if (f.find(separator) != std::string_view::npos)
      return base::Error{kUnsafeField, "a field holds the separator '" + std::string(1, separator) + "'"};
    if (f.find('\0') != std::string_view::npos) return base::Error{kUnsafeField, "a field holds a NUL byte"};
    out.append(f);
    out.push_back(separator);
  }
  return out;
}

base::Result<int> StringMessage::roomId(std::string_view field) {
  const auto v = base::parseNumber<int>(field);
  if (!v) return base::Error{kMalformedMessage, "room id is not a number"};
  return *v;
}

}  // namespace platform::sfs::protocol
