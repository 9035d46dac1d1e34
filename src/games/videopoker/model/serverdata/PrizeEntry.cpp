/*
 * Copies one pay-table row out of its XML node into owned values, so the entry does not depend on
 * the document; missing attributes give 0 or empty text.
 */
#include "games/videopoker/model/serverdata/PrizeEntry.hpp"

namespace games::videopoker::model::serverdata {

PrizeEntry::PrizeEntry(const pugi::xml_node& premio)
    : id(premio.attribute("id").as_int()),
      name(premio.attribute("name").as_string()),
      desc(premio.attribute("desc").as_string()) {
  for (const auto& bet : premio.children("bet")) payouts.emplace_back(bet.text().as_string());
}

}  // namespace games::videopoker::model::serverdata
