/*
 * Builds an extension request as separated text and parses such text back, with the same field
 * order both ways.
 */
#include "platform/sfs/protocol/ExtensionRequest.hpp"

#include "platform/sfs/protocol/ProtocolError.hpp"
#include "platform/sfs/protocol/StringMessage.hpp"

namespace platform::sfs::protocol {

base::Result<std::string> ExtensionRequest::build(char separator) const {
  // Kept in a variable because fields only views it until the join.
  const std::string room = std::to_string(roomId);
  std::vector<std::string_view> fields{"xt", extension, command, room};
  for (const auto& p : params) fields.emplace_back(p);
  return StringMessage::join(fields, separator);
}

base::Result<ExtensionRequest> ExtensionRequest::parse(std::string_view message, char separator) {
  auto fields = StringMessage::split(message, separator);
  if (!fields) return fields.error();
  auto& f = *fields;
  // Four fields are the least: the xt mark, extension, command and room. Parameters start at index
  // 4, so xt, shop, buy, 5, a gives one, and four fields give none.
  if (f.size() < 4 || f[0] != "xt") return base::Error{kMalformedMessage, "not an extension request"};
  auto room = StringMessage::roomId(f[3]);
  if (!room) return room.error();
  ExtensionRequest r;
  r.extension = std::move(f[1]);
  r.command = std::move(f[2]);
  r.roomId = *room;
  r.params.assign(std::make_move_iterator(f.begin() + 4), std::make_move_iterator(f.end()));
  return r;
}

}  // namespace platform::sfs::protocol
