#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace games::videopoker::model::serverdata {

/** One `premio` entry of the pay table as the views show it: id, name, description and payouts. */
struct PrizeEntry {
  explicit PrizeEntry(const pugi::xml_node& premio);

  int id = 0;
  std::string name;
  std::string desc;
  /** The texts of its `bet` children, in ladder order. */
  std::vector<std::string> payouts;
};

}  // namespace games::videopoker::model::serverdata
