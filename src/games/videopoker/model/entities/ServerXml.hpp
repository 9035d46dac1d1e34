#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/Result.hpp"

namespace games::videopoker::model::entities {

/**
 * The server's XML documents (pay tables, hands, challenge configurations, the shop catalogue),
 * parsed and searched as their readers need: descendants in document order at any depth, numbers
 * read leniently (a missing element or attribute reads 0). No document type or external entity is
 * ever processed. Searches walk the tree without recursion, so depth cannot exhaust the stack.
 */
class ServerXml {
 public:
  using Document = std::shared_ptr<pugi::xml_document>;

  /** Parses XML text; malformed text or a document without an element is an error naming the fault. */
  static platform::base::Result<Document> parse(std::string_view text);
  /** An empty document. */
  static Document emptyDocument();

  /** Every element named `name` below `node`, at any depth, in document order. */
  static std::vector<pugi::xml_node> descendants(pugi::xml_node node, std::string_view name);
  /** The first such element, or an empty node. */
  static pugi::xml_node firstDescendant(pugi::xml_node node, std::string_view name);

  /** The element's text as a whole number; 0 for an empty node or a text that is no number. */
  static int intOf(pugi::xml_node node);
  /** The attribute's value as a whole number; 0 when it is absent or no number. */
  static int intOf(pugi::xml_attribute attribute);
};

}  // namespace games::videopoker::model::entities
