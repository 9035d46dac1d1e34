/*
 * Reads the server's JSON for bonuses, the daily bonus and rank promotions into typed records.
 * Input that is not an object leaves a record as it was. The rank record also builds display
 * texts: an amount joined to its translated unit, and a due date moved from UTC to Central
 * European time.
 */
#include <cctype>
#include <chrono>

#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/entities/ServerJson.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusDailyData.hpp"
#include "games/videopokercontainer/model/VideoPokerBonusData.hpp"
#include "games/videopokercontainer/model/VideoPokerRankData.hpp"

namespace games::videopokercontainer::model {

using games::videopoker::model::entities::ServerJson;
using nlohmann::json;

void VideoPokerBonusData::fill(const json& bonus) {
  if (!bonus.is_object()) return;
  _type = ServerJson::textOf(bonus, "type");
  _data = ServerJson::get(bonus, "data");
  _result = ServerJson::get(bonus, "result");
}

VideoPokerBonusDailyData::VideoPokerBonusDailyData(const json& dailyBonus) {
  if (!dailyBonus.is_object()) return;
  _idBonus = ServerJson::intOf(dailyBonus, "idBonus");
  _idCiclo = ServerJson::intOf(dailyBonus, "idCiclo");
  _currentDay = ServerJson::intOf(dailyBonus, "numConsecutiveDays");
  const json& items = ServerJson::get(dailyBonus, "dailyBonusItems");
  // Only the first item counts as the current reward; with no items the amount and type keep their
  // initial values.
  if (items.is_array() && !items.empty()) {
    _currentAmmount = ServerJson::intOf(items[0], "value");
    _currentItemType = ServerJson::textOf(items[0], "dailyBonusType");
  }
}

namespace {

/** Whether a text begins with a letter: ASCII, or a UTF-8 letter of U+00C0 on (U+00A0 to U+00BF are blanks and signs). */
bool startsWithLetter(const std::string& text) {
  if (text.empty()) return false;
  // std::isalpha is undefined for negative values, which a plain char can hold for bytes outside
  // ASCII.
  const auto first = static_cast<unsigned char>(text[0]);
  // In UTF-8 the lead byte 0xC2 covers U+0080 to U+00BF, so 0xC3 is the first one to start a
  // letter.
  return std::isalpha(first) != 0 || first >= 0xC3;
}

}  // namespace

void VideoPokerRankData::fill(const json& promo) {
  if (!promo.is_object()) return;
  auto& strings = framework::language::LangParser::me();
  _type = ServerJson::textOf(promo, "type");
  const std::string unit = strings.getString("IDS_AMOUNT_TYPE_" + ServerJson::textOf(promo, "rankValueUnit"));
  // An amount of 500 gives "500 credits" with a unit that is a word, but "500%" with a sign.
  _ammount = ServerJson::textOf(promo, "amount") + (startsWithLetter(unit) ? " " : "") + unit;
  _dueDate = formatDueDate(ServerJson::realOf(promo, "dueDate"), strings.currentLanguage());
}

namespace {

using namespace std::chrono;

// European summer time runs from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last
// Sunday of October.
bool europeanSummerTime(sys_seconds moment) {
  const auto y = year_month_day(floor<days>(moment)).year();
  const sys_seconds begins = sys_days(y / March / Sunday[last]) + hours(1);
  const sys_seconds ends = sys_days(y / October / Sunday[last]) + hours(1);
  // The first instant belongs to summer time, the last one no longer does.
  return moment >= begins && moment < ends;
}

}  // namespace

std::string VideoPokerRankData::formatDueDate(double milliseconds, const std::string& language) {
  // Written as a negated range because every comparison with NaN is false, so NaN ends up here
  // too. The limit is roughly 3170 years either side of 1970, which the calendar types can hold.
  if (!(milliseconds > -1e14 && milliseconds < 1e14)) milliseconds = 0;  // outside the calendar, or not a number
  const sys_seconds utc{duration_cast<seconds>(duration<double, std::milli>(milliseconds))};
  // The offset is added to the instant itself, so the day below is the local one: 22:30 UTC on the
  // last day of June becomes 0:30 on 1 July, written "7/1 0:30" in English and "1/7 0:30"
  // otherwise.
  const sys_seconds local = utc + hours(europeanSummerTime(utc) ? 2 : 1);
  const auto day = floor<days>(local);
  const year_month_day date(day);
  const hh_mm_ss clock(local - day);
  const std::string month = std::to_string(static_cast<unsigned>(date.month()));
  const std::string dayOfMonth = std::to_string(static_cast<unsigned>(date.day()));
  const auto minutes = clock.minutes().count();
  const std::string time =
      std::to_string(clock.hours().count()) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
  const std::string calendar = language == "en" ? month + "/" + dayOfMonth : dayOfMonth + "/" + month;
  return calendar + " " + time + " CET";
}

}  // namespace games::videopokercontainer::model
