/*
 * Exercises the settings singleton through its three sources: built-in defaults, start parameters
 * given to parse, and the XML connection file read by loadXML. The file comes from a fake loader
 * that answers when finishAll is called, so a test can act between request and answer. A load ends
 * in one signal, sigCompleted or sigError. unload puts a fresh instance in place, with no
 * listeners and deaf to loads begun before. The last test covers ConfigValue, whose equality tells
 * text and number apart.
 */
#include "framework/config/ConfigData.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fakes/platform/net/FakeLoader.hpp"
#include "fakes/platform/runtime/TraceCapture.hpp"
#include "framework/tools/output.hpp"
#include "support/ProcessState.hpp"

using framework::config::ConfigData;
using framework::config::ConfigValue;

namespace {

struct ConfigDataTest : ::testing::Test {
  testsupport::ProcessStateGuard processState;

  // Asks for the instance at each use, because unload replaces it and a kept reference would miss
  // the new one.
  ConfigData& cfg() { return ConfigData::me(); }

  // Loads text as the connection file and reports which signals fired.
  struct Outcome {
    int completed = 0;
    int errors = 0;
    int lastCode = 0;
  };
  Outcome load(const std::string& text) {
    fakes::FakeLoader loader;
    loader.answer("config.xml", text);
    return loadWith(loader);
  }
  Outcome loadWith(fakes::FakeLoader& loader) {
    Outcome out;
    const auto completedId = cfg().sigCompleted.add([&] { ++out.completed; });
    const auto errorId = cfg().sigError.add([&](const platform::base::Error& e) {
      ++out.errors;
      out.lastCode = e.code;
    });
    cfg().loadXML("config.xml", loader);
    EXPECT_EQ(out.completed + out.errors, 0) << "a load never completes inside loadXML";
    loader.finishAll();
    // The listeners hold references to the local counters, so they must go before this function
    // returns; a later load would otherwise write to dead variables.
    cfg().sigCompleted.remove(completedId);
    cfg().sigError.remove(errorId);
    return out;
  }

  fakes::TraceCapture trace;
};

// A file that cannot be opened gives an empty string, which a load then reports as malformed.
std::string shippedConfig() {
  std::ifstream in(std::string(VP_SOURCE_DIR) + "/assets/config.xml");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(ConfigDataTest, HoldsTheDefaultsAndNothingElse) {
  // Kind matters as well as content: port is the text "9339" here and becomes a number when the
  // connection file is read.
  const std::pair<const char*, ConfigValue> defaults[] = {
      {"sound", true},
      {"username", ""},
      {"password", ""},
      {"session", ""},
      {"fbName", ""},
      {"fbEmail", ""},
      {"fbBirthday", ""},
      {"defaultZone", "videoPokerStandAlone"},
      {"zoneExtensionName", "videoPokerStandAlone"},
      {"room", "VIDEO_POKER_1"},
      {"devel", "0"},
      {"ipAddress", ""},
      {"port", "9339"},
      {"platform", "desktop"},
  };
  for (const auto& [key, value] : defaults) EXPECT_EQ(cfg().getValue(key), value) << key;
  // None differs from an empty text: these keys have no value at all until something sets them.
  for (const char* absent : {"fbReferer", "roomId", "version", "fbAppID", "tutorial", "blueBoxIpAddress", "uname"})
    EXPECT_TRUE(cfg().getValue(absent).isNone()) << absent;
  EXPECT_FALSE(cfg().getValue("lang").text().empty());
  EXPECT_FALSE(cfg().loaded());
  EXPECT_FALSE(cfg().dev());
}

TEST_F(ConfigDataTest, ParseTakesOnlyTheKnownParameters) {
  // Holds keys that parse accepts and two it ignores, platform and username, which keep their
  // defaults. dev is stored under devel, and sound turns from text into a boolean.
  ConfigData::Parameters params = {{"session", "s1"},
                                   {"lang", "pt"},
                                   {"room", "VIDEO_POKER_3"},
                                   {"dev", "1"},
                                   {"uname", "u"},
                                   {"fbAppID", "123"},
                                   {"fbName", "Ana"},
                                   {"fbEmail", "a@b.c"},
                                   {"fbReferer", "ref"},
                                   {"externalPayments", "1"},
                                   {"platform", "web"},
                                   {"username", "x"},
                                   {"sound", "true"}};
  ConfigData& chained = cfg().parse(params);
  // The same object comes back, so calls can be chained.
  EXPECT_EQ(&chained, &cfg());
  const std::pair<const char*, ConfigValue> expected[] = {{"session", "s1"},
                                                          {"lang", "pt"},
                                                          {"room", "VIDEO_POKER_3"},
                                                          {"devel", "1"},
                                                          {"uname", "u"},
                                                          {"fbAppID", "123"},
                                                          {"fbName", "Ana"},
                                                          {"fbEmail", "a@b.c"},
                                                          {"fbReferer", "ref"},
                                                          {"externalPayments", "1"},
                                                          {"sound", true},
                                                          {"platform", "desktop"},
                                                          {"username", ""}};
  for (const auto& [key, value] : expected) EXPECT_EQ(cfg().getValue(key), value) << key;

  // A second parse with the same parameters changes nothing.
  cfg().parse(params);
  for (const auto& [key, value] : expected) EXPECT_EQ(cfg().getValue(key), value) << key;
}

TEST_F(ConfigDataTest, SoundParameterIsTrueOnlyForTheExactText) {
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false},
                                                {"yes", false}, {"", false},     {"true ", false}};
  for (const auto& [text, expected] : cases) {
    cfg().parse({{"sound", text}});
    // The expected side is a boolean, so the text "true" stored unchanged would fail.
    EXPECT_EQ(cfg().getValue("sound"), ConfigValue(expected)) << "'" << text << "'";
  }
}

TEST_F(ConfigDataTest, DevParameterOverridesTheShellsZeroOnlyWhenItReadsOne) {
  // dev() goes by the text form: 1 and 1.0 both read "1", whereas "01" and the boolean true, which
  // reads "true", do not.
  const std::pair<ConfigValue, bool> cases[] = {{"1", true}, {"true", false}, {"01", false}, {"0", false},
                                                {1, true},   {1.0, true},     {true, false}};
  for (const auto& [value, expected] : cases) {
    // A new instance per case keeps one case's value from deciding the next.
    ConfigData::unload();
    cfg().setValue("devel", 0);  // the container shell's number 0
    // Start parameters are text, so the other kinds go in through setValue.
    if (value.isText()) {
      cfg().parse({{"dev", value.text()}});
    } else {
      cfg().setValue("devel", value);
    }
    EXPECT_EQ(cfg().dev(), expected) << value.text();
  }
}

TEST_F(ConfigDataTest, ReadsTheShippedConnectionFile) {
  const auto outcome = load(shippedConfig());
  EXPECT_EQ(outcome.completed, 1);
  EXPECT_EQ(outcome.errors, 0);
  EXPECT_TRUE(cfg().loaded());
  EXPECT_EQ(cfg().getValue("ipAddress"), ConfigValue("127.0.0.1"));
  EXPECT_EQ(cfg().getValue("blueBoxIpAddress"), ConfigValue("127.0.0.1"));
  // port is turned into a number, while sound below stays text, so its "false" is not the boolean
  // false.
  EXPECT_EQ(cfg().getValue("port"), ConfigValue(9339));
  EXPECT_EQ(cfg().getValue("defaultZone"), ConfigValue("videoPokerNorvelLobby"));
  EXPECT_EQ(cfg().getValue("zoneExtensionName"), ConfigValue("videoPokerNorvelLobby"));
  EXPECT_EQ(cfg().getValue("room"), ConfigValue("VIDEO_POKER_1"));
  EXPECT_EQ(cfg().getValue("lang"), ConfigValue("en"));
  EXPECT_EQ(cfg().getValue("sound"), ConfigValue("false"));  // as text, from the file
  EXPECT_TRUE(cfg().getValue("fbAppID").isNone());
  EXPECT_TRUE(cfg().getValue("debug").isNone());
}

TEST_F(ConfigDataTest, ConnectionFileWithByteOrderMarkAndOptionalElements) {
  // The three leading bytes are the UTF-8 byte order mark. The text also has a comment before the
  // root, an arbitrary root name, blanks around the address and a repeated element, of which the
  // first counts.
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment\n block -->\n"
      "<AnyRoot><ip> 10.0.0.2 </ip><port>9400</port><zone>z</zone>"
      "<fbAppID>first</fbAppID><fbAppID>second</fbAppID>"
      "<externalPayments>1</externalPayments><bonusGame>yes</bonusGame></AnyRoot>";
  // Not the default room, so keeping it can be told from falling back to the default.
  cfg().setValue("room", "VIDEO_POKER_2");
  ASSERT_EQ(load(text).completed, 1);
  EXPECT_EQ(cfg().getValue("ipAddress"), ConfigValue("10.0.0.2"));
  EXPECT_EQ(cfg().getValue("port"), ConfigValue(9400));
  EXPECT_EQ(cfg().getValue("fbAppID"), ConfigValue("first"));
  EXPECT_EQ(cfg().getValue("externalPayments"), ConfigValue("1"));
  EXPECT_EQ(cfg().getValue("bonusGame"), ConfigValue("yes"));
  EXPECT_EQ(cfg().getValue("room"), ConfigValue("VIDEO_POKER_2")) << "no <room>: room keeps its value";
}

TEST_F(ConfigDataTest, MissingZoneEmptiesDefaultZoneButKeepsTheExtensionName) {
  // Again not the default, to show that a missing zone leaves it alone.
  cfg().setValue("zoneExtensionName", "videoPokerNorvelLobby");
  // Missing elements are no error: the load completes, with empty text for the zone and address
  // and the number 0 for the port.
  ASSERT_EQ(load("<SmartFoxClient><room>lobby</room></SmartFoxClient>").completed, 1);
  EXPECT_EQ(cfg().getValue("defaultZone"), ConfigValue(""));
  EXPECT_EQ(cfg().getValue("zoneExtensionName"), ConfigValue("videoPokerNorvelLobby"));
  EXPECT_EQ(cfg().getValue("port"), ConfigValue(0));
  EXPECT_EQ(cfg().getValue("ipAddress"), ConfigValue(""));
  // The gaps are said in the log, so a login to an empty zone is explained.
  EXPECT_TRUE(trace.contains("no <zone>"));
  EXPECT_TRUE(trace.contains("no <port>"));
  EXPECT_TRUE(trace.contains("no <ip>"));
}

TEST_F(ConfigDataTest, AFileThatCannotBeLoadedEndsTheWaitWithAnError) {
  fakes::FakeLoader loader;  // knows no location: the load fails
  const auto outcome = loadWith(loader);
  EXPECT_EQ(outcome.completed, 0);
  EXPECT_EQ(outcome.errors, 1);
  // ERROR_LOAD tells a file that never arrived from one that arrived but could not be parsed,
  // which gives ERROR_MALFORMED.
  EXPECT_EQ(outcome.lastCode, ConfigData::ERROR_LOAD);
  EXPECT_FALSE(cfg().loaded());
  EXPECT_TRUE(trace.contains("Hubo un problema cargando el XML de config"));
}

TEST_F(ConfigDataTest, MalformedXmlIsAnErrorThatTakesNothingAndAllowsARetry) {
  // The first text has a readable address before it breaks off. It must not be taken, so values
  // may be stored only once the whole document has parsed.
  for (const char* bad : {"<SmartFoxClient><ip>1.2.3.4</ip>", "", "not xml at all", "<a></b>"}) {
    const auto outcome = load(bad);
    EXPECT_EQ(outcome.completed, 0) << bad;
    EXPECT_EQ(outcome.errors, 1) << bad;
    EXPECT_EQ(outcome.lastCode, ConfigData::ERROR_MALFORMED) << bad;
    EXPECT_FALSE(cfg().loaded()) << bad;
    EXPECT_EQ(cfg().getValue("ipAddress"), ConfigValue("")) << bad;
  }
  // The same instance accepts another load after four failures.
  EXPECT_EQ(load(shippedConfig()).completed, 1);
  EXPECT_TRUE(cfg().loaded());
}

TEST_F(ConfigDataTest, UnloadGivesFreshDefaultsAndDropsOldListenersAndLoads) {
  fakes::FakeLoader loader;
  loader.answer("config.xml", shippedConfig());
  int oldCompleted = 0;
  cfg().sigCompleted.add([&] { ++oldCompleted; });
  cfg().setValue("platform", "android");
  cfg().setValue("version", 111);
  cfg().loadXML("config.xml", loader);  // still in flight when the settings are replaced

  // Order matters: the request is out, the instance is replaced, and only then does the answer
  // arrive.
  ConfigData::unload();
  loader.finishAll();
  EXPECT_EQ(oldCompleted, 0);
  EXPECT_EQ(cfg().getValue("platform"), ConfigValue("desktop"));
  EXPECT_TRUE(cfg().getValue("version").isNone());
  EXPECT_FALSE(cfg().loaded());
  EXPECT_EQ(cfg().getValue("ipAddress"), ConfigValue("")) << "the old instance's load must not reach the new one";
  EXPECT_EQ(cfg().sigCompleted.numListeners(), 0u);
}

TEST_F(ConfigDataTest, AListenerMayUnloadTheSettingsThatCompleted) {
  fakes::FakeLoader loader;
  loader.answer("config.xml", shippedConfig());
  // The listener replaces the instance while its own signal is being sent, so the load must not
  // touch that instance afterwards.
  cfg().sigCompleted.add([] { ConfigData::unload(); });
  cfg().loadXML("config.xml", loader);
  loader.finishAll();
  EXPECT_FALSE(cfg().loaded());
}

TEST_F(ConfigDataTest, APasswordOrSessionLeavesUnrelatedLogTextAlone) {
  // They are masked in the fields that carry them (the login), never as substrings of other text.
  cfg().setValue("password", "1");
  // Both values occur in the lines below, "1" in the address and "e" in "connect", so masking by
  // substring would spoil them.
  cfg().parse({{"session", "e"}});
  framework::tools::output("connect to >> 127.0.0.1:9339");
  framework::tools::output("SmartfoxConnection: onRoomListUpdate");
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"connect to >> 127.0.0.1:9339", "SmartfoxConnection: onRoomListUpdate"}));
}

TEST(ConfigValueTest, TextFormAndConversions) {
  // asInt is empty where the value has no whole-number form. Of the texts tried, "1" and "true"
  // count as true, so "42" is false although the number 42 is true.
  struct Case {
    ConfigValue value;
    std::string text;
    std::optional<int> asInt;
    bool asBool;
  };
  // Whole doubles print without a fraction, and -0.0 prints "0" without its sign.
  const Case cases[] = {
      {{}, "", std::nullopt, false},
      {"abc", "abc", std::nullopt, false},
      {"42", "42", 42, false},
      {"1", "1", 1, true},
      {"true", "true", std::nullopt, true},
      {42, "42", 42, true},
      {0, "0", 0, false},
      {-7, "-7", -7, true},
      {true, "true", 1, true},
      {false, "false", 0, false},
      {1.5, "1.5", std::nullopt, true},
      {2.0, "2", 2, true},
      {100000.0, "100000", 100000, true},
      {-0.0, "0", 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.text(), c.text);
    EXPECT_EQ(c.value.toInt(), c.asInt) << c.text;
    EXPECT_EQ(c.value.toBool(), c.asBool) << c.text;
  }
  EXPECT_NE(ConfigValue(1), ConfigValue("1")) << "kinds stay apart; text() makes them meet";
}
