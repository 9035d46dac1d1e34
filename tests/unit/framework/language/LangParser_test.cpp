/*
 * Checks how the string table picks a language, loads its file and looks up texts. The order is
 * initialize() with the allowed codes, then the map and the wish, then init() with an address
 * pattern and a loader. A load ends later, when the loop or the fake loader is driven, and raises
 * either completed or error. Tests with the real loader read fixture files; those with the fake
 * one decide the answer and its moment themselves.
 */
#include "framework/language/LangParser.hpp"

#include <gtest/gtest.h>

#include "fakes/platform/net/FakeLoader.hpp"
#include "fakes/platform/runtime/TraceCapture.hpp"
#include "framework/events/QuentaEventType.hpp"
#include "platform/net/AppFolder.hpp"
#include "platform/net/UrlLoader.hpp"
#include "support/ProcessState.hpp"

using framework::events::QuentaEvent;
using framework::events::QuentaEventType;
using framework::language::LangParser;

namespace {

// The fallback is "en" although "es" stands first, so it does not depend on the order of this
// list.
const std::vector<std::string> kLanguages = {"es", "en", "pt", "fr", "de"};

struct LangParserTest : ::testing::Test {
  void SetUp() override {
    // The table's address is relative, so the folder must be set before any load starts.
    platform::net::AppFolder::setPath(std::string(VP_SOURCE_DIR) + "/tests/fixtures/language");
    parser.addEventListener(QuentaEventType::COMPLETED, [this](const QuentaEvent&) { events.push_back("completed"); });
    parser.addEventListener(QuentaEventType::ERROR, [this](const QuentaEvent&) { events.push_back("error"); });
  }

  // The container's start-up: allowed codes, an empty map, the wished language, the table.
  void start(const std::string& wish) {
    parser.initialize(kLanguages);
    parser.withDict({}).withLang(wish).init(LangParser::FILE_URL, loader);
    EXPECT_TRUE(events.empty()) << "a load never ends inside init";
    finishLoads();
  }
  void finishLoads() {
    // Nothing waits for real time: the clock is virtual, and three turns of the loop see the load
    // through to its event.
    for (int i = 0; i < 3; ++i) loop.runOnce();
  }

  platform::runtime::VirtualClock clock;
  // The loop needs the clock and the loader needs the loop, so the three stay in this order.
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  platform::net::UrlLoader loader{loop};
  LangParser parser;
  std::vector<std::string> events;
  fakes::TraceCapture trace;
};

}  // namespace

TEST_F(LangParserTest, ChoosesTheWishedLanguageOnlyWhenAllowedExactly) {
  // There is no partial or case-blind match: "pt-BR" and "PT" both fall back to "en", though "pt"
  // is allowed.
  const std::pair<const char*, const char*> cases[] = {{"pt", "pt"}, {"es", "es"}, {"pt-BR", "en"}, {"PT", "en"},
                                                       {"it", "en"}, {"", "en"},   {"../x", "en"}};
  for (const auto& [wish, chosen] : cases) {
    LangParser p;
    p.initialize(kLanguages);
    EXPECT_EQ(p.withLang(wish).currentLanguage(), chosen) << wish;
  }
}

TEST_F(LangParserTest, TheFirstChoiceHoldsAndWithoutAllowedCodesNothingIsChosen) {
  LangParser p;
  // A wish made too early chooses nothing and does not use up the first choice: the same wish
  // counts once the codes are known.
  p.withLang("pt");
  EXPECT_EQ(p.currentLanguage(), "") << "no allowed codes yet";
  p.initialize(kLanguages);
  p.withLang("pt").withLang("de");
  EXPECT_EQ(p.currentLanguage(), "pt");
}

TEST_F(LangParserTest, WithoutInitializeInitLoadsNothingAndRaisesNothing) {
  fakes::FakeLoader fake;
  // Each init in this test lacks one thing: here the allowed codes, for noDict the map, and in the
  // last call the address pattern.
  parser.withDict({}).withLang("en").init(LangParser::FILE_URL, fake);
  EXPECT_TRUE(fake.requested.empty());
  parser.initialize(kLanguages);
  parser.withLang("en");
  LangParser noDict;
  noDict.initialize(kLanguages);
  noDict.withLang("en").init(LangParser::FILE_URL, fake);
  parser.init("", fake);
  EXPECT_TRUE(fake.requested.empty()) << "no map or no pattern: nothing happens";
  // Unlike a failed load, an incomplete set-up raises no error event.
  EXPECT_TRUE(events.empty());
}

TEST_F(LangParserTest, LoadsTheTableAndLooksUpKeysTrimmed) {
  start("en");
  EXPECT_EQ(events, (std::vector<std::string>{"completed"}));
  EXPECT_EQ(parser.getString("ID_TXTCARGANDO"), "Loading...");
  EXPECT_EQ(parser.getString("ID_VOTE_TEXT"), "Rate us in $1,\n  please")
      << "ends trimmed, inside kept, placeholders left";
  EXPECT_EQ(parser.getString("IDS_ACEPTAR"), "OK") << "a repeated key keeps its first text";
  EXPECT_EQ(parser.getString("NO_SUCH_KEY"), "");
  EXPECT_EQ(parser.getString("ids_aceptar"), "") << "keys match exactly";
}

TEST_F(LangParserTest, PortugueseTextLosesItsTrailingSpace) {
  start("pt");
  ASSERT_EQ(events, (std::vector<std::string>{"completed"}));
  EXPECT_EQ(parser.getString("DISPLAY_GANASTE"), "Você ganhou");
}

TEST_F(LangParserTest, InitWhileLoadedRaisesCompletedAtOnceWithoutLoading) {
  start("en");
  fakes::FakeLoader fake;
  // The different pattern is ignored, since the table is already there. The event comes inside
  // init() this time, so no loader has to be driven.
  parser.init("other/$1.xml", fake);
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "completed"}));
  EXPECT_TRUE(fake.requested.empty());
}

TEST_F(LangParserTest, TextFieldsInTheMapReceiveTheirTexts) {
  std::string loading, unknown = "untouched";
  parser.initialize(kLanguages);
  // The setters run when the table arrives, so the strings they refer to must live until then. A
  // key the table lacks leaves its setter uncalled, rather than called with an empty text.
  parser.withDict({{"ID_TXTCARGANDO", [&](const std::string& t) { loading = t; }},
                   {"NOT_IN_TABLE", [&](const std::string& t) { unknown = t; }}});
  parser.withLang("en").init(LangParser::FILE_URL, loader);
  finishLoads();
  EXPECT_EQ(loading, "Loading...");
  EXPECT_EQ(unknown, "untouched");
}

TEST_F(LangParserTest, AMissingOrMalformedTableRaisesErrorAndALaterInitTriesAgain) {
  fakes::FakeLoader fake;
  parser.initialize(kLanguages);
  // The fake has no answer for this address yet, so finishing the load makes it fail.
  parser.withDict({}).withLang("fr").init(LangParser::FILE_URL, fake);
  fake.finishAll();  // no such file
  EXPECT_EQ(events, (std::vector<std::string>{"error"}));
  EXPECT_FALSE(parser.loaded());
  EXPECT_EQ(parser.getString("IDS_ACEPTAR"), "");

  // The language code fills the place in the pattern, which gives VIDEO_POKER_fr.xml. The text
  // ends with its outer tags still open, so it is no well-formed XML although one unit is
  // complete.
  fake.answer("lang/VIDEO_POKER_fr.xml", "<xliff><file><body><trans-unit resname='IDS_ACEPTAR'><source>OK</source>");
  parser.init(LangParser::FILE_URL, fake);
  fake.finishAll();
  EXPECT_EQ(events, (std::vector<std::string>{"error", "error"})) << "not well-formed: an error, not silence";
  EXPECT_FALSE(parser.loaded());

  fake.answer("lang/VIDEO_POKER_fr.xml",
              "<xliff><file><body><trans-unit "
              "resname='IDS_ACEPTAR'><source>D'accord</source></trans-unit></body></file></xliff>");
  // The failures left loaded() false, so this init asks the loader again instead of reporting
  // completed at once.
  parser.init(LangParser::FILE_URL, fake);
  fake.finishAll();
  EXPECT_EQ(events.back(), "completed");
  EXPECT_EQ(parser.getString("IDS_ACEPTAR"), "D'accord");
}

TEST_F(LangParserTest, TheMalformedFixtureFailsThroughTheRealLoader) {
  start("de");
  EXPECT_EQ(events, (std::vector<std::string>{"error"}));
  // The trace names the file, so a broken table can be found from the log.
  EXPECT_TRUE(trace.contains("VIDEO_POKER_de.xml"));
}

TEST_F(LangParserTest, UnitsCountWhereverTheirBodyLies) {
  // A body may lie at any depth, as K1 shows, but a unit must be its direct child: K3 sits one
  // element lower and is skipped. Text in CDATA is taken literally, with its bare &.
  ASSERT_TRUE(parser.readTable(
      "<root><a><b><body><trans-unit resname='K1'><source>one</source></trans-unit></body></b></a>"
      "<body><trans-unit resname='K2'><source><![CDATA[two & more]]></source></trans-unit>"
      "<x><trans-unit resname='K3'><source>not a child of body</source></trans-unit></x></body></root>"));
  EXPECT_EQ(parser.getString("K1"), "one");
  EXPECT_EQ(parser.getString("K2"), "two & more");
  EXPECT_EQ(parser.getString("K3"), "");
}

TEST_F(LangParserTest, ASecondInitDuringALoadWaitsForThatLoad) {
  fakes::FakeLoader fake;
  fake.answer("lang/VIDEO_POKER_en.xml", "<xliff><body/></xliff>");
  parser.initialize(kLanguages);
  parser.withDict({}).withLang("en").init(LangParser::FILE_URL, fake);
  // The first load is still open, so this call sends nothing, and both calls share one request and
  // one completed event.
  parser.init(LangParser::FILE_URL, fake);
  EXPECT_EQ(fake.requested.size(), 1u);
  fake.finishAll();
  EXPECT_EQ(events, (std::vector<std::string>{"completed"}));
}

TEST_F(LangParserTest, ALanguageSetByHandMustBeAPlainCode) {
  fakes::FakeLoader fake;
  parser.initialize(kLanguages);
  // This way of choosing is separate from withLang(), which falls back to "en". The code becomes
  // part of a file address, where slashes and dots would lead to another folder.
  parser.withDict({}).setCurrentLanguage("../../etc/passwd");
  parser.init(LangParser::FILE_URL, fake);
  EXPECT_TRUE(fake.requested.empty());
  // The error is there without the loader being driven, so it is raised inside init().
  EXPECT_EQ(events, (std::vector<std::string>{"error"}));
}
