#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/ServerJson.hpp"

namespace model_fixtures {

/** The text of a file under tests/fixtures/model/. */
inline std::string text(const std::string& name) {
  std::ifstream file(std::string(VP_SOURCE_DIR) + "/tests/fixtures/model/" + name, std::ios::binary);
  EXPECT_TRUE(file) << "missing fixture " << name;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

/** A fixture parsed the way the client parses the server's JSON. */
inline nlohmann::json json(const std::string& name) {
  auto parsed = games::videopoker::model::entities::ServerJson::parse(text(name));
  EXPECT_TRUE(parsed.ok()) << name << ": " << (parsed ? "" : parsed.error().message);
  return parsed ? *parsed : nlohmann::json();
}

}  // namespace model_fixtures
