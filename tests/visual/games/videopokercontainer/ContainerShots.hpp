#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/display/BitmapData.hpp"

namespace visualtest {

/** Saves a captured frame of the container's screens as visual/container/<name>_<W>x<H>.png in the build tree. */
inline void saveContainerShot(platform::display::BitmapData& frame, const std::string& name, int width, int height) {
  const auto folder = std::filesystem::path(VP_BINARY_DIR) / "visual" / "container";
  std::filesystem::create_directories(folder);
  const auto file = folder / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  EXPECT_TRUE(frame.savePng(file.string()).ok()) << file;
}

}  // namespace visualtest
