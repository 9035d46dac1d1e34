/*
 * Turns accounts and stage progress into the JSON the client reads. The player's state is produced
 * in two ways, as a JSON object and as text appended by hand, and both take their derived figures
 * from one helper so that they agree. The full user record embeds the state object, and the stage
 * list is built item by item from the player's progress and the stage catalogue. Nothing here
 * reads a clock or a database: callers pass in the time and the rows.
 */
#include "server/accounts/UserRecord.hpp"

#include <algorithm>

#include "platform/base/Text.hpp"

#include "server/world/Levels.hpp"
#include "server/world/StageCatalog.hpp"

namespace server::accounts {

using nlohmann::json;

namespace {

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would turn
// negative.
int toInt32(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -2147483647 - 1, 2147483647));
}

json level(const world::LevelBand& band) {
  return json{{"nivel", band.nivel}, {"puntosDesde", band.puntosDesde}, {"puntosHasta", band.puntosHasta}};
}

json stageObject(const world::Stage& stage) {
  return json{{"idStage", stage.id},
              {"nombre", stage.nombre},
              {"extensionName", stage.extensionName},
              {"idSfs", stage.roomId},
              {"fase", {{"idFase", stage.faseId}, {"nombre", stage.faseNombre}}},
              {"nivelDesbloqueo", level(world::Levels::band(stage.requiredLevel))},
              {"tipoReto", stage.tipoReto},
              {"retoConfig", stage.retoConfig},
              {"idPack2UnlockNextStage", stage.unlockPackId}};
}

}  // namespace

namespace {

/** The figures of a player's state, as the record gives them. */
struct StateFigures {
  world::LevelBand band;
  int bonusCredit = 0;
  int secondsToNextBonus = 0;
  int maxActiveStage = 0;
};

// With no stages the highest stage stays 0. The bonus grows by 50 for each level above the first:
// level 1 gives 500 and level 4 gives 500 + 50 * 3 = 650. Once the bonus is due the remaining time
// is held at 0, so it never goes negative.
StateFigures figuresOf(const Account& account, const std::vector<UserStage>& stages, std::int64_t nowSeconds) {
  StateFigures figures;
  for (const UserStage& stage : stages) {
    figures.maxActiveStage = std::max(figures.maxActiveStage, stage.stageId);
  }
  figures.band = world::Levels::forPoints(account.puntosExperiencia);
  figures.bonusCredit = 500 + 50 * (figures.band.nivel - 1);
  const std::int64_t dueAt = account.lastBonusAt + Account::BONUS_TIME;
  figures.secondsToNextBonus = toInt32(std::max<std::int64_t>(0, dueAt - nowSeconds));
  return figures;
}

}  // namespace

// A key added or changed here needs the same change in stateText, at its sorted place, or the two
// outputs stop matching.
json UserRecord::state(const Account& account, const std::vector<UserStage>& stages, std::int64_t nowSeconds) {
  const StateFigures f = figuresOf(account, stages, nowSeconds);
  return json{{"bonusTime", Account::BONUS_TIME},
              {"bonusCredit", f.bonusCredit},
              {"secondsToNextBonus", f.secondsToNextBonus},
              {"fichas", toInt32(account.fichas)},
              {"gemas", toInt32(account.gemas)},
              {"nivelExperiencia", level(f.band)},
              {"puntosExperiencia", toInt32(account.puntosExperiencia)},
              {"currentStage", account.currentStage},
              {"maxActiveStage", f.maxActiveStage},
              {"tutorial", account.tutorial},
              {"tutorialDobleNada", account.tutorialDobleNada},
              {"ultimoAcceso", toInt32(account.ultimoAcceso)},
              {"freeBonusGames", account.freeBonusGames}};
}

std::string UserRecord::stateText(const Account& account, const std::vector<UserStage>& stages,
                                  std::int64_t nowSeconds) {
  const StateFigures f = figuresOf(account, stages, nowSeconds);
  std::string out;
  out.reserve(320);
  // The empty buffer is what tells the first field to open the object, so a field call has to come
  // before any flag, which writes a comma every time. Names are copied without escaping and must
  // not contain quotes or backslashes.
  const auto field = [&out](const char* name, long long value) {
    out += out.empty() ? "{\"" : ",\"";
    out += name;
    out += "\":";
    platform::base::appendNumber(out, value);
  };
  const auto flag = [&out](const char* name, bool value) {
    out += ",\"";
    out += name;
    out += value ? "\":true" : "\":false";
  };
  // The names in their byte order, as a JSON object writes them.
  field("bonusCredit", f.bonusCredit);
  field("bonusTime", Account::BONUS_TIME);
  field("currentStage", account.currentStage);
  field("fichas", toInt32(account.fichas));
  field("freeBonusGames", account.freeBonusGames);
  field("gemas", toInt32(account.gemas));
  field("maxActiveStage", f.maxActiveStage);
  // The nested object is written by hand because field would put a comma before its first key. Its
  // three keys are in byte order too.
  out += ",\"nivelExperiencia\":{\"nivel\":";
  platform::base::appendNumber(out, f.band.nivel);
  out += ",\"puntosDesde\":";
  platform::base::appendNumber(out, f.band.puntosDesde);
  out += ",\"puntosHasta\":";
  platform::base::appendNumber(out, f.band.puntosHasta);
  out += "}";
  field("puntosExperiencia", toInt32(account.puntosExperiencia));
  field("secondsToNextBonus", f.secondsToNextBonus);
  flag("tutorial", account.tutorial);
  flag("tutorialDobleNada", account.tutorialDobleNada);
  field("ultimoAcceso", toInt32(account.ultimoAcceso));
  out += "}";
  return out;
}

json UserRecord::user(const Account& account, const std::vector<UserStage>& stages, std::int64_t idSession,
                      std::int64_t nowSeconds) {
  // Every kind other than Facebook is reported as "guest", session and standalone accounts
  // included. The double braces around a single pair matter: with one pair of braces,
  // nlohmann::json would read "sonido" and its value as a two-element array instead of an object.
  return json{{"id", toInt32(account.id)},
              {"idFacebook", account.idFacebook()},
              {"idSession", toInt32(idSession)},
              {"idUsuario", toInt32(account.id)},
              {"fechaAlta", toInt32(account.fechaAlta)},
              {"origen", account.kind == AccountKind::Facebook ? "facebook" : "guest"},
              {"userConfig", {{"sonido", account.sonido}}},
              {"userPerfil",
               {{"descripcion", ""},
                {"email", ""},
                {"idIdioma", account.idIdioma},
                {"isAdmin", false},
                {"nombre", account.nombre},
                {"sexomasculino", false}}},
              {"userStateData", state(account, stages, nowSeconds)}};
}

json UserRecord::unlockedStage(const UserStage& stage) {
  // A stage id that the catalogue does not have gives a null pointer, and the item then carries an
  // empty stage object beside the player's progress.
  const world::Stage* definition = world::StageCatalog::byId(stage.stageId);
  json item{{"stage", definition ? stageObject(*definition) : json::object()},
            {"fechaUltimoAcceso", toInt32(stage.fechaUltimoAcceso)},
            {"razonDesbloqueo", stage.razonDesbloqueo},
            {"fechaDesbloqueo", toInt32(stage.fechaDesbloqueo)},
            {"gananciaAcumulada", stage.gananciaAcumulada},
            {"gastoAcumulado", stage.gastoAcumulado},
            {"numJugadasPremiadasParaMinijuego", stage.numJugadasPremiadasParaMinijuego},
            {"estadoReto", toInt32(stage.estadoReto)}};
  // Only the presence of a star's key counts for the client.
  for (int star = 1; star <= stage.retosConseguidos && star <= 3; ++star) {
    item["objetivoReto" + std::to_string(star)] = 1;
  }
  return item;
}

json UserRecord::unlockedStages(const std::vector<UserStage>& stages) {
  // Sorts a copy, because the caller's list is const and the store returns it in ascending order.
  // Newest here means the highest stage id, not the latest unlock date.
  std::vector<UserStage> newestFirst = stages;
  std::sort(newestFirst.begin(), newestFirst.end(),
            [](const UserStage& a, const UserStage& b) { return a.stageId > b.stageId; });
  json items = json::array();
  for (const UserStage& stage : newestFirst) {
    items.push_back(unlockedStage(stage));
  }
  return items;
}

// The id of -1 cannot belong to an account made by the store, which draws ids above zero.
json UserRecord::refused(int errorCode, const std::string& description) {
  return json{{"id", -1}, {"_err", errorCode}, {"_errDescription", description}};
}

}  // namespace server::accounts
