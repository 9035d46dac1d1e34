#pragma once

#include <optional>
#include <vector>

#include "games/videopoker/model/serverdata/FirstHandResult.hpp"
#include "games/videopoker/model/serverdata/MiniJuego.hpp"

namespace games::videopoker::model::serverdata {

/** The result of a second hand (the draw), built from a "getSecondHand" answer. */
class SecondHandResult : public FirstHandResult {
 public:
  /** What a winning hand won. */
  struct PrizeData {
    /** The credits won (the `credits` attribute of `premio`). */
    int credits = 0;
    /** The prize's `id` in the pay table (`combi`). */
    int prizeId = 0;
    /** The slots (0 to 4) of the cards that make the prize, in the order they are lit up. */
    std::vector<int> slots;
  };

  SecondHandResult() = default;

  /**
   * Builds the result; refused as a first hand is, and also when `_minijuego` does not parse or a
   * winning slot lies outside 0 to 4.
   */
  static platform::base::Result<SecondHandResult> fromAnswer(const nlohmann::json& answer);

  /** None when the hand won nothing: no `premio`, or a `premio` without `credits`. */
  const std::optional<PrizeData>& prizeData() const { return _prizeData; }
  /** The mini-game object; none when the answer had no `_minijuego`. */
  const std::optional<MiniJuego>& minijuego() const { return _minijuego; }

 private:
  std::optional<PrizeData> _prizeData;
  std::optional<MiniJuego> _minijuego;
};

}  // namespace games::videopoker::model::serverdata
