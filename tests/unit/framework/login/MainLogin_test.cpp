/*
 * Drives the login form as a player would, with pointer, text and keys sent to the stage, and
 * checks what it confirms. Most tests use the shipped form: SetUp() puts the box on a stage and
 * counts its validate events, and the helpers click and type by child path. The texts are then
 * read from the box itself. The last test builds a small library in memory to see how a missing
 * child is reported.
 */
#include "framework/login/MainLogin.hpp"

#include <gtest/gtest.h>

#include "framework/login/MainLoginEvent.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

using framework::login::MainLogin;
using framework::login::MainLoginEvent;
using platform::assets::AssetLibrary;
using platform::display::KeyboardEvent;
using platform::display::TextField;

// A load failure is recorded with its message here and passed on as null, because a function that
// returns a value cannot use ASSERT.
std::shared_ptr<AssetLibrary> shippedLibrary() {
  auto library = AssetLibrary::load(std::string(VP_SOURCE_DIR) + "/assets/ui", VP_APP_DIR);
  if (!library) ADD_FAILURE() << library.error().message;
  return library ? *library : nullptr;
}

class MainLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp() makes the framework skip the test body, so no test runs without a
    // box.
    ASSERT_TRUE(library);
    box = std::make_shared<MainLogin>(*library);
    box->addEventListener(MainLoginEvent::ON_VALIDATE, [this](platform::display::Event&) { ++validated; });
    // Once on the stage the form has the focus in its user field, which one test relies on by
    // typing without a click.
    stage->addChild(box);
  }

  void clickOn(const std::string& path) {
    auto target = box->getChildByPath(path);
    ASSERT_TRUE(target) << path;
    const auto at = target->getBounds(nullptr);
    // The pointer aims at the middle of the child: one that starts at x 100 and is 40 wide is hit
    // at 120.
    const double x = at.x + at.width / 2, y = at.y + at.height / 2;
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }
  void typeInto(const std::string& path, const std::string& text) {
    // Text goes to whatever has the focus, so the field is clicked first.
    clickOn(path);
    stage->textInput(text);
  }

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  // Members are destroyed in reverse, so the box goes before the library and the stage it was
  // built on.
  std::shared_ptr<AssetLibrary> library = shippedLibrary();
  std::shared_ptr<MainLogin> box;
  int validated = 0;
};

std::string inView(const char* child) { return std::string(MainLogin::FORM) + "/" + child; }

TEST_F(MainLoginTest, EachClickOnOKConfirmsTheTypedTexts) {
  // The drawn form is the box's only child; its children keep their drawn names.
  typeInto(inView(MainLogin::TXT_USUARIO), "ana");
  typeInto(inView(MainLogin::TXT_PASSWORD), "s3cret");
  clickOn(inView(MainLogin::BTN_OK));
  // A confirmation does not close or lock the form, so a second click counts again and the texts
  // stay.
  clickOn(inView(MainLogin::BTN_OK));
  EXPECT_EQ(validated, 2);
  EXPECT_EQ(box->username(), "ana");
  EXPECT_EQ(box->password(), "s3cret");
}

TEST_F(MainLoginTest, EmptyFieldsAreConfirmedAsEmptyTexts) {
  clickOn(inView(MainLogin::BTN_OK));
  EXPECT_EQ(validated, 1);
  EXPECT_EQ(box->username(), "");
  EXPECT_EQ(box->password(), "");
}

TEST_F(MainLoginTest, EnterReleasedInsideTheFormConfirmsAndOutsideDoesNot) {
  // Typing leaves the focus in the password field, so the Enter key below arrives inside the form.
  typeInto(inView(MainLogin::TXT_PASSWORD), "pw");
  stage->keyDown(KeyboardEvent::ENTER);
  EXPECT_EQ(validated, 0) << "only the release confirms";
  stage->keyUp(KeyboardEvent::ENTER);
  EXPECT_EQ(validated, 1);
  // The count stays at 1: releasing another key in the same field confirms nothing.
  stage->keyUp('A');
  EXPECT_EQ(validated, 1);

  stage->setFocus(nullptr);  // the keyboard goes to the stage, not to the form
  stage->keyUp(KeyboardEvent::ENTER);
  EXPECT_EQ(validated, 1);
}

TEST_F(MainLoginTest, TheUserFieldHasTheFocusAndThePasswordIsMasked) {
  EXPECT_EQ(stage->focus(), platform::assets::child<TextField>(*box, inView(MainLogin::TXT_USUARIO)).get());
  EXPECT_TRUE(platform::assets::child<TextField>(*box, inView(MainLogin::TXT_PASSWORD))->displayAsPassword());
  // No click comes before this, so the text can reach the user field only through the initial
  // focus.
  stage->textInput("tp_7");
  EXPECT_EQ(box->username(), "tp_7");
}

TEST(MainLoginSymbol, AFormWithoutAChildTheBoxBindsIsACleanError) {
  auto library =
      AssetLibrary::fromSources({{"ui/login.xml", R"(<library><symbol class="UIMainLogin" width="10" height="10">
           <text name="txtUsuario" input="true"/><text name="txtPassword" input="true"/></symbol></library>)"}},
                                VP_APP_DIR);
  ASSERT_TRUE(library) << library.error().message;
  try {
    // The first star takes the shared pointer out of the load result, the second the library
    // itself. The constructor is expected to throw; if it does not, FAIL() ends the test.
    MainLogin box(**library);
    FAIL() << "a form without btnOK was accepted";
  } catch (const platform::assets::AssetError& e) {
    // The message must name the missing child, so whoever draws the form knows what to add.
    EXPECT_NE(std::string(e.what()).find("btnOK"), std::string::npos) << e.what();
  }
}

}  // namespace
