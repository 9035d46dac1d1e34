#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace games::videopokercontainer::model {

/**
 * The bonus slot game, from the login answer's `bonusGame`: its type, its fixed data (`coste`,
 * `tablaPremios`) and the current play (`result`), which each bonus play replaces.
 */
class VideoPokerBonusData {
 public:
  VideoPokerBonusData() = default;
  /** Filled from the bonus object; nothing is filled when it is no object. */
  explicit VideoPokerBonusData(const nlohmann::json& bonus) { fill(bonus); }

  /** Replaces the three fields; a value that is no object changes nothing. */
  void fill(const nlohmann::json& bonus);
  /** Replaces only `result`. */
  void updateResult(const nlohmann::json& result) { _result = result; }

  /** The game's type name; the container opens its slot game for "BonusTimeGame_Slot". */
  const std::string& type() const { return _type; }
  /** The fixed data as parsed: `coste` (price per bet index) and `tablaPremios` (prize-table rows). */
  const nlohmann::json& data() const { return _data; }
  /** The current play as parsed: `parameters` and `data` (`estadoRodillos`, `premios`). */
  const nlohmann::json& result() const { return _result; }

 private:
  std::string _type;
  nlohmann::json _data;
  nlohmann::json _result;
};

}  // namespace games::videopokercontainer::model
