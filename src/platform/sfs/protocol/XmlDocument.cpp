/*
 * Fills a pugixml document owned by the caller and reads element text back from it; parse failures
 * come back as a kMalformedXml status.
 */
#include "platform/sfs/protocol/XmlDocument.hpp"

#include "platform/sfs/protocol/ProtocolError.hpp"

namespace platform::sfs::protocol {

base::Status XmlDocument::load(pugi::xml_document& doc, std::string_view xml) {
  const pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), kParseFlags, pugi::encoding_utf8);
  if (!r) return base::Error{kMalformedXml, std::string("malformed XML: ") + r.description()};
  if (!doc.document_element()) return base::Error{kMalformedXml, "malformed XML: no root element"};
  return base::okStatus();
}

std::string XmlDocument::textOf(const pugi::xml_node& node) {
  std::string text;
  // Looks at direct children only: "x", a nested element holding "y", then CDATA "z" give "xz".
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

}  // namespace platform::sfs::protocol
