/*
 * Builds asset libraries from XML held in the tests and checks the display objects they make:
 * placement, keyframes, frame scripts, child lookup and the wording of errors. The fixture writes
 * one small picture into a folder per test, then hands the sources to the library, which is
 * checked as a whole while loading. Symbols are then created by class name and their children
 * fetched by name or path. Where time matters, a virtual clock plays the frames. The last test
 * loads the real library from the source tree instead.
 */
#include "platform/assets/AssetLibrary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Child.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Stage.hpp"

using namespace platform::assets;
using namespace platform::display;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

namespace fs = std::filesystem;

// Panel has an origin away from 0, 0 and a child inside a nested sprite, and Btn has two frames
// and a label, so one source serves the placement, lookup and check tests.
const char* kPanel = R"(<library>
  <symbol class="Panel" width="200" height="100" originX="50" originY="20">
    <shape name="bg"><rect width="200" height="100" fill="#102030"/></shape>
    <text name="txtTitle" x="60" y="30" width="120" height="24" size="16">Hi</text>
    <instance name="btn" symbol="Btn" x="10" y="60"/>
    <sprite name="holder" x="150">
      <bitmap name="picture" src="pictures/dot.png" smoothing="true"/>
    </sprite>
  </symbol>
  <symbol class="Btn" button="true" frames="2">
    <shape name="bg" frames="1"><rect width="80" height="30" fill="#444444"/></shape>
    <shape name="bg" frames="2"><rect width="80" height="30" fill="#666666"/></shape>
    <text name="label" width="80" height="30"/>
  </symbol>
</library>)";

struct AssetsFixture : ::testing::Test {
  void SetUp() override {
    fs::remove_all(appFolder());
    fs::create_directories(appFolder() / "pictures");
    // An opaque red picture of 4 by 3 pixels, which the first test recognises by its width and
    // colour. It must be on disk before a library is loaded, because loading reports missing
    // pictures.
    BitmapData dot(4, 3, true, 0xFFFF0000);
    ASSERT_TRUE(dot.savePng((appFolder() / "pictures" / "dot.png").string()));
  }
  /** One folder per test: ctest runs the cases in parallel processes, and a picture half written by one
      is unreadable to another. */
  static fs::path appFolder() {
    return fs::path(VP_BINARY_DIR) / "test-output" / "asset-library" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // Each source is a file name with its text; the name is never opened here but appears in
  // messages. On failure the result is null, so callers assert it before use.
  std::shared_ptr<AssetLibrary> library(const std::vector<AssetLibrary::SourceFile>& files) {
    auto loaded = AssetLibrary::fromSources(files, appFolder());
    EXPECT_TRUE(loaded) << loaded.error().message;
    return loaded ? *loaded : nullptr;
  }
  // The placeholder for a library that loaded matches none of the expected messages, so a source
  // that is wrongly accepted fails its case.
  std::string problemsOf(const std::vector<AssetLibrary::SourceFile>& files) {
    auto loaded = AssetLibrary::fromSources(files, appFolder());
    return loaded ? std::string("(loaded)") : loaded.error().message;
  }

  VirtualClock clock;
  // At this rate, advancing the clock by 1000 ms plays ten frames.
  EventLoop loop{clock, 10.0};  // a frame every 100 ms
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
};

}  // namespace

TEST_F(AssetsFixture, SymbolsAreMadeByClassNameWithTheirNamedChildrenPlacedAboutTheOrigin) {
  auto assets = library({{"ui/test.xml", kPanel}});
  ASSERT_TRUE(assets);
  auto panel = assets->create("Panel");
  auto title = child<TextField>(panel, "txtTitle");
  EXPECT_EQ(title->text(), "Hi");
  // The symbol's origin is taken off the written position: 60 - 50 = 10 across and 30 - 20 = 10
  // down. The button at x 10 ends up at -40 in the same way.
  EXPECT_EQ(title->x(), 10.0);
  EXPECT_EQ(title->y(), 10.0);
  auto button = child<MovieClip>(panel, "btn");
  EXPECT_EQ(button->totalFrames(), 2);
  EXPECT_EQ(button->x(), -40.0);
  stage->addChild(panel);
  // Ten frames would be ample for a playing clip of two frames to move on, so the button must
  // still be stopped on frame 1 afterwards.
  clock.advance(1000);
  EXPECT_EQ(button->currentFrame(), 1);  // a button waits on its idle picture
  EXPECT_EQ(child<Shape>(button, "bg")->graphics().bounds().width, 80.0);
  // A slash in the name leads down through nested children, here to the label inside the button.
  EXPECT_TRUE(child<TextField>(panel, "btn/label"));
  auto picture = child<Bitmap>(panel, "holder/picture");
  ASSERT_TRUE(picture->bitmapData());
  EXPECT_EQ(picture->bitmapData()->width(), 4);
  EXPECT_EQ(picture->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_TRUE(picture->smoothing());

  // Instances are independent; pictures share their pixels.
  auto other = assets->create("Panel");
  // Changing one panel's title must leave the other's alone, whereas both pictures must refer to
  // the very same pixel data.
  title->setText("changed");
  EXPECT_EQ(child<TextField>(other, "txtTitle")->text(), "Hi");
  EXPECT_EQ(child<Bitmap>(other, "holder/picture")->bitmapData(), picture->bitmapData());
}

TEST_F(AssetsFixture, KeyframesMoveChildrenAndChildrenExistOnlyOnTheirFrames) {
  auto assets = library({{"ui/anim.xml", R"(<library>
    <symbol class="Anim" frames="10">
      <label name="end" frame="9"/>
      <shape name="arrow" tween="true"><rect width="10" height="10" fill="#FFFFFF"/>
        <key frame="5" x="100" alpha="0.5"/>
        <key frame="9" x="0"/>
      </shape>
      <text name="flash" frames="3-4,8"/>
    </symbol></library>)"}});
  ASSERT_TRUE(assets);
  auto anim = assets->create<MovieClip>("Anim");
  // Fetches the arrow anew after each jump rather than keeping a pointer, since children come and
  // go with the frames.
  auto arrowAt = [&](int frame) {
    anim->gotoAndStop(frame);
    return child<Shape>(anim, "arrow");
  };
  // Frame 1 has no key of its own, so the arrow starts from the shape's defaults: x 0 and alpha 1.
  EXPECT_EQ(arrowAt(1)->x(), 0.0);
  EXPECT_EQ(arrowAt(3)->x(), 50.0);  // halfway from frame 1 to frame 5
  // Alpha moves along with x: halfway from 1 to 0.5 is 0.75.
  EXPECT_EQ(arrowAt(3)->alpha(), 0.75);
  EXPECT_EQ(arrowAt(5)->x(), 100.0);
  // The tween is set on the shape and covers only the way to its first key. The key at frame 5 has
  // none, so x does not slide towards 0 but jumps there at frame 9.
  EXPECT_EQ(arrowAt(7)->x(), 100.0);  // frame 5's key holds until the next one
  EXPECT_EQ(arrowAt(7)->alpha(), 0.5);
  // The label stands for frame 9, where the last key puts the arrow back at 0.
  anim->gotoAndStop("end");
  EXPECT_EQ(child<Shape>(anim, "arrow")->x(), 0.0);

  // The frames "3-4,8" mean both ends of the range and the single frame 8; the frames next to them
  // are probed to catch a bound that is off by one.
  const std::vector<std::pair<int, bool>> flashOn = {{1, false}, {3, true}, {4, true},
                                                     {5, false}, {8, true}, {9, false}};
  for (auto [frame, present] : flashOn) {
    anim->gotoAndStop(frame);
    // findChild gives null for an absent child, where child would throw.
    EXPECT_EQ(findChild<TextField>(anim, "flash") != nullptr, present) << "frame " << frame;
  }
}

TEST_F(AssetsFixture, FrameScriptsStopDispatchAndJumpAsTheClipPlays) {
  auto assets = library({{"ui/tutorial.xml", R"(<library>
    <symbol class="Steps" frames="8">
      <label name="again" frame="2"/>
      <script frame="3" action="dispatch" event="change"/>
      <script frame="4" action="stop"/>
      <script frame="6" action="dispatch" event="checkpoint"/>
      <script frame="8" action="dispatch" event="complete"/>
      <script frame="8" action="gotoAndStop" target="again"/>
    </symbol></library>)"}});
  ASSERT_TRUE(assets);
  auto steps = assets->create<MovieClip>("Steps");
  // Each entry joins the event type and the frame on which it was heard, so the test sees when a
  // script ran as well as that it ran.
  std::vector<std::string> seen;
  for (const char* type : {"change", "checkpoint", "complete"})
    steps->addEventListener(type,
                            [&](Event& e) { seen.push_back(e.type() + "@" + std::to_string(steps->currentFrame())); });
  stage->addChild(steps);

  // There is time for ten frames, but the stop script holds the clip at frame 4, so only frame 3's
  // event is heard.
  clock.advance(1000);
  EXPECT_EQ(seen, (std::vector<std::string>{"change@3"}));
  EXPECT_EQ(steps->currentFrame(), 4);
  steps->play();
  // From frame 4 the clip passes 6 and reaches 8, where the two scripts run in written order:
  // "complete" is heard at frame 8 before the jump to "again". The clip then rests on frame 2, so
  // "change" does not come a second time.
  clock.advance(1000);
  EXPECT_EQ(seen, (std::vector<std::string>{"change@3", "checkpoint@6", "complete@8"}));
  EXPECT_EQ(steps->currentFrame(), 2);
  EXPECT_FALSE(steps->isPlaying());
}

TEST_F(AssetsFixture, LoadingChecksTheWholeLibraryAndReportsEveryProblem) {
  // The expected entries are fragments that must all occur in the report, in whatever order; what
  // only labels a failure.
  struct Case {
    const char* what;
    std::vector<AssetLibrary::SourceFile> files;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a class defined twice",
       {{"ui/a.xml", "<library><symbol class=\"Same\"/></library>"},
        {"ui/b.xml", "<library>\n<symbol class=\"Same\"/></library>"}},
       {"ui/b.xml:2: symbol \"Same\": is defined twice (also at ui/a.xml:1)"}},
      {"an instance of an unknown symbol",
       {{"ui/a.xml", "<library><symbol class=\"Main\"><instance name=\"bar\" symbol=\"Nowhere\"/></symbol></library>"}},
       {"ui/a.xml:1: symbol \"Main\": child \"bar\": unknown symbol \"Nowhere\""}},
      {"a symbol inside itself",
       {{"ui/a.xml", R"(<library><symbol class="A"><instance name="b" symbol="B"/></symbol>
                       <symbol class="B"><sprite name="g"><instance name="a" symbol="A"/></sprite></symbol></library>)"}},
       {"contains itself"}},
      {"a missing picture",
       {{"ui/a.xml",
         "<library><symbol class=\"A\"><bitmap name=\"pic\" src=\"pictures/none.png\"/></symbol></library>"}},
       {"symbol \"A\": child \"pic\": picture \"pictures/none.png\":"}},
      {"a picture outside the application folder",
       {{"ui/a.xml", "<library><symbol class=\"A\"><bitmap name=\"pic\" src=\"../../etc/x.png\"/></symbol></library>"}},
       {"is not a path inside the application folder"}},
      {"several problems at once",
       {{"ui/a.xml",
         "<library><symbol class=\"A\" frames=\"x\"/>\n<symbol class=\"B\"><shape name=\"s\" "
         "y=\"?\"/></symbol></library>"}},
       {"2 problems", "ui/a.xml:1: symbol \"A\"", "ui/a.xml:2: symbol \"B\": child \"s\""}},
  };
  for (const auto& c : cases) {
    const std::string problems = problemsOf(c.files);
    for (const auto& part : c.expected)
      EXPECT_NE(problems.find(part), std::string::npos) << c.what << ":\n" << problems;
  }
}

TEST_F(AssetsFixture, BindingNamesTheFileSymbolChildAndExpectedKind) {
  auto assets = library({{"ui/test.xml", kPanel}});
  ASSERT_TRUE(assets);
  auto panel = assets->create("Panel");
  // Runs a binding and turns the error it throws into text for comparison. Only AssetError is
  // caught, so an exception of another type ends the test as a failure.
  auto message = [](auto&& bind) {
    try {
      bind();
    } catch (const AssetError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  EXPECT_EQ(message([&] { child<TextField>(panel, "txtMissing"); }),
            "ui/test.xml: symbol \"Panel\": child \"txtMissing\": missing (a text field was expected)");
  EXPECT_EQ(message([&] { child<TextField>(panel, "bg"); }),
            "ui/test.xml: symbol \"Panel\": child \"bg\": is a shape (a text field was expected)");
  // findChild tolerates a missing child but not one of the wrong kind, which throws just as child
  // does.
  EXPECT_EQ(message([&] { findChild<MovieClip>(panel, "holder"); }),
            "ui/test.xml: symbol \"Panel\": child \"holder\": is a sprite (a clip was expected)");
  EXPECT_EQ(message([&] { assets->create("Nope"); }),
            "asset library: symbol \"Nope\": no symbol of this class in the library");
  EXPECT_EQ(message([&] { assets->create<MovieClip>("Panel"); }),
            "ui/test.xml: symbol \"Panel\": is a sprite (a clip was expected)");
  // The tolerated case: a name that is not there gives null without an error.
  EXPECT_EQ(findChild<TextField>(panel, "txtOptional"), nullptr);

  // Looking up from the button makes the error name Btn, the symbol that lacks the child, and not
  // the Panel around it.
  auto button = child<MovieClip>(panel, "btn");
  EXPECT_EQ(message([&] { child<Sprite>(button, "icon"); }),
            "ui/test.xml: symbol \"Btn\": child \"icon\": missing (a sprite was expected)");
}

TEST_F(AssetsFixture, CheckListsEveryChildTheCodeWouldMiss) {
  auto assets = library({{"ui/test.xml", kPanel}});
  ASSERT_TRUE(assets);
  // The third field marks a child as optional: btn/icon does not exist, yet the list passes. The
  // sprite holder is accepted as a container.
  const std::vector<AssetLibrary::ChildSpec> fine = {
      {"txtTitle", ChildKind::Text},         {"btn", ChildKind::Clip},           {"btn/label", ChildKind::Text},
      {"holder/picture", ChildKind::Bitmap}, {"btn/icon", ChildKind::Any, true}, {"holder", ChildKind::Container}};
  EXPECT_TRUE(assets->check("Panel", fine));

  const std::vector<AssetLibrary::ChildSpec> wrong = {
      {"txtTitle", ChildKind::Text}, {"btn/txtCaption", ChildKind::Text}, {"holder", ChildKind::Clip}};
  // The check does not end at the first problem: both wrong entries are reported, one per line in
  // the order of the list, and the correct txtTitle is not mentioned.
  auto status = assets->check("Panel", wrong);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message,
            "ui/test.xml: symbol \"Panel\": child \"btn/txtCaption\": missing (a text field was expected)\n"
            "ui/test.xml: symbol \"Panel\": child \"holder\": is a sprite (a clip was expected)");
  // A class that the library does not have fails the check, even with a list that fits Panel.
  EXPECT_FALSE(assets->check("Unknown", fine));
}

TEST_F(AssetsFixture, TheCommittedLibraryLoadsAndItsButtonsKeepTheConvention) {
  // Symbols come from the source tree, and picture paths are resolved against the application
  // folder given second.
  auto loaded = AssetLibrary::load(fs::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
  ASSERT_TRUE(loaded) << loaded.error().message;
  for (const auto& name : (*loaded)->classNames()) {
    auto symbol = (*loaded)->find(name);
    // Only symbols marked as buttons are held to the rules below.
    if (!symbol->isButton()) continue;
    auto button = (*loaded)->create<MovieClip>(name);
    // A button needs at least an idle frame and a second one.
    EXPECT_GE(button->totalFrames(), 2) << name;
    // A label is optional, but one that exists must be a text field; otherwise child throws and
    // the test fails.
    if (symbol->child("label")) {
      EXPECT_TRUE(child<TextField>(button, "label")) << name;
    }
  }
  // Without this a library with no symbols would pass, because the loop above would check nothing.
  EXPECT_TRUE((*loaded)->has("GenericButton"));
}
