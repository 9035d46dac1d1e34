#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace visualtest {

/** Saves a captured frame of the container's screens as visual/container/<name>_<W>x<H>.png in the build tree. */
inline void saveContainerShot(platform::display::BitmapData& frame, const std::string& name, int width, int height) {
  const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "container";
  std::filesystem::create_directories(folder);
  const auto file = folder / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  EXPECT_TRUE(frame.savePng(file.string()).ok()) << file;
}

/** Replaces `stage` by one of the screen's size on `loop` and makes `renderer` draw it headless. */
inline void openHeadlessScreen(platform::runtime::EventLoop& loop, int width, int height,
                               std::shared_ptr<platform::display::Stage>& stage,
                               std::unique_ptr<platform::render::Renderer>& renderer) {
  stage = std::make_shared<platform::display::Stage>(loop, width, height);
  auto made = platform::render::Renderer::create(*stage, {.headless = true});
  ASSERT_TRUE(made.ok()) << made.error().message;
  renderer = std::move(*made);
}

}  // namespace visualtest
