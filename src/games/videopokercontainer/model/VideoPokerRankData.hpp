#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace games::videopokercontainer::model {

/** The active ranking promotion, from the login answer's `activeRankingPromo`, with its display texts. */
class VideoPokerRankData {
 public:
  /** A promotion without an object keeps the defaults. */
  VideoPokerRankData() = default;
  explicit VideoPokerRankData(const nlohmann::json& promo) { fill(promo); }

  /**
   * Fills the three texts: the ranking kind, the prize (`amount` followed by the string-table text
   * of "IDS_AMOUNT_TYPE_" + `rankValueUnit`: a unit that is a word comes after a blank, a sign such as
   * "$" joins the amount) and the due date. A value that is no object changes nothing.
   */
  void fill(const nlohmann::json& promo);

  /** The ranking kind the promotion rewards. */
  const std::string& type() const { return _type; }
  /** The prize text. */
  const std::string& ammount() const { return _ammount; }
  /** The end of the promotion, for display. */
  const std::string& dueDate() const { return _dueDate; }

  /**
   * A moment (milliseconds since the Unix epoch) as the promotion shows it, in Central European
   * time (summer time included), which its " CET" label names: "M/D H:MM CET" for "en", "D/M H:MM
   * CET" for every other language.
   */
  static std::string formatDueDate(double milliseconds, const std::string& language);

 private:
  std::string _type = "1";
  std::string _ammount = "1.000.000";
  std::string _dueDate = "17/09 12:00GMT";
};

}  // namespace games::videopokercontainer::model
