/*
 * Checks the lenient readers for the server's JSON and XML. Parsing is strict and reports damaged
 * text as an error, while reading a field from a parsed document does not fail: a missing or
 * unsuitable value comes back as 0, false or empty text. The JSON tests cover long ids,
 * conversions and fields that hold JSON as text. The XML tests cover searches at any depth,
 * including documents nested far too deep for recursion.
 */
#include "games/videopoker/model/entities/ServerJson.hpp"

#include <gtest/gtest.h>

#include "framework/error/Errors.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"

namespace {

using games::videopoker::model::entities::ServerJson;
using games::videopoker::model::entities::ServerXml;
using nlohmann::json;

TEST(ServerJson, KeepsLongIdsExactAsDecimalText) {
  // Ids are compared as text because some exceed every built-in number type: the 24-digit one does
  // not fit in 64 bits and must still keep all its digits. An id sent as a string keeps its
  // leading zeros, and null and a missing key both read as empty text.
  const struct {
    const char* document;
    const char* expected;
  } cases[] = {
      {R"({"id": 100004567890123456})", "100004567890123456"},      // beyond a double's 2^53
      {R"({"id": 18446744073709551615})", "18446744073709551615"},  // the largest 64-bit value
      {R"({"id": 123456789012345678901234})", "123456789012345678901234"},
      {R"({"id": -98765432109876543210})", "-98765432109876543210"},
      {R"({"id": "000123"})", "000123"},
      {R"({"id": 2147483648})", "2147483648"},
      {R"({"id": null})", ""},
      {R"({})", ""},
  };
  for (const auto& c : cases) {
    auto parsed = ServerJson::parse(c.document);
    ASSERT_TRUE(parsed.ok()) << c.document;
    EXPECT_EQ(ServerJson::textOf(*parsed, "id"), c.expected) << c.document;
  }
}

TEST(ServerJson, ReadsNumbersAndFlagsLeniently) {
  const json object = *ServerJson::parse(R"({
    "int": 42, "negative": -7, "real": 12.9, "text": " 15 ", "word": "abc", "empty": "",
    "huge": 99999999999, "yes": true, "one": 1, "textTrue": "true", "textZero": "0", "nil": null,
    "list": [1], "obj": {"a": 1}})");
  // Reals are cut, not rounded (12.9 gives 12), blanks around digits are skipped, and 99999999999
  // is clamped to the largest int, 2147483647. For flags, any number here other than 0 is true,
  // even -7. Text is true only for "true", so " 15 " reads as 15 but as a false flag.
  const struct {
    const char* key;
    int asInt;
    bool asFlag;
  } cases[] = {
      {"int", 42, true},  {"negative", -7, true}, {"real", 12, true},         {"text", 15, false},
      {"word", 0, false}, {"empty", 0, false},    {"huge", 2147483647, true}, {"yes", 1, true},
      {"one", 1, true},   {"textTrue", 0, true},  {"textZero", 0, false},     {"nil", 0, false},
      {"list", 0, false}, {"obj", 0, false},      {"absent", 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerJson::intOf(object, c.key), c.asInt) << c.key;
    EXPECT_EQ(ServerJson::flagOf(object, c.key), c.asFlag) << c.key;
  }
  EXPECT_DOUBLE_EQ(ServerJson::realOf(object, "real"), 12.9);
  EXPECT_EQ(ServerJson::textOf(object, "real"), "12.9");
  EXPECT_EQ(ServerJson::textOf(object, "yes"), "true");
  EXPECT_EQ(ServerJson::intOf(json::array(), "int"), 0) << "fields of a non-object read empty";
}

TEST(ServerJson, MalformedTextIsAnErrorNotACrash) {
  // The brackets balance, so the grammar allows this text. It is refused for its depth of 100000,
  // which could exhaust the stack of a parser or destructor that works recursively.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The list includes a trailing comma, extra text after a complete object, a literal cut short
  // and a string whose bytes are not valid UTF-8.
  for (const std::string& text :
       {std::string(""), std::string("{"), std::string("{\"a\":1,}"), std::string("{\"a\":1} trailing"),
        std::string("nul"), std::string("\"\xff\xfe\""), deep}) {
    auto parsed = ServerJson::parse(text);
    // Only the first 20 characters are printed, since the deep case is 200000 characters long.
    ASSERT_FALSE(parsed.ok()) << text.substr(0, 20);
    EXPECT_EQ(parsed.error().code, framework::error::Errors::GENERAL_ERROR);
    EXPECT_FALSE(parsed.error().message.empty());
  }
  // The array is valid JSON and parse would take it; parseObject also demands an object at the
  // top.
  EXPECT_FALSE(ServerJson::parseObject("[1,2]").ok());
}

TEST(ServerJson, ParseFieldTakesJsonTextOrStructuredValues) {
  const json answer = {{"_user", R"({"fichas": 5})"}, {"_obj", {{"fichas", 6}}}, {"_bad", "{oops"}, {"_num", 3}};
  EXPECT_EQ(ServerJson::intOf(*ServerJson::parseField(answer, "_user"), "fichas"), 5);
  EXPECT_EQ(ServerJson::intOf(*ServerJson::parseField(answer, "_obj"), "fichas"), 6);
  // A missing field is a success holding null, so callers that require the field must check for
  // null themselves. A number, in contrast, is an error.
  EXPECT_TRUE(ServerJson::parseField(answer, "_absent")->is_null());
  auto bad = ServerJson::parseField(answer, "_bad");
  ASSERT_FALSE(bad.ok());
  // The message names the field, since one answer carries several JSON texts that could be broken.
  EXPECT_NE(bad.error().message.find("_bad"), std::string::npos) << bad.error().message;
  EXPECT_FALSE(ServerJson::parseField(answer, "_num").ok());
}

TEST(ServerXml, FindsElementsAtAnyDepthInDocumentOrder) {
  auto doc = ServerXml::parse("<r><a n='1'><b><a n='2'/></b></a><c><a n='3'>7</a></c><a n='4'/></r>");
  ASSERT_TRUE(doc.ok());
  std::string order;
  // Document order means a parent comes before its children: element 2 lies inside element 1 and
  // is listed before 3, which belongs to a later sibling.
  for (auto node : ServerXml::descendants((*doc)->document_element(), "a")) order += node.attribute("n").value();
  EXPECT_EQ(order, "1234");
  EXPECT_EQ(ServerXml::firstDescendant((*doc)->document_element(), "c").first_child().attribute("n").as_int(), 3);
  // A search without a match returns a null node, which tests as false and, as the last check
  // shows, reads as 0.
  EXPECT_FALSE(ServerXml::firstDescendant((*doc)->document_element(), "zz"));
  EXPECT_EQ(ServerXml::intOf(ServerXml::firstDescendant(**doc, "c").first_child()), 7);
  EXPECT_EQ(ServerXml::intOf(pugi::xml_node()), 0);
}

TEST(ServerXml, MalformedOrEmptyTextIsAnError) {
  std::string nested;
  // The 20000 tags are never closed here, so the text is malformed. The same string is closed
  // further down to make a valid document of equal depth.
  for (int i = 0; i < 20000; ++i) nested += "<a>";
  for (const std::string& text :
       {std::string(""), std::string("   "), std::string("<a><b></a>"), std::string("not xml"), nested}) {
    auto doc = ServerXml::parse(text);
    EXPECT_FALSE(doc.ok()) << text.substr(0, 20);
  }
  // Deep but well-formed documents are searched without recursion.
  std::string closed = nested;
  for (int i = 0; i < 20000; ++i) closed += "</a>";
  auto doc = ServerXml::parse(closed);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(ServerXml::descendants(**doc, "a").size(), 20000u);
}

}  // namespace
