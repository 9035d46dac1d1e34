#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "server/accounts/UserStage.hpp"

namespace server::game {

/**
 * A stage's three-star challenge and the player's progress on it (`estadoReto`, `retosConseguidos` of
 * the stage progress). Type 1 counts winning hands and type 3 credits won, both cumulative toward the
 * rising targets of the stars; type 2 counts wins of one prize per star (the target's `modificador`),
 * starting again from 0 at every star.
 */
class StageChallenge {
 public:
  static constexpr int WIN_HANDS = 1;
  static constexpr int WIN_PRIZE = 2;
  static constexpr int WIN_CREDITS = 3;

  struct Target {
    std::int64_t count = 0;
    int modificador = 0;
  };

  /** The challenge of a stage from its type and configuration (`objetivo` elements, at most three used). */
  StageChallenge(int tipoReto, std::string_view retoConfig);

  /**
   * Counts one event: a finished hand (`won`, with its prize id) and the credits it paid (a settled
   * double-or-nothing game passes only its credits). Gives the number of stars newly earned.
   */
  int record(accounts::UserStage& progress, bool won, int prizeId, std::int64_t creditsPaid) const;

  bool completed(const accounts::UserStage& progress) const;
  /** `estadoActualReto` (the progress) and `retoActual` (the star being pursued, 1 to 3). */
  nlohmann::json object(const accounts::UserStage& progress) const;
  /** The same object as JSON text, written without building it: every hand's answer carries it. */
  std::string text(const accounts::UserStage& progress) const;

  const std::vector<Target>& targets() const { return _targets; }

 private:
  struct Figures {
    std::int64_t state;
    int star;
  };
  Figures figures(const accounts::UserStage& progress) const;

  int _type;
  std::vector<Target> _targets;
};

}  // namespace server::game
