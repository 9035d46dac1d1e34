#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/Result.hpp"

namespace games::videopoker::model::serverdata {

/**
 * The current stage's pay table (all static): the XML of the last stage-information answer, replaced
 * whole by each one. Until the first answer it holds a built-in placeholder of nine `pr` rows, in
 * which every reader below finds no prizes and no bets. Readers read it afresh each time.
 *
 * @warning Nodes handed out belong to the current document: they stay valid until the next
 * `setResult`, `parse` or `reset`. Keep `document()` to hold a table longer.
 */
class TableData {
 public:
  static const pugi::xml_document& result() { return *document(); }
  static std::shared_ptr<const pugi::xml_document> document();
  /** Replaces the table; none keeps the current one. */
  static void setResult(std::shared_ptr<const pugi::xml_document> table);
  /** Replaces the table with the parsed text; malformed text is an error and keeps the current table. */
  static platform::base::Status parse(std::string_view text);
  /** Back to the built-in placeholder. */
  static void reset();

  /** Every `premio` element anywhere, in document order: increasing value, the last the top prize. */
  static std::vector<pugi::xml_node> getPrizeData();
  /** Every `bet` child of every `bets` element anywhere: the bet ladder, column `id` 0 to 4. */
  static std::vector<pugi::xml_node> getBetLadder();
  /** The rank numbers of the root's `wildcard` list ((code + 1) mod 13: 1 aces ... 11 jacks, 12 queens, 0 kings). */
  static std::vector<int> getWildcards();
  /** Whether the card of this code is wild in the current table. */
  static bool isWildcard(int cardCode);
  /** The HTML text of the root's `instructions`, shown by the guide. */
  static std::string getInstructions();
};

}  // namespace games::videopoker::model::serverdata
