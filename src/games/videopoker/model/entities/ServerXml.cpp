/*
 * Parses server XML into a shared document and searches it by element name. Both searches use one
 * iterative walk and differ only in whether the visitor lets it continue after a match. The nodes
 * they return are handles into the document, so the caller must keep the document alive while
 * using them.
 */
#include "games/videopoker/model/entities/ServerXml.hpp"

#include <string>

#include "framework/error/Errors.hpp"
#include "games/videopoker/model/entities/LenientNumber.hpp"

namespace games::videopoker::model::entities {

namespace {

// Walks the subtree below `root` in document order without recursion; stops when visit returns false.
template <typename Visit>
void walk(pugi::xml_node root, Visit visit) {
  pugi::xml_node node = root.first_child();
  while (node) {
    // Text nodes are stepped over without being shown to the visitor.
    if (node.type() == pugi::node_element && !visit(node)) return;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    // The climb for a next sibling ends at root, which keeps the walk from straying into root's
    // own siblings.
    if (!node || node == root) return;
    node = node.next_sibling();
  }
}

}  // namespace

platform::base::Result<ServerXml::Document> ServerXml::parse(std::string_view text) {
  auto document = std::make_shared<pugi::xml_document>();
  // load_buffer works on its own copy, so the caller's text need not outlive this call.
  const auto result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result)
    return platform::base::Error{
        framework::error::Errors::GENERAL_ERROR,
        std::string("malformed XML at byte ") + std::to_string(result.offset) + ": " + result.description()};
  if (!document->document_element())
    return platform::base::Error{framework::error::Errors::GENERAL_ERROR, "XML without a root element"};
  return document;
}

ServerXml::Document ServerXml::emptyDocument() { return std::make_shared<pugi::xml_document>(); }

std::vector<pugi::xml_node> ServerXml::descendants(pugi::xml_node node, std::string_view name) {
  std::vector<pugi::xml_node> found;
  walk(node, [&](pugi::xml_node element) {
    if (name == element.name()) found.push_back(element);
    return true;
  });
  return found;
}

pugi::xml_node ServerXml::firstDescendant(pugi::xml_node node, std::string_view name) {
  pugi::xml_node found;
  walk(node, [&](pugi::xml_node element) {
    if (name != element.name()) return true;
    found = element;
    // Returning false ends the walk at the first match, leaving the rest of the tree unvisited.
    return false;
  });
  return found;
}

// child_value is the element's own direct text, and is empty for an element without any, which
// reads as 0.
int ServerXml::intOf(pugi::xml_node node) { return node ? LenientNumber::toInt(node.child_value()) : 0; }

int ServerXml::intOf(pugi::xml_attribute attribute) { return attribute ? LenientNumber::toInt(attribute.value()) : 0; }

}  // namespace games::videopoker::model::entities
