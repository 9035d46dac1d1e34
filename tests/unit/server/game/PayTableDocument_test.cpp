/*
 * Checks the XML documents that carry a pay table and a dealt hand. The documents are written as
 * text and parsed again with pugixml, then compared with the table or content they came from. For
 * the hand, a second test also builds the same document through the library and requires identical
 * text, so element order and number formatting count as well.
 */
#include "server/game/PayTableDocument.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

#include "server/game/HandDocument.hpp"
#include "server/game/StagePayTables.hpp"

namespace server::game {
namespace {

// A text that does not parse is reported together with the text itself, but the caller goes on
// with what was loaded, so its later checks may fail too.
pugi::xml_document parse(const std::string& text) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(text.c_str())) << text;
  return doc;
}

TEST(PayTableDocument, CarriesPrizesLadderInstructionsAndWildcards) {
  for (int stage = StagePayTables::FIRST_STAGE; stage <= StagePayTables::LAST_STAGE; ++stage) {
    const PayTable& table = *StagePayTables::find(stage);
    // The last code stands for a language the writer does not know; names and descriptions must be
    // filled in even then.
    for (const char* lang : {"es", "en", "pt", "fr", "de", "xx"}) {
      auto doc = parse(PayTableDocument::write(table, lang));
      auto root = doc.document_element();
      // Nodes come back in document order, so comparing by index also proves that prizes are
      // written in table order.
      auto premios = doc.select_nodes("//premio");
      ASSERT_EQ(premios.size(), table.prizes().size());
      for (std::size_t i = 0; i < premios.size(); ++i) {
        auto premio = premios[i].node();
        EXPECT_EQ(premio.attribute("id").as_int(), table.prizes()[i].id);
        EXPECT_STRNE(premio.attribute("name").value(), "") << "stage " << stage << " " << lang;
        EXPECT_STRNE(premio.attribute("desc").value(), "") << "stage " << stage << " " << lang;
        int k = 0;
        for (auto bet : premio.children("bet")) EXPECT_EQ(bet.text().as_int(), table.prizes()[i].payouts[k++]);
        EXPECT_EQ(k, 5);
      }
      auto bets = doc.select_nodes("//bets/bet");
      ASSERT_EQ(bets.size(), 5u);
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(bets[k].node().attribute("id").as_int(), k);
        EXPECT_EQ(bets[k].node().text().as_int(), table.bets()[static_cast<std::size_t>(k)]);
      }
      EXPECT_NE(std::string(root.child("instructions").text().get()).find("<p>"), std::string::npos);
      // The attribute must be absent exactly when the table has no wild ranks; for the deuces
      // stage it holds the rank "2".
      EXPECT_EQ(root.attribute("wildcard").empty(), table.wildRanks().empty());
    }
  }
  auto deuces = parse(PayTableDocument::write(*StagePayTables::find(5), "en"));
  EXPECT_STREQ(deuces.document_element().attribute("wildcard").value(), "2");
}

TEST(HandDocument, WinningSlotsStayInsideThePrize) {
  // The win is prize 3 for 6 credits, made by slots 0 and 3.
  HandDocument::Content content{2, 3, 997, {12, 25, 0, 13, 51}, HandEvaluator::Win{3, 1, 6, {0, 3}}};
  auto doc = parse(HandDocument::write(content));
  EXPECT_EQ(doc.select_node("//betId").node().text().as_int(), 2);
  EXPECT_EQ(doc.select_node("//totalBet").node().text().as_int(), 3);
  EXPECT_EQ(doc.select_node("//credits").node().text().as_int(), 997);
  // Read through the cards element, because the prize has card elements of its own: a search of
  // the whole document would find seven, the five dealt and the two winning slots.
  auto cards = doc.document_element().child("cards").children("card");
  std::vector<int> codes;
  for (auto c : cards) codes.push_back(c.text().as_int());
  EXPECT_EQ(codes, (std::vector<int>{12, 25, 0, 13, 51}));
  auto premio = doc.select_node("//premio").node();
  EXPECT_EQ(premio.attribute("credits").as_int(), 6);
  EXPECT_EQ(premio.child("combi").attribute("id").as_int(), 3);
  EXPECT_EQ(premio.select_nodes(".//card").size(), 2u);

  // Without a win the prize element is left out entirely, not written empty.
  content.win.reset();
  EXPECT_FALSE(parse(HandDocument::write(content)).select_node("//premio"));
}

// The document is written as text; it reads exactly as an XML writer would have written it.
TEST(HandDocument, IsWhatAnXmlWriterWrites) {
  const auto reference = [](const HandDocument::Content& content) {
    pugi::xml_document doc;
    auto root = doc.append_child("hand");
    root.append_child("betId").text() = content.betId;
    root.append_child("totalBet").text() = content.totalBet;
    root.append_child("credits").text() = static_cast<long long>(content.credits);
    auto cards = root.append_child("cards");
    for (int code : content.cards) cards.append_child("card").text() = code;
    if (content.win) {
      auto premio = root.append_child("premio");
      premio.append_attribute("credits") = content.win->credits;
      premio.append_child("combi").append_attribute("id") = content.win->prizeId;
      for (int slot : content.win->slots) premio.append_child("card").append_attribute("id") = slot;
    }
    std::ostringstream out;
    // Raw output without a declaration has no indentation or header, which makes a direct text
    // comparison possible.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
  };
  // The credits are the largest 32-bit signed value.
  const HandDocument::Content won{
      4, 25, 2'147'483'647, {0, 51, 13, 26, 39}, HandEvaluator::Win{9, 0, 4000, {0, 1, 2, 3, 4}}};
  const HandDocument::Content lost{0, 1, 0, {7, 8, 9, 10, 11}, std::nullopt};
  // Negative credits, and a win with no credits and no slots, which must still produce a prize
  // element.
  const HandDocument::Content emptyWin{1, 2, -5, {1, 2, 3, 4, 5}, HandEvaluator::Win{1, 0, 0, {}}};
  for (const auto& content : {won, lost, emptyWin}) EXPECT_EQ(HandDocument::write(content), reference(content));
}

}  // namespace
}  // namespace server::game
