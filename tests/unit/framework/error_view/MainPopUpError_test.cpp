/*
 * Drives the error pop-up on a stage and checks which button a code shows, what a click raises and
 * what reaches the local store or the hosting page. The fixture builds clock, loop, stage and
 * asset library; place() adds a pop-up whose events land in raised, and clickButton() sends
 * pointer input through the stage. Each fixture test works in its own data folder, since the
 * reload button writes to the store. The final test needs no stage and compares the drawn symbol
 * with the children the pop-up binds.
 */
#include "framework/error/view/MainPopUpError.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "framework/error/view/MainPopUpErrorEvent.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/Stage.hpp"
#include "platform/page/HostingPage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::error::view::MainPopUpError;
using framework::error::view::MainPopUpErrorEvent;
using platform::assets::AssetLibrary;
using platform::display::Sprite;
using platform::display::TextField;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so the caller sees no failure at this point.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses the shipped drawing unless a test hands in its own markup, which then goes under the same
// file name. A failed load is recorded as a test failure and returns null, but does not stop the
// running test.
std::shared_ptr<AssetLibrary> frameworkLibrary(std::string text = readFile(fs::path(VP_SOURCE_DIR) /
                                                                           "assets/ui/framework.xml")) {
  auto library = AssetLibrary::fromSources({{"ui/framework.xml", std::move(text)}}, VP_APP_DIR);
  if (!library) ADD_FAILURE() << library.error().message;
  return library ? *library : nullptr;
}

class MainPopUpErrorTest : public ::testing::Test {
 protected:
  // Starts each test with an empty folder named after it, so a value left by an earlier run cannot
  // satisfy an assertion. The old folder has to go before the new one is made, and the store is
  // pointed there before the test body runs.
  MainPopUpErrorTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dataFolder = fs::path(VP_BINARY_DIR) / "test-data" / "popup-error" / test->name();
    fs::remove_all(dataFolder);
    fs::create_directories(dataFolder);
    platform::store::DataFolder::setPath(dataFolder);
  }

  // The listeners go on before addChild because a pop-up can raise an event while it is being
  // placed, as code 2 does; a listener added later would miss it.
  std::shared_ptr<MainPopUpError> place(int code) {
    auto popup = std::make_shared<MainPopUpError>(*library, "videoPokerNorvelLobby", code, "Error", "Something failed");
    for (const char* type :
         {MainPopUpErrorEvent::ON_OK, MainPopUpErrorEvent::ON_RECONNECT, MainPopUpErrorEvent::ON_RECARGAR})
      popup->addEventListener(type, [this](platform::display::Event& e) { raised.push_back(e.type()); });
    stage->addChild(popup);
    return popup;
  }
  // Sends a full move, down and up through the stage instead of calling a handler, so whichever
  // button the error code made visible receives the click.
  void clickButton() {  // the three buttons share one place
    stage->pointerMove(220, 214);
    stage->pointerDown(220, 214);
    stage->pointerUp(220, 214);
  }

  // Members are built in the order written: the loop takes the clock and the stage takes the loop.
  // Destruction runs the other way, so neither loses what it refers to.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  std::shared_ptr<AssetLibrary> library = frameworkLibrary();
  fs::path dataFolder;
  std::vector<std::string> raised;
};

// Joins the names of the visible buttons in the order of the list. Two visible ones would read
// "btnOK btnReconnect", and none gives an empty string, so a button shown by mistake changes the
// result too.
std::string shownButtons(const MainPopUpError& popup) {
  const auto& view = *std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(popup.getChildAt(0));
  std::string shown;
  for (const char* name : {"btnOK", "btnReconnect", "btnRecargarFichas"})
    if (platform::assets::child<Sprite>(view, name)->visible()) shown += std::string(shown.empty() ? "" : " ") + name;
  return shown;
}

TEST_F(MainPopUpErrorTest, ShowsTheButtonOfTheErrorCode) {
  // Codes 3 and -1 still show title and message but offer no button.
  struct Case {
    int code;
    std::string buttons;
    // Events that come from placing the pop-up alone, without a click. Code 2 is the one case with
    // an entry: it raises onOK although the button it shows is the reconnect one.
    std::vector<std::string> raisedAtOnce;
  } cases[] = {
      {14, "btnRecargarFichas", {}}, {5, "btnOK", {}}, {4, "btnReconnect", {}},
      {2, "btnReconnect", {"onOK"}}, {3, "", {}},      {-1, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    raised.clear();
    auto popup = std::make_shared<MainPopUpError>(*library, "", c.code, "Title", "Message");
    popup->addEventListener(MainPopUpErrorEvent::ON_OK,
                            [this](platform::display::Event& e) { raised.push_back(e.type()); });
    const auto& view = *std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(popup->getChildAt(0));
    EXPECT_EQ(platform::assets::child<TextField>(view, "lblErrorTitle")->text(), "") << "set up when placed";
    stage->addChild(popup);
    EXPECT_EQ(shownButtons(*popup), c.buttons);
    EXPECT_EQ(raised, c.raisedAtOnce);
    EXPECT_EQ(platform::assets::child<TextField>(view, "lblErrorTitle")->text(), "Title");
    EXPECT_EQ(platform::assets::child<TextField>(view, "lblErrorMessage")->text(), "Message");
    // One stage serves all cases, so each pop-up leaves before the next is placed.
    stage->removeChild(popup.get());
  }
}

TEST_F(MainPopUpErrorTest, ButtonsRaiseThePlayersChoiceUntilDestroyed) {
  fakes::TraceCapture trace;
  auto ok = place(5);
  clickButton();
  EXPECT_EQ(raised, std::vector<std::string>{"onOK"});
  EXPECT_TRUE(trace.contains("MainPopUpError: btnOKClick"));
  ok->destroy();
  // The pop-up has not been taken off the stage yet, so this click aims at the same spot as
  // before, and the unchanged count shows that destroy ended the reporting.
  clickButton();
  EXPECT_EQ(raised.size(), 1u);
  stage->removeChild(ok.get());

  raised.clear();
  auto reconnect = place(4);
  clickButton();
  EXPECT_EQ(raised, std::vector<std::string>{"onReconnect"});
  EXPECT_TRUE(trace.contains("MainPopUpError: btnReconnectClick"));
  reconnect->destroy();
  clickButton();
  EXPECT_EQ(raised.size(), 1u) << "destroy takes every button's handler away";
}

TEST_F(MainPopUpErrorTest, ReloadCreditsOutsideAPageOnlyWritesTheStore) {
  fakes::TraceCapture trace;
  place(14);
  clickButton();
  // The reload button raises none of the three events; what it does shows in the trace and the
  // store.
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(trace.contains("MainPopUpError: btnRecargarFichasClick"));
  // Closes the open stores before reading, so the check rests on what was written out and not on
  // an instance still held in memory.
  platform::store::LocalStore::closeAll();
  EXPECT_EQ(platform::store::LocalStore::getLocal(MainPopUpError::STORE).get(MainPopUpError::REFRESH_KEY), true);
}

TEST_F(MainPopUpErrorTest, ButtonCaptionsComeFromThePlayersStringTable) {
  auto& lang = framework::language::LangParser::me();
  // Reads the text field nested in a button by the path "btnOK/label". It works for hidden buttons
  // too: a pop-up for code 4 shows only btnReconnect, yet the captions of all three are compared.
  const auto captionOf = [](const MainPopUpError& popup, const char* button) {
    const auto& view = *std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(popup.getChildAt(0));
    return platform::assets::findChild<TextField>(view, std::string(button) + "/label")->text();
  };
  ASSERT_TRUE(lang.readTable(readFile(fs::path(VP_SOURCE_DIR) / "assets/lang/VIDEO_POKER_de.xml")).ok());
  auto german = place(4);
  EXPECT_EQ(captionOf(*german, "btnReconnect"), "Neu verbinden");
  EXPECT_EQ(captionOf(*german, "btnRecargarFichas"), "Credits laden");
  EXPECT_EQ(captionOf(*german, "btnOK"), "OK");

  ASSERT_TRUE(lang.readTable("<xliff><file><body/></file></xliff>").ok());
  auto drawn = place(4);
  EXPECT_EQ(captionOf(*drawn, "btnReconnect"), "Reconectar") << "the drawn caption is the fallback";
}

TEST_F(MainPopUpErrorTest, ReloadCreditsInsideAPageAlsoReloadsThePage) {
  platform::page::HostingPage page(loop, "localhost");
  // The bridge has to be set before the click. It is the one difference from the test outside a
  // page, and it adds the reload call to the store write.
  place(14)->setPageBridge(&page);
  clickButton();
  ASSERT_EQ(page.callsOf("document.location.reload").size(), 1u);
  EXPECT_EQ(page.callsOf("document.location.reload")[0].args, std::vector<std::string>{"true"});
  platform::store::LocalStore::closeAll();
  EXPECT_EQ(platform::store::LocalStore::getLocal(MainPopUpError::STORE).get(MainPopUpError::REFRESH_KEY), true);
}

TEST(MainPopUpErrorAssetTest, TheDrawnPopUpHasEveryChildTheCodeBinds) {
  auto library = frameworkLibrary();
  const AssetLibrary::ChildSpec children[] = {
      {"lblErrorTitle", platform::assets::ChildKind::Text},
      {"lblErrorMessage", platform::assets::ChildKind::Text},
      {"btnOK", platform::assets::ChildKind::Sprite},
      {"btnReconnect", platform::assets::ChildKind::Sprite},
      {"btnRecargarFichas", platform::assets::ChildKind::Sprite},
  };
  // Compares names and kinds without building a pop-up, so a child renamed in the drawing is
  // reported here with the library's own message.
  auto checked = library->check(MainPopUpError::SYMBOL, children);
  EXPECT_TRUE(checked.ok()) << checked.error().message;

  // This symbol has both text fields but no button at all. The error names btnOK, so that is the
  // first missing child the pop-up meets, and the exception leaves its constructor.
  auto broken = frameworkLibrary(R"(<library><symbol class="UIPopUpError" width="10" height="10">
      <text name="lblErrorTitle"/><text name="lblErrorMessage"/></symbol></library>)");
  try {
    MainPopUpError popup(*broken, "", 5, "t", "m");
    FAIL() << "a pop-up without its buttons was made";
  } catch (const platform::assets::AssetError& e) {
    EXPECT_EQ(e.child(), "btnOK");
    EXPECT_NE(std::string(e.what()).find("ui/framework.xml"), std::string::npos) << e.what();
  }
}

}  // namespace
