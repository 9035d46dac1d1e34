/*
 * Builds the small records that accompany a player's own data, from the experience level, the
 * clock, the stage catalogue or a stored stage. The functions keep no state and change nothing.
 */
#include "server/zone/ZoneRecords.hpp"

#include "server/world/StageCatalog.hpp"
#include "server/zone/BonusSlot.hpp"

namespace server::zone {

using nlohmann::json;

json ZoneRecords::bonusGame(int level) { return BonusSlot::gameRecord(BonusSlot::betFor(level)); }

json ZoneRecords::activeRankingPromo(std::int64_t nowMs) {
  constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
  constexpr std::int64_t kWeekMs = 7 * kDayMs;
  // The epoch fell on a Thursday, so weeks counted from it start 3 days after a Monday.
  constexpr std::int64_t kMondayOffset = 4 * kDayMs;
  // Whole weeks since Monday 5 January 1970, plus one. At exactly that Monday, 345600000, the
  // quotient is 0 and the result is 950400000, the Monday after, so a promotion never ends at the
  // moment it is asked for.
  const std::int64_t dueDate = ((nowMs - kMondayOffset) / kWeekMs + 1) * kWeekMs + kMondayOffset;
  return json{{"type", "1"}, {"amount", 1000000}, {"rankValueUnit", "1"}, {"dueDate", dueDate}};
}

json ZoneRecords::travelCosts() {
  json costs = json::array();
  // The list holds prices without ids, so a stage is known by its position alone and the
  // catalogue's order matters.
  for (const world::Stage& stage : world::StageCatalog::all()) {
    costs.push_back(stage.travelCost);
  }
  return costs;
}

std::string ZoneRecords::userStageXml(const accounts::UserStage& stage) {
  // Takes numbers only, so no value needs XML escaping; a text field would.
  const auto element = [](const char* name, std::int64_t value) {
    return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
  };
  return "<userStage><stage>" + element("idStage", stage.stageId) + "</stage>" +
         element("razonDesbloqueo", stage.razonDesbloqueo) + element("fechaDesbloqueo", stage.fechaDesbloqueo) +
         element("gananciaAcumulada", stage.gananciaAcumulada) + element("gastoAcumulado", stage.gastoAcumulado) +
         element("numJugadasPremiadasParaMinijuego", stage.numJugadasPremiadasParaMinijuego) +
         element("estadoReto", stage.estadoReto) + "</userStage>";
}

}  // namespace server::zone
