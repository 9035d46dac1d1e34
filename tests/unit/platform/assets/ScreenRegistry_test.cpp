/*
 * Checks the tables that describe a screen's children from two directions. ScreenRegistry compares
 * whole tables with a loaded library and lists symbols that no screen reaches, while ScreenBinding
 * fetches single children from a created window and holds the calling code to the same table. Both
 * sides share the window and toolbar tables and a small library text whose children each test
 * varies. A library must load before anything is checked or created from it.
 */
#include "platform/assets/ScreenRegistry.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenBinding.hpp"

using namespace platform::assets;
using platform::display::MovieClip;
using platform::display::Shape;
using platform::display::Sprite;
using platform::display::TextField;

namespace {

// A window with a title, an optional close button and a toolbar bound as a widget of its own.
constexpr ChildSpec kToolbarChildren[] = {
    {"btnOk", ChildKind::Clip},
    {"btnHelp", ChildKind::Clip, true},
};
// Has to come before the window's table, which stores its address. Both are at namespace scope, so
// that address is a constant expression and stays valid for the whole run.
constexpr ScreenSpec kToolbar{"Toolbar", "UIToolbar", kToolbarChildren};
// The third field marks a child as optional and is false when left out. The fourth links a child
// to a table of its own, which makes paths such as "toolbar/btnOk" possible.
constexpr ChildSpec kWindowChildren[] = {
    {"txtTitle", ChildKind::Text},
    {"btnClose", ChildKind::Clip, true},
    {"toolbar", ChildKind::Sprite, false, &kToolbar},
};
constexpr ScreenSpec kWindow{"Window", "UIWindow", kWindowChildren};

// The toolbar instance and the UIButton symbol are always written, so callers vary just the other
// children. Text passed as more lands after the three fixed symbols, still inside the root.
std::string libraryText(const std::string& windowChildren, const std::string& toolbarChildren,
                        const std::string& more = "") {
  return "<library>\n"
         "  <symbol class=\"UIWindow\">" +
         windowChildren +
         "<instance name=\"toolbar\" symbol=\"UIToolbar\"/></symbol>\n"
         "  <symbol class=\"UIToolbar\">" +
         toolbarChildren +
         "</symbol>\n"
         "  <symbol class=\"UIButton\" frames=\"2\"><script frame=\"1\" action=\"stop\"/></symbol>\n" +
         more + "</library>";
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed load is
// recorded and gives null, so callers assert on the pointer before using it.
std::shared_ptr<AssetLibrary> load(const std::string& text) {
  auto loaded = AssetLibrary::fromSources({{"ui/test.xml", text}}, ".");
  EXPECT_TRUE(loaded) << loaded.error().message;
  return loaded ? *loaded : nullptr;
}

// This and kOk are the smallest drawings that satisfy the required children of the window and the
// toolbar.
const std::string kTitle = R"(<text name="txtTitle" width="100" height="20"/>)";
const std::string kOk = R"(<instance name="btnOk" symbol="UIButton"/>)";

TEST(ScreenRegistry, ChecksEveryScreensSymbolAndChildrenAgainstTheLibrary) {
  // The toolbar is registered and also nested in the window, so one missing btnOk is reported
  // twice: as "toolbar/btnOk" under UIWindow and as "btnOk" under UIToolbar.
  const ScreenRegistry registry{&kWindow, &kToolbar};
  struct Case {
    const char* what;
    std::string library;
    std::string problems;  // empty: the library fits
  };
  const Case cases[] = {
      {"everything required is drawn; optional children may be left out", libraryText(kTitle, kOk), ""},
      {"a child renamed in the drawing", libraryText(R"(<text name="txtHeading" width="100" height="20"/>)", kOk),
       "ui/test.xml: symbol \"UIWindow\": child \"txtTitle\": missing (a text field was expected)"},
      {"a required child of a widget bound inside the screen is missing",
       libraryText(kTitle, R"(<instance name="btnHelp" symbol="UIButton"/>)"),
       "ui/test.xml: symbol \"UIWindow\": child \"toolbar/btnOk\": missing (a clip was expected)\n"
       "ui/test.xml: symbol \"UIToolbar\": child \"btnOk\": missing (a clip was expected)"},
      {"an optional child drawn as another kind", libraryText(kTitle + R"(<shape name="btnClose"/>)", kOk),
       "ui/test.xml: symbol \"UIWindow\": child \"btnClose\": is a shape (a clip was expected)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto library = load(c.library);
    ASSERT_TRUE(library);
    const auto status = registry.check(*library);
    // The whole message is compared, so an extra problem or a different order fails the row too.
    // Several problems are joined by line breaks.
    EXPECT_EQ(status.ok() ? "" : status.error().message, c.problems);
  }
}

TEST(ScreenRegistry, AScreenWhoseSymbolIsNotInTheLibraryFails) {
  constexpr ScreenSpec lost{"Lost", "UILost"};
  auto library = load(libraryText(kTitle, kOk));
  ASSERT_TRUE(library);
  // The window fits this library, so the lost screen is the one source of the message. With no
  // symbol to point at, the message starts with "asset library" instead of a file name.
  const auto status = ScreenRegistry{&kWindow, &lost}.check(*library);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message, "asset library: symbol \"UILost\": no symbol of this class (screen Lost)");
}

TEST(ScreenRegistry, ListsTheSymbolsNoScreenUses) {
  // UIToolbar and UIButton are drawn inside the window (UIButton also unnamed, in a sprite); the rest is not.
  auto library = load(libraryText(kTitle, kOk,
                                  R"(  <symbol class="UIOrphan"><instance symbol="UIOrphanPart"/></symbol>
  <symbol class="UIOrphanPart"/>
  <symbol class="UIDecorated"><sprite><instance symbol="UIButton"/></sprite></symbol>
)"));
  ASSERT_TRUE(library);
  // UIOrphanPart is listed although UIOrphan draws it, because use counts only when it starts from
  // a registered screen. UIDecorated comes first here although the library defines it last.
  EXPECT_EQ(ScreenRegistry{&kWindow}.unusedSymbols(*library),
            (std::vector<std::string>{"UIDecorated", "UIOrphan", "UIOrphanPart"}));
  constexpr ScreenSpec decorated{"Decorated", "UIDecorated"};
  // Round brackets are needed here: the comma inside bare braces would split the macro's
  // arguments.
  EXPECT_EQ(ScreenRegistry({&kWindow, &decorated}).unusedSymbols(*library),
            (std::vector<std::string>{"UIOrphan", "UIOrphanPart"}));
}

TEST(ScreenBinding, BindsOnlyWhatTheTableDeclaresAsItDeclaresIt) {
  auto library = load(libraryText(kTitle, kOk));
  ASSERT_TRUE(library);
  auto window = library->create(kWindow.symbol);
  // child() is for children the table calls required and findChild() for optional ones. An
  // optional child that is not drawn gives null instead of an exception.
  const ScreenBinding bind(kWindow, *window);
  EXPECT_TRUE(bind.child<TextField>("txtTitle"));
  EXPECT_EQ(bind.findChild<MovieClip>("btnClose"), nullptr);
  EXPECT_TRUE(bind.child<MovieClip>("toolbar/btnOk")) << "a path through a widget's table";
  EXPECT_EQ(bind.findChild<MovieClip>("toolbar/btnHelp"), nullptr);

  // Returns the text of the logic_error, or "(bound)" when nothing was thrown, so a binding that
  // wrongly succeeds shows up as a text mismatch.
  const auto fault = [&](auto bindIt) -> std::string {
    try {
      bindIt();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "(bound)";
  };
  EXPECT_EQ(fault([&] { bind.child<Sprite>("decoration"); }),
            "screen Window: child \"decoration\": not in the screen's table of children");
  EXPECT_EQ(fault([&] { bind.child<MovieClip>("btnClose"); }),
            "screen Window: child \"btnClose\": the table calls it optional, the code requires it");
  EXPECT_EQ(fault([&] { bind.findChild<TextField>("txtTitle"); }),
            "screen Window: child \"txtTitle\": the table calls it required, the code takes it as optional");
  // The child exists and is required, but the table promises only a sprite, so asking for the
  // narrower clip type is refused.
  EXPECT_EQ(fault([&] { bind.child<MovieClip>("toolbar"); }),
            "screen Window: child \"toolbar\": bound as a clip, the table promises only a sprite");
}

TEST(ScreenBinding, ADrawingThatBreaksTheTableIsAnAssetError) {
  auto library = load(libraryText(R"(<shape name="txtTitle"/>)", kOk));
  ASSERT_TRUE(library);
  auto window = library->create(kWindow.symbol);
  try {
    // Table and code agree on a text field here and the drawing is what differs, so the exception
    // is an AssetError, not the logic_error used for disagreement between code and table.
    ScreenBinding(kWindow, *window).child<TextField>("txtTitle");
    FAIL() << "bound a shape as a text field";
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(),
                 "ui/test.xml: symbol \"UIWindow\": child \"txtTitle\": is a shape (a text field was expected)");
  }
}

}  // namespace
