#pragma once

#include "games/videopoker/model/serverdata/FirstHandResult.hpp"
#include "games/videopoker/model/serverdata/MiniJuegoData.hpp"

namespace games::videopoker::model::serverdata {

/** The settlement of a double-or-nothing game, built from a "setMiniJuegoResult" answer. */
class MiniGameResult : public FirstHandResult {
 public:
  MiniGameResult() = default;

  /**
   * Builds the result; refused when `_resultXML` or `_user` is missing or does not parse, or when
   * `_reto` or `_minijuego` does not parse. The settlement's document need not hold cards.
   */
  static platform::base::Result<MiniGameResult> fromAnswer(const nlohmann::json& answer);

  /** The settled game (`_minijuego`'s `miniJuegoData`); empty when missing. */
  const MiniJuegoData& miniJuegoData() const { return _miniJuegoData; }
  int pi() const { return _miniJuegoData.pi(); }
  /** The final prize; 0 when `_minijuego` or its `miniJuegoData` is missing. */
  int pf() const { return _miniJuegoData.pf(); }

 private:
  MiniJuegoData _miniJuegoData;
};

}  // namespace games::videopoker::model::serverdata
