#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/model/entities/UserState.hpp"
#include "platform/base/Result.hpp"

namespace games::videopoker::model::serverdata {

/**
 * The result of a first hand, built from a "getFirstHand" answer; read-only once built. It is also
 * the base of the second-hand and mini-game results, which carry the same fields.
 */
class FirstHandResult {
 public:
  static constexpr int CARDS = 5;

  /** An empty result. */
  FirstHandResult() = default;

  /**
   * Builds the result from the answer. An answer whose `_resultXML` or `_user` is missing or does not
   * parse, whose `_reto` does not parse, or whose hand does not hold five card codes from 0 to 51,
   * is refused with code `Errors::SPIN_RESULT_FORMAT_ERROR` and a message saying what is wrong.
   */
  static platform::base::Result<FirstHandResult> fromAnswer(const nlohmann::json& answer);

  /** The hand id (`_idPartida`). */
  int idPartida() const { return _idPartida; }
  /** The bet's position in the bet ladder (`betId`). */
  int idBet() const { return _idBet; }
  /** The amount bet (`totalBet`). */
  int ammount() const { return _ammount; }
  /** The player's credits after this step. */
  int credits() const { return _credits; }
  const entities::UserState& userState() const { return _userState; }
  /** The card codes in slot order: five for a hand. */
  const std::vector<int>& cards() const { return _cards; }
  /** The challenge object (`_reto`) as parsed; null when the answer had none. */
  const nlohmann::json& reto() const { return _reto; }
  /**
   * The challenge object's `_newUnlockedStage`, parsed; null when absent. An object with `stage`
   * unlocked a new stage; one without `stage` means nothing is left to unlock.
   */
  const nlohmann::json& newUnlockedStage() const { return _newUnlockedStage; }

 protected:
  /** Reads the fields every hand answer carries and returns the hand document for further reading. */
  platform::base::Result<entities::ServerXml::Document> read(const nlohmann::json& answer, std::string_view command,
                                                             bool handOfCards);
  static platform::base::Error malformed(std::string_view command, const std::string& what);

 private:
  int _idPartida = 0;
  int _idBet = 0;
  int _ammount = 0;
  int _credits = 0;
  entities::UserState _userState;
  std::vector<int> _cards;
  nlohmann::json _reto;
  nlohmann::json _newUnlockedStage;
};

}  // namespace games::videopoker::model::serverdata
