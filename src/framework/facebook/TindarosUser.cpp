/*
 * Builds a player from the game server's JSON without trusting its shape. The helpers look up one
 * member each and fall back to a given default when it is missing or of the wrong type, so a bad
 * field does not fail the whole record. Only the three sections that `fromSource` checks first are
 * mandatory. The record types read their own fields with the same helpers.
 */
#include "framework/facebook/TindarosUser.hpp"

#include "framework/error/Errors.hpp"
#include "framework/tools/utils.hpp"

namespace framework::facebook {

using nlohmann::json;

namespace {

// Returns a reference, either into the object or to one static null value, so nothing is copied
// and the object must outlive the result. A value that is not an object is treated as having no
// members, which lets callers pass unchecked JSON.
const json& member(const json& object, const char* key) {
  static const json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// A number sent as text is not converted: "12" gives the fallback.
double number(const json& object, const char* key, double fallback) {
  const json& v = member(object, key);
  return v.is_number() ? v.get<double>() : fallback;
}

// Only JSON integers count: 3 gives 3, while 3.0 or "3" gives the fallback.
int integer(const json& object, const char* key, int fallback) {
  const json& v = member(object, key);
  return v.is_number_integer() ? static_cast<int>(v.get<std::int64_t>()) : fallback;
}

std::string text(const json& object, const char* key) {
  const json& v = member(object, key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Accepts a boolean or a number, where anything but zero is true: 1 gives true, 0 gives false, and
// the text "true" gives the fallback.
bool flag(const json& object, const char* key, bool fallback) {
  const json& v = member(object, key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return fallback;
}

Date date(const json& object, const char* key) {
  const json& v = member(object, key);
  return v.is_number() ? Date(v.get<double>()) : std::nullopt;
}

}  // namespace

NivelInfoFB::NivelInfoFB(const json& source)
    : nivel(integer(source, "nivel", 0)),
      nivelSlots(integer(source, "nivelSlots", 0)),
      maxCreditosNivel(integer(source, "maxCreditosNivel", 0)) {}

UnlockedTindaroData::UnlockedTindaroData(const json& source)
    : iDSlot(text(source, "iDSlot")),
      nivel(integer(source, "nivel", -1)),
      fechaDesbloqueo(date(source, "fechaDesbloqueo")),
      fechaCaducidad(date(source, "fechaCaducidad")),
      razonDesbloqueo(integer(source, "razonDesbloqueo", -1)),
      precioDesbloqueo(number(source, "precioDesbloqueo", -1)) {}

std::vector<UnlockedTindaroData> UnlockedTindaroData::listOf(const json& list) {
  std::vector<UnlockedTindaroData> out;
  // Each element yields a record, even one that is not an object; that one gets the fallbacks,
  // such as level -1 and an empty slot id, so positions still match the source.
  if (list.is_array())
    for (const json& item : list) out.emplace_back(item);
  return out;
}

platform::base::Result<TindarosUser> TindarosUser::fromSource(const json& source) {
  // This check must precede the `[]` lookups below, because `[]` on a const JSON object requires
  // the key to exist. It also turns away a source that is not an object at all.
  for (const char* key : {"userStateFB", "userConfig", "userPerfil"}) {
    if (!member(source, key).is_object())
      return platform::base::Error{error::Errors::GENERAL_ERROR, std::string("the user has no ") + key};
  }
  const json& state = source["userStateFB"];
  const json& profile = source["userPerfil"];
  TindarosUser user;
  // Only the integer 1 marks a new user. A missing field gives false, although a user built
  // without a source starts as new.
  user._newUser = integer(source, "newUser", 0) == 1;
  user._idSession = number(source, "idSession", -1);
  user._idFacebook = number(source, "idFacebook", -1);
  user._fechaAlta = date(source, "fechaAlta");
  user._ultimoAcceso = date(state, "ultimoAcceso");
  user._bonusTime = number(state, "bonusTime", -1);
  user._nextBonusSeconds = number(state, "secondsToNextBonus", -1);
  user._nextBonusCredit = number(state, "bonusCredit", -1);
  // Without an object here the level stays empty, which differs from a level whose fields are all
  // 0.
  if (member(state, "nivelInfoFB").is_object()) user._nivelInfoFB = NivelInfoFB(state["nivelInfoFB"]);
  user._fichas = number(state, "fichas", 0);
  // A missing list becomes an empty one, so after `fromSource` the optional always holds a value.
  user._arrUnlockedSlots = UnlockedTindaroData::listOf(member(state, "arrUnlockedSlots"));
  user._sonido = flag(source["userConfig"], "sonido", true);
  user._nombre = text(profile, "nombre");
  user._eMail = text(profile, "eMail");
  user._descripcion = text(profile, "descripcion");
  user._fechaNacimiento = date(profile, "fechaNacimiento");
  user._sexoMasculino = flag(profile, "sexoMasculino", true);
  user._pais = text(profile, "pais");
  user._isAdmin = integer(profile, "isAdmin", 0) == 1;
  user._idCiudad = integer(profile, "idCiudad", -1);
  // A missing or empty language leaves the default "en" in place.
  const std::string language = text(profile, "idIdioma");
  if (!language.empty()) user._idIdioma = language;
  return user;
}

void TindarosUser::setNombre(const std::string& name) { _nombre = tools::utils::trim(name); }
void TindarosUser::setEMail(const std::string& address) { _eMail = tools::utils::trim(address); }
void TindarosUser::setDescripcion(const std::string& description) { _descripcion = tools::utils::trim(description); }
void TindarosUser::setPais(const std::string& country) { _pais = tools::utils::trim(country); }

}  // namespace framework::facebook
