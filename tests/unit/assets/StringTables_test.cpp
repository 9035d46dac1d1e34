// Checks the shipped string tables: their file form, their units, and that all languages agree.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The codes serve as file name suffixes, as test parameters and as test names, so they must stay
// plain alphanumeric text.
constexpr std::array<const char*, 5> kLanguages{"es", "en", "pt", "fr", "de"};
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
// Markers that a translation must carry over unchanged. A new kind of marker in the texts goes
// unchecked until it is added here.
constexpr std::array<std::string_view, 5> kPlaceholders{"$1", "$2", "%1", "%2", "%s"};

std::string tablePath(const std::string& lang) {
  return std::string(VP_SOURCE_DIR) + "/assets/lang/VIDEO_POKER_" + lang + ".xml";
}

// Binary mode keeps the bytes as stored, so the byte-order mark and line ends reach the checks
// unchanged. A file that cannot be opened gives an empty string, which the callers report.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Offset of the first byte that breaks UTF-8, or npos when the text is valid.
std::size_t firstInvalidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    // The lead byte tells how many continuation bytes follow. 0x80 to 0xBF cannot start a
    // character, 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 lie beyond
    // the Unicode range, so these all end the scan.
    if (lead < 0x80)
      extra = 0;
    else if (lead >= 0xC2 && lead <= 0xDF)
      extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
      extra = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
      extra = 3;
    else
      return i;
    // In a text of 3 bytes, a two-byte lead at offset 2 gives 2 + 1 >= 3 and is reported, before
    // the loop below could read past the end.
    if (i + extra >= text.size()) return i;  // a sequence cut off by the end
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 must leave 0x80. The offset
    // returned is that of the lead byte, not of the bad continuation.
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
    }
    // Steps over the lead and its continuations: for C3 A9, extra is 1 and the scan moves on by 2.
    i += extra + 1;
  }
  return std::string_view::npos;
}

std::string trimmed(std::string_view text) {
  // The cast is needed because isspace is undefined for negative values, and UTF-8 bytes from 0x80
  // up are negative where char is signed.
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A unit id is a short code of digits with an optional trailing letter ("001", "000a").
bool isUnitId(std::string_view id) {
  if (id.empty() || id.size() > 6) return false;
  std::size_t digits = 0;
  while (digits < id.size() && std::isdigit(static_cast<unsigned char>(id[digits]))) ++digits;
  if (digits == 0) return false;
  // For "000a" three digits are counted, 3 + 1 equals the size and 'a' is lower case, so it
  // passes. "12ab" fails because two characters follow the digits.
  return digits == id.size() || (digits + 1 == id.size() && std::islower(static_cast<unsigned char>(id.back())));
}

// Returns a set, so neither the order nor the number of uses matters: "$2 of $1, $1" and "$1 $2"
// give the same result. Translations may therefore reorder their placeholders freely.
std::set<std::string> placeholdersOf(std::string_view text) {
  std::set<std::string> found;
  for (const auto marker : kPlaceholders) {
    if (text.find(marker) != std::string_view::npos) found.emplace(marker);
  }
  return found;
}

// Counts direct children with the given name; deeper descendants are not included.
std::size_t countChildElements(const pugi::xml_node& node, const char* name) {
  std::size_t n = 0;
  for (const auto& child : node.children(name)) {
    (void)child;
    ++n;
  }
  return n;
}

// Keeps the raw bytes beside the parsed document, since the parsed tree no longer shows the
// byte-order mark or invalid sequences.
struct LoadedTable {
  std::string bytes;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed;
};

// Fills a table owned by the caller, because a pugi document cannot be copied. Nothing is asserted
// here: each test checks the parse result itself, and a missing file shows up as empty bytes and a
// failed parse.
void load(const std::string& lang, LoadedTable& table) {
  table.bytes = readFile(tablePath(lang));
  // pugixml drops the XML declaration by default; the extra flag keeps it as a node in front of
  // the root element.
  table.parsed =
      table.doc.load_buffer(table.bytes.data(), table.bytes.size(), pugi::parse_default | pugi::parse_declaration);
}

// Key -> text of every unit of a table that loaded.
std::map<std::string, std::string> unitsOf(const pugi::xml_document& doc) {
  std::map<std::string, std::string> units;
  // pugixml returns null nodes for missing children, so a table without this path gives an empty
  // map instead of a crash.
  for (const auto& unit : doc.child("xliff").child("file").child("body").children("trans-unit")) {
    // emplace keeps the first text when a key occurs twice; the uniqueness test is what reports
    // the duplicate.
    units.emplace(unit.attribute("resname").value(), trimmed(unit.child("source").text().get()));
  }
  return units;
}

// The parameter is the language code, so each TEST_P below runs once per entry of kLanguages.
class StringTables : public ::testing::TestWithParam<const char*> {};

TEST_P(StringTables, IsUtf8WithByteOrderMarkAndXmlDeclaration) {
  const std::string lang = GetParam();
  LoadedTable table;
  load(lang, table);
  ASSERT_FALSE(table.bytes.empty()) << "missing or empty: " << tablePath(lang);
  const std::string_view bytes = table.bytes;
  // This check has to be fatal: substr on the next line throws when the text is shorter than the
  // three bytes of the mark.
  ASSERT_TRUE(bytes.substr(0, kBom.size()) == kBom) << "no byte-order mark";
  EXPECT_TRUE(bytes.substr(kBom.size(), kDeclaration.size()) == kDeclaration)
      << "the declaration must follow the byte-order mark";
  // The scan can start at the mark itself, since EF BB BF is a valid three-byte sequence.
  EXPECT_EQ(firstInvalidUtf8(bytes), std::string_view::npos) << "invalid UTF-8";
  EXPECT_TRUE(table.parsed) << table.parsed.description() << " at offset " << table.parsed.offset;
}

TEST_P(StringTables, HasTheXliffLayout) {
  const std::string lang = GetParam();
  LoadedTable table;
  load(lang, table);
  ASSERT_TRUE(table.parsed) << table.parsed.description();

  // document_element skips the declaration node that load keeps and returns the root element.
  const auto root = table.doc.document_element();
  EXPECT_STREQ(root.name(), "xliff");
  EXPECT_STREQ(root.attribute("version").value(), "1.0");
  // pugixml gives "" for an absent attribute, so comparing against "" catches both a missing and
  // an empty language.
  EXPECT_STRNE(root.attribute("xml:lang").value(), "");

  // Fatal, because child("file") looks at the first match and would hide a second one.
  ASSERT_EQ(countChildElements(root, "file"), 1u);
  const auto file = root.child("file");
  EXPECT_STREQ(file.attribute("datatype").value(), "plaintext");
  EXPECT_STRNE(file.attribute("original").value(), "");
  // The Spanish table names its own language as the source; the other four name English.
  EXPECT_STREQ(file.attribute("source-language").value(), lang == "es" ? "ES" : "EN");

  ASSERT_EQ(countChildElements(file, "header"), 1u);
  // Blank text and comments are dropped by the default parse flags, so a header holding just those
  // still counts as empty.
  EXPECT_TRUE(file.child("header").first_child().empty()) << "the header must be empty";
  ASSERT_EQ(countChildElements(file, "body"), 1u);
  // Stray text between units is caught too, because a text node has an empty name.
  for (const auto& child : file.child("body").children()) {
    EXPECT_STREQ(child.name(), "trans-unit") << "stray node in body";
  }
}

TEST_P(StringTables, UnitsHaveUniqueIdsAndKeysAndOneNonEmptySource) {
  const std::string lang = GetParam();
  LoadedTable table;
  load(lang, table);
  ASSERT_TRUE(table.parsed) << table.parsed.description();

  std::set<std::string> ids;
  std::set<std::string> keys;
  const auto body = table.doc.child("xliff").child("file").child("body");
  for (const auto& unit : body.children("trans-unit")) {
    const std::string id = unit.attribute("id").value();
    const std::string key = unit.attribute("resname").value();
    EXPECT_TRUE(isUnitId(id)) << "bad id '" << id << "' on " << key;
    EXPECT_FALSE(key.empty()) << "unit " << id << " has no key";
    // insert reports false in second when the value was already there, which marks a duplicate.
    EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
    EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
    EXPECT_EQ(countChildElements(unit, "source"), 1u) << key;
    // The text is read from source, so a translation placed in a target element would go unseen by
    // the checks here.
    EXPECT_EQ(countChildElements(unit, "target"), 0u) << key;
    EXPECT_FALSE(trimmed(unit.child("source").text().get()).empty()) << "empty text for " << key;
  }
  // Without this, a table with no units would pass, as the loop above would have nothing to check.
  EXPECT_FALSE(keys.empty());
}

// The generator puts the language code in the test name, giving an ending such as "/es" instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Languages, StringTables, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

// English is the reference. The first inner loop finds missing keys and differing placeholders,
// the second finds extra keys, and together they prove that the key sets are equal.
TEST(StringTablesAcrossLanguages, HoldTheSameKeysWithTheSamePlaceholders) {
  std::map<std::string, std::map<std::string, std::string>> tables;
  for (const auto* lang : kLanguages) {
    LoadedTable table;
    load(lang, table);
    // A failed parse ends the whole test, so the comparison below runs with all the tables or not
    // at all.
    ASSERT_TRUE(table.parsed) << lang << ": " << table.parsed.description();
    tables[lang] = unitsOf(table.doc);
  }

  const auto& reference = tables.at("en");
  for (const auto& [lang, units] : tables) {
    for (const auto& [key, text] : reference) {
      const auto it = units.find(key);
      if (it == units.end()) {
        ADD_FAILURE() << lang << " lacks " << key;
        // Skips the placeholder check, which would otherwise dereference the end iterator.
        continue;
      }
      EXPECT_EQ(placeholdersOf(it->second), placeholdersOf(text))
          << lang << " " << key << " must carry the same placeholders as in English";
    }
    for (const auto& [key, text] : units) {
      EXPECT_TRUE(reference.count(key) == 1) << lang << " has " << key << ", which English lacks";
    }
  }
}

TEST(StringTablesAcrossLanguages, HoldTheCompanionKeysTheClientPairs) {
  // Dialogs and error alerts read these keys in pairs; half a pair shows an empty title or text.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"FB_POKE_TITLE", "FB_POKE_MESSAGE"},
      {"FB_INVITE_FRIENDS_TITLE", "FB_INVITE_FRIENDS_MESSAGE"},
      {"FB_SEND_GIFTS_TITLE", "FB_SEND_GIFTS_MESSAGE"},
  };
  const std::vector<std::string> serverErrors = {"NO_ERROR",
                                                 "CONNECTION_LOST",
                                                 "GENERAL_ERROR",
                                                 "LOGIN_ERROR",
                                                 "USER_NOT_FOUND",
                                                 "DATABASE_ERROR",
                                                 "UNKNOWN_SOURCE",
                                                 "WS_ERROR",
                                                 "ROOM_DOESNT_EXIST",
                                                 "POKER_ENGINE_ERROR",
                                                 "PARSING_XML",
                                                 "WSMJ_SESSION_TIMEOUT",
                                                 "GENERAL_WSMJ_ERROR",
                                                 "SALDO_INSUFICIENTE",
                                                 "FIRST_HAND_NOT_TERMINATED",
                                                 "PARTIDA_NOT_FOUND",
                                                 "DUPLICATED_SECOND_HAND",
                                                 "FACEBOOK_ERROR"};

  for (const auto* lang : kLanguages) {
    LoadedTable table;
    load(lang, table);
    ASSERT_TRUE(table.parsed) << lang << ": " << table.parsed.description();
    const auto units = unitsOf(table.doc);
    for (const auto& [title, message] : pairs) {
      EXPECT_TRUE(units.count(title) == 1 && units.count(message) == 1)
          << lang << " needs both " << title << " and " << message;
    }
    // Each code needs a text under its own name and a title under the name with a suffix:
    // LOGIN_ERROR goes with LOGIN_ERROR_TITLE.
    for (const auto& key : serverErrors) {
      EXPECT_TRUE(units.count(key) == 1 && units.count(key + "_TITLE") == 1)
          << lang << " needs " << key << " and " << key << "_TITLE";
    }
  }
}

}  // namespace
