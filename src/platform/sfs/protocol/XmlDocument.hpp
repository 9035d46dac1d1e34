#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::sfs::protocol {

/** pugixml set up for protocol messages: texts kept byte for byte, entities undone, no DTD processing. */
class XmlDocument {
 public:
  static constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

  /** Parses the whole text as one document with a root element. */
  static base::Status load(pugi::xml_document& doc, std::string_view xml);
  /** The element's text: its text and CDATA children joined. */
  static std::string textOf(const pugi::xml_node& node);
};

}  // namespace platform::sfs::protocol
