/*
 * Feeds small XML texts to AssetParser and checks both halves of what it leaves behind: the
 * symbols it builds and the problem messages it collects. Every test makes a fresh parser, calls
 * parse once with a file name and a text, and then reads symbols() and problems(). Tests of good
 * input first assert that there are no problems, because the indexing that follows relies on the
 * symbols being complete. Bad input goes through one table, where each row names a fragment that
 * has to appear in some message.
 */
#include "platform/assets/AssetParser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::assets;

namespace {

// One row of bad input. Since expected is matched as a substring, a row can leave out the file and
// line prefix and pin down only the part it is about.
struct Malformed {
  const char* what;
  std::string xml;
  std::string expected;  // a part of the problem's text
};

std::string inLibrary(const std::string& symbols) { return "<library>\n" + symbols + "\n</library>\n"; }

}  // namespace

TEST(AssetParser, ReadsASymbolWithItsTimeline) {
  AssetParser parser;
  parser.parse("ui/machine.xml", inLibrary(R"(
    <symbol class="Tutorial" frames="10" width="300" height="200" originX="150" originY="100">
      <label name="start" frame="1"/>
      <script frame="1" action="stop"/>
      <script frame="10" action="dispatch" event="complete"/>
      <text name="txtCurrentStep" x="10" y="20" width="280" height="40" size="18" color="#FFCC00" bold="true">Hello</text>
      <shape name="arrow" frames="2-">
        <rect x="0" y="0" width="20" height="10" fill="#FF0000" radius="3"/>
        <key frame="5" x="100" tween="true"/>
        <key frame="8" x="200" alpha="0.5"/>
      </shape>
      <sprite name="holder" x="5">
        <bitmap name="picture" src="assets/cards/default/0.png" smoothing="true"/>
      </sprite>
    </symbol>)"));
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(parser.problems().empty()) << parser.problems().front();
  ASSERT_EQ(parser.symbols().size(), 2u);  // the inline sprite is a symbol of its own
  // The inline sprite is stored ahead of the symbol that contains it, so Tutorial is at the back
  // and its holder at the front.
  const auto& tutorial = parser.symbols().back();
  EXPECT_EQ(tutorial.className, "Tutorial");
  // The XML gives no kind here, and the symbol comes out as a clip.
  EXPECT_EQ(tutorial.kind, SymbolDef::Kind::Clip);
  EXPECT_EQ(tutorial.frames, 10);
  EXPECT_EQ(tutorial.originX, 150);
  // Text, shape and sprite count as children; the label and the two scripts do not.
  ASSERT_EQ(tutorial.children.size(), 3u);
  const auto& text = tutorial.children[0];
  EXPECT_EQ(text.text.content, "Hello");
  // The colour is optional, hence the dereference. "#FFCC00" is read as plain hexadecimal, with no
  // alpha bits added on top.
  EXPECT_EQ(*text.text.color, 0xFFCC00u);
  const auto& arrow = tutorial.children[1];
  // "2-" is a single range with an open end, stored as first 2 and last 0. Frames count from 1, so
  // 0 cannot be mistaken for a real last frame.
  ASSERT_EQ(arrow.frames.size(), 1u);
  EXPECT_EQ(arrow.frames[0].first, 2);
  EXPECT_EQ(arrow.frames[0].last, 0);
  ASSERT_EQ(arrow.keys.size(), 2u);
  EXPECT_TRUE(arrow.keys[0].tween);
  // Exact comparison works because 0.5 has an exact binary form.
  EXPECT_EQ(*arrow.keys[1].alpha, 0.5);
  // An inline sprite has no class of its own, so it is named by its path: the outer class, a slash
  // and the child's name. The child refers to its symbol by that name.
  EXPECT_EQ(tutorial.children[2].symbol, "Tutorial/holder");
  EXPECT_EQ(parser.symbols().front().children[0].src, "assets/cards/default/0.png");
}

// With html="true" the inner tags are kept as text instead of being treated as elements, down to
// the self-closing form of the line break.
TEST(AssetParser, HtmlTextKeepsItsMarkup) {
  AssetParser parser;
  parser.parse("ui/guide.xml", inLibrary(R"(
    <symbol class="Guide"><text name="txtInfo" html="true">Press <b>deal</b><br/>to play</text></symbol>)"));
  ASSERT_TRUE(parser.problems().empty()) << parser.problems().front();
  EXPECT_EQ(parser.symbols()[0].children[0].text.content, "Press <b>deal</b><br/>to play");
}

TEST(AssetParser, EveryProblemNamesFileLineSymbolAndChild) {
  // The numbers in the rows sit close to the rule they break. Frames 2-5 overrun a symbol of 3
  // frames, a label on frame 3 overruns 2, and the ranges 1-2 and 2-3 of the two children named
  // "s" meet only on frame 2. The last row shows that a problem inside an inline sprite is
  // reported under its path name, "A/h".
  const std::vector<Malformed> cases = {
      {"not XML", "<library><symbol class=\"A\"></library>", "ui/test.xml:1: malformed XML"},
      {"wrong root", "<symbols/>", "the root element must be <library>"},
      {"stray element", inLibrary("<thing/>"), "unknown element <thing>"},
      {"no class", inLibrary("<symbol/>"), "needs the attribute \"class\""},
      {"unknown attribute", inLibrary("<symbol class=\"A\" colour=\"red\"/>"),
       "symbol \"A\": unknown attribute \"colour\""},
      {"bad number", inLibrary("<symbol class=\"A\"><shape name=\"s\" x=\"ten\"/></symbol>"),
       "ui/test.xml:2: symbol \"A\": child \"s\": attribute \"x\" = \"ten\" is not a number"},
      {"bad colour", inLibrary("<symbol class=\"A\"><text name=\"t\" color=\"red\"/></symbol>"), "is not a colour"},
      {"alpha out of range", inLibrary("<symbol class=\"A\"><shape name=\"s\" alpha=\"2\"/></symbol>"),
       "between 0 and 1"},
      {"zero frames", inLibrary("<symbol class=\"A\" frames=\"0\"/>"), "at least 1"},
      {"child past the end", inLibrary("<symbol class=\"A\" frames=\"3\"><shape name=\"s\" frames=\"2-5\"/></symbol>"),
       "child \"s\": frames 2-5 lie outside the symbol's 3 frames"},
      {"bad frame list", inLibrary("<symbol class=\"A\"><shape name=\"s\" frames=\"5-2\"/></symbol>"),
       "is not a frame list"},
      {"key outside the child",
       inLibrary(R"(<symbol class="A" frames="9"><shape name="s" frames="1-3"><key frame="6"/></shape></symbol>)"),
       "keyframe 6 is not on a frame of the child"},
      {"keys out of order",
       inLibrary(R"(<symbol class="A" frames="9"><shape name="s"><key frame="6"/><key frame="4"/></shape></symbol>)"),
       "keyframes must come in frame order"},
      {"keys on a sprite",
       inLibrary(R"(<symbol class="A" kind="sprite"><shape name="s"><key frame="1"/></shape></symbol>)"),
       "keyframes need a clip symbol"},
      {"animated sprite", inLibrary("<symbol class=\"A\" kind=\"sprite\" frames=\"2\"/>"), "a sprite has one frame"},
      {"label past the end", inLibrary("<symbol class=\"A\" frames=\"2\"><label name=\"win\" frame=\"3\"/></symbol>"),
       "label \"win\" is on frame 3 of a symbol with 2 frames"},
      {"label twice",
       inLibrary(R"(<symbol class="A" frames="2"><label name="x" frame="1"/><label name="x" frame="2"/></symbol>)"),
       "label \"x\" is given twice"},
      {"unknown action", inLibrary("<symbol class=\"A\"><script frame=\"1\" action=\"jump\"/></symbol>"),
       "unknown script action \"jump\""},
      {"dispatch without event", inLibrary("<symbol class=\"A\"><script frame=\"1\" action=\"dispatch\"/></symbol>"),
       "needs the attribute \"event\""},
      {"goto unknown label",
       inLibrary(R"(<symbol class="A" frames="3"><script frame="3" action="gotoAndPlay" target="loop"/></symbol>)"),
       "goto label \"loop\" is not a label"},
      {"same name on one frame",
       inLibrary(
           R"(<symbol class="A" frames="3"><shape name="s" frames="1-2"/><text name="s" frames="2-3"/></symbol>)"),
       "two children share this name on the same frame"},
      {"button with one frame", inLibrary("<symbol class=\"B\" button=\"true\"/>"),
       "a button clip needs frame 1 (idle) and frame 2 (hover)"},
      {"button label not text",
       inLibrary(R"(<symbol class="B" button="true" frames="2"><shape name="label"/></symbol>)"),
       "child \"label\": a button's \"label\" must be a text field"},
      {"bitmap without src", inLibrary("<symbol class=\"A\"><bitmap name=\"b\"/></symbol>"),
       "needs the attribute \"src\""},
      {"unknown drawing", inLibrary("<symbol class=\"A\"><shape name=\"s\"><star/></shape></symbol>"),
       "unknown element <star> in <shape>"},
      {"inline sprite child key",
       inLibrary(
           R"(<symbol class="A" frames="2"><sprite name="h"><shape name="s"><key frame="1"/></shape></sprite></symbol>)"),
       "symbol \"A/h\": child \"s\": keyframes need a clip symbol"},
  };
  for (const auto& c : cases) {
    // A new parser for each row keeps messages from an earlier row from satisfying this one.
    AssetParser parser;
    parser.parse("ui/test.xml", c.xml);
    ASSERT_FALSE(parser.problems().empty()) << c.what;
    bool found = false;
    // One mistake may give several messages in whatever order, so the fragment may be in any of
    // them.
    for (const auto& p : parser.problems()) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": got " << parser.problems().front();
  }
}
