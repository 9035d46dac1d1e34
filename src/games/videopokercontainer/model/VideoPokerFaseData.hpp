#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace games::videopokercontainer::model {

/** A stage's zone, from the stage object's `fase`; the lobby's zones are numbered 1, 2, 3. */
class VideoPokerFaseData {
 public:
  VideoPokerFaseData() = default;
  explicit VideoPokerFaseData(const nlohmann::json& fase) { fill(fase); }

  void fill(const nlohmann::json& fase);

  /** The zone's number (`idFase`). */
  int id() const { return _id; }
  const std::string& nombre() const { return _nombre; }

 private:
  int _id = 0;
  std::string _nombre;
};

}  // namespace games::videopokercontainer::model
