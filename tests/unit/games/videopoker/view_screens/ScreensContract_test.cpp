/*
 * Checks each screen's symbol and list of bound children against the real asset library, so a part
 * renamed or removed in the assets fails here by name.
 */
#include <gtest/gtest.h>

#include <span>

#include "games/videopoker/view/guide/VideoPokerGuide.hpp"
#include "games/videopoker/view/table/TaulaItemRenderer.hpp"
#include "games/videopoker/view/table/TaulaItemRendererWindow.hpp"
#include "games/videopoker/view/table/VideoPokerTable.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "unit/games/videopoker/view/MachineViewFixture.hpp"

// The screens over the machine find, in the asset library, every child they bind.

namespace {

using ChildSpec = platform::assets::AssetLibrary::ChildSpec;
using namespace games::videopoker::view;

// Both members point at data owned elsewhere, so the children lists must outlive the cases.
struct ScreenCase {
  const char* symbol;
  std::span<const ChildSpec> children;
};

TEST(ScreensContract, ScreensFindTheChildrenTheyBind) {
  const ScreenCase cases[] = {
      {table::VideoPokerTableSmall::SYMBOL, table::VideoPokerTableSmall::CHILDREN},
      {table::TaulaItemRenderer::SYMBOL, table::TaulaItemRenderer::CHILDREN},
      {table::TaulaItemRendererWindow::SYMBOL, table::TaulaItemRendererWindow::CHILDREN},
      {table::VideoPokerTable::SYMBOL, table::VideoPokerTable::CHILDREN},
      {guide::VideoPokerGuide::SYMBOL, guide::VideoPokerGuide::children()},
  };
  auto library = machinetest::realLibrary();
  ASSERT_TRUE(library);
  for (const auto& screen : cases) {
    const auto checked = library->check(screen.symbol, screen.children);
    // A failed expectation does not stop the loop, so one run reports every screen that lacks a
    // child.
    EXPECT_TRUE(checked.ok()) << screen.symbol << ": " << (checked.ok() ? "" : checked.error().message);
  }
  // The pointer figure is a symbol of its own and not part of the lists above, so it is looked up
  // separately.
  EXPECT_TRUE(library->has(table::TaulaItemRendererWindow::POINTER_SYMBOL));
}

}  // namespace
