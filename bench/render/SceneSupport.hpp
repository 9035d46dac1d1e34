#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"

namespace bench {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/**
 * What every real screen stands on: an empty data folder of its own under the build's scratch folder,
 * fresh settings, the English string table; then the real asset library, returned.
 */
inline std::shared_ptr<platform::assets::AssetLibrary> prepareScreen(const std::string& scratchName) {
  const auto scratch = std::filesystem::path(VP_BINARY_DIR) / "scratch" / scratchName;
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  platform::store::DataFolder::setPath(scratch);
  platform::store::LocalStore::closeAll();
  framework::config::ConfigData::unload();
  auto& lang = framework::language::LangParser::me();
  if (!lang.readTable(readFile(std::filesystem::path(VP_SOURCE_DIR) / "assets/lang/VIDEO_POKER_en.xml")).ok())
    throw std::runtime_error("cannot read the English string table");
  lang.setCurrentLanguage("en");
  auto loaded =
      platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets" / "ui", VP_APP_DIR);
  if (!loaded) throw std::runtime_error(loaded.error().message);
  return *loaded;
}

}  // namespace bench
