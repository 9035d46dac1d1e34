/*
 * Holds the stage's pay table in one static shared pointer and reads prizes, bets, wild ranks and
 * guide text from the XML on each call. `parse` and `setResult` replace the pointer and `reset`
 * puts the placeholder back. The old document is left untouched by a replacement, so whoever took
 * it from `document` can go on reading it.
 */
#include "games/videopoker/model/serverdata/TableData.hpp"

#include <algorithm>
#include <sstream>

#include "games/videopoker/model/entities/ServerXml.hpp"
#include "platform/base/Text.hpp"

namespace games::videopoker::model::serverdata {

namespace {

using entities::ServerXml;

// Shown before the stage's own table arrives. Its rows are `pr`, not `premio`, on purpose: no
// reader takes them for prizes of the stage.
constexpr std::string_view PLACEHOLDER = R"(<paytable>
  <pr name="Jacks or Better"><bet>1</bet><bet>2</bet><bet>3</bet><bet>4</bet><bet>5</bet></pr>
  <pr name="Two Pairs"><bet>2</bet><bet>4</bet><bet>6</bet><bet>8</bet><bet>10</bet></pr>
  <pr name="Three of a Kind"><bet>3</bet><bet>6</bet><bet>9</bet><bet>12</bet><bet>15</bet></pr>
  <pr name="Straight"><bet>4</bet><bet>8</bet><bet>12</bet><bet>16</bet><bet>20</bet></pr>
  <pr name="Flush"><bet>6</bet><bet>12</bet><bet>18</bet><bet>24</bet><bet>30</bet></pr>
  <pr name="Full House"><bet>9</bet><bet>18</bet><bet>27</bet><bet>36</bet><bet>45</bet></pr>
  <pr name="Four of a Kind"><bet>25</bet><bet>50</bet><bet>75</bet><bet>100</bet><bet>125</bet></pr>
  <pr name="Straight Flush"><bet>50</bet><bet>100</bet><bet>150</bet><bet>200</bet><bet>250</bet></pr>
  <pr name="Royal Flush"><bet>250</bet><bet>500</bet><bet>750</bet><bet>1000</bet><bet>4000</bet></pr>
</paytable>)";

// Parsed on first use and shared from then on, so each `reset` hands back the same document.
std::shared_ptr<const pugi::xml_document> placeholder() {
  static const std::shared_ptr<const pugi::xml_document> table = [] {
    auto document = std::make_shared<pugi::xml_document>();
    document->load_buffer(PLACEHOLDER.data(), PLACEHOLDER.size());
    return document;
  }();
  return table;
}

// Returns a reference so that the writers below can assign through it. Being a local static, it
// starts as the placeholder on first use, whatever order the program's other statics are set up
// in.
std::shared_ptr<const pugi::xml_document>& current() {
  static std::shared_ptr<const pugi::xml_document> table = placeholder();
  return table;
}

}  // namespace

std::shared_ptr<const pugi::xml_document> TableData::document() { return current(); }

void TableData::setResult(std::shared_ptr<const pugi::xml_document> table) {
  // Null is ignored because `result` dereferences the pointer without a check.
  if (table) current() = std::move(table);
}

platform::base::Status TableData::parse(std::string_view text) {
  auto parsed = ServerXml::parse(text);
  if (!parsed) return parsed.error();
  current() = std::move(*parsed);
  return platform::base::okStatus();
}

void TableData::reset() { current() = placeholder(); }

std::vector<pugi::xml_node> TableData::getPrizeData() { return ServerXml::descendants(result(), "premio"); }

std::vector<pugi::xml_node> TableData::getBetLadder() {
  std::vector<pugi::xml_node> ladder;
  // Takes only direct children of a `bets` element, so the `bet` cells inside prize rows stay out
  // of the ladder.
  for (auto bets : ServerXml::descendants(result(), "bets"))
    for (auto bet : bets.children("bet")) ladder.push_back(bet);
  return ladder;
}

std::vector<int> TableData::getWildcards() {
  std::vector<int> ranks;
  std::string_view list = result().document_element().attribute("wildcard").value();
  while (!list.empty()) {
    // For "0, 12," the first pass reads 0, the second trims " 12" to 12, and the trailing comma
    // leaves an empty list, which ends the loop.
    const auto comma = list.find(',');
    // A blank or non-numeric item (an empty attribute, a trailing comma, a word) names no rank; it
    // is not rank 0, the kings.
    if (const auto rank = platform::base::parseNumber<int>(platform::base::trim(list.substr(0, comma))))
      ranks.push_back(*rank);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return ranks;
}

bool TableData::isWildcard(int cardCode) {
  // Codes outside the deck are turned away first: -1 would otherwise give rank 0 and match a wild
  // king.
  if (cardCode < 0 || cardCode > 51) return false;
  const auto ranks = getWildcards();
  // The remainder drops the suit: code 12 gives 13 mod 13 = 0, a king, and code 13 gives 14 mod 13
  // = 1, an ace.
  return std::find(ranks.begin(), ranks.end(), (cardCode + 1) % 13) != ranks.end();
}

std::string TableData::getInstructions() {
  std::string html;
  for (auto part : result().document_element().child("instructions").children()) {
    // The parser has already resolved escapes in these nodes, so their value is appended as it
    // stands.
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
      html += part.value();
      continue;
    }
    // Markup written straight into the element (not escaped, not in CDATA) is handed on as text.
    std::ostringstream markup;
    // Raw format adds no indentation or line breaks of its own to the text.
    part.print(markup, "", pugi::format_raw);
    html += markup.str();
  }
  return html;
}

}  // namespace games::videopoker::model::serverdata
