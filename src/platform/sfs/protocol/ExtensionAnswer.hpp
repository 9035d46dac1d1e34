#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/sfs/protocol/SfsObject.hpp"

namespace platform::sfs::protocol {

/**
 * An extension's answer as the client hands it on: the record of named fields, the format it came
 * in ("xml", "json" or "str") and the room it was sent from (-1 for the zone).
 *
 * XML: `<msg t='xt'><body action='xtRes' r='-1'><![CDATA[<dataObj>…</dataObj>]]></body></msg>`.
 * JSON: `{"t":"xt","b":{"r":-1,"o":{…}}}`.
 * String: `%xt%CMD%ROOM%v1%…%`, decoded as fields "0" (the command), "1" (the room), "2"… (the values),
 * plus `_cmd`, since the format has no names.
 */
struct ExtensionAnswer {
  SfsObject data;
  std::string format;
  int fromRoom = -1;

  static std::string toXml(const SfsObject& data, int fromRoom);
  static std::string toJson(const SfsObject& data, int fromRoom);
  static base::Result<std::string> toStr(std::string_view command, int fromRoom, const std::vector<std::string>& values,
                                         char separator = '%');
};

}  // namespace platform::sfs::protocol
