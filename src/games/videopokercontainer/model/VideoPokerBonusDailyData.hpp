#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace games::videopokercontainer::model {

/** The daily bonus on offer, from the daily-bonus answer's `dailyBonus` and `dailyOfferPackId`. */
class VideoPokerBonusDailyData {
 public:
  VideoPokerBonusDailyData() = default;
  /** Filled from the daily-bonus object; nothing is filled when it is no object. */
  explicit VideoPokerBonusDailyData(const nlohmann::json& dailyBonus);

  /** Sent back by the collect request. */
  int idBonus() const { return _idBonus; }
  int idCiclo() const { return _idCiclo; }
  /** Consecutive days of play (`numConsecutiveDays`); the window shows 0 as day 1. */
  int currentDay() const { return _currentDay; }
  /** Amount of today's reward (`dailyBonusItems`[0].`value`); 0 without items. */
  int currentAmmount() const { return _currentAmmount; }
  /** "FREE_CREDITS" or "FREE_SPINS"; empty without items. */
  const std::string& currentItemType() const { return _currentItemType; }
  /** Catalogue `id` of today's discounted offer; -1 when none. */
  int dailyOfferID() const { return _dailyOfferID; }
  void setDailyOfferID(int id) { _dailyOfferID = id; }

 private:
  int _idBonus = 0;
  int _idCiclo = 0;
  int _currentDay = 0;
  int _currentAmmount = 0;
  std::string _currentItemType;
  int _dailyOfferID = -1;
};

}  // namespace games::videopokercontainer::model
