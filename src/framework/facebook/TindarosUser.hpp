#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"

namespace framework::facebook {

/** A moment in milliseconds since the Unix epoch; none when the source gave none. */
using Date = std::optional<double>;

/** A social slots player's level information. */
struct NivelInfoFB {
  NivelInfoFB() = default;
  explicit NivelInfoFB(const nlohmann::json& source);

  int nivel = 0;
  int nivelSlots = 0;
  int maxCreditosNivel = 0;
};

/** One slot machine a social slots player has unlocked. */
struct UnlockedTindaroData {
  UnlockedTindaroData() = default;
  explicit UnlockedTindaroData(const nlohmann::json& source);
  /** One record per element of the list, in order; an empty list for anything else. */
  static std::vector<UnlockedTindaroData> listOf(const nlohmann::json& list);

  std::string iDSlot;
  int nivel = -1;
  Date fechaDesbloqueo;
  Date fechaCaducidad;
  int razonDesbloqueo = -1;
  /** 0 without a source; -1 when the source has no price. */
  double precioDesbloqueo = 0;
};

/**
 * A player of a social slots game as the game server describes him. Built without a source every
 * field keeps its default; `fromSource` fills it from a server object.
 */
class TindarosUser {
 public:
  TindarosUser() = default;
  /** The source must hold `userStateFB`, `userConfig` and `userPerfil`; a source without one is an error. */
  static platform::base::Result<TindarosUser> fromSource(const nlohmann::json& source);

  bool newUser() const { return _newUser; }
  double idSession() const { return _idSession; }
  double idFacebook() const { return _idFacebook; }
  const Date& fechaAlta() const { return _fechaAlta; }
  const Date& ultimoAcceso() const { return _ultimoAcceso; }
  double bonusTime() const { return _bonusTime; }
  void setBonusTime(double seconds) { _bonusTime = seconds; }
  double nextBonusSeconds() const { return _nextBonusSeconds; }
  void setNextBonusSeconds(double seconds) { _nextBonusSeconds = seconds; }
  double nextBonusCredit() const { return _nextBonusCredit; }
  void setNextBonusCredit(double credits) { _nextBonusCredit = credits; }
  const std::optional<NivelInfoFB>& nivelInfoFB() const { return _nivelInfoFB; }
  void setNivelInfoFB(std::optional<NivelInfoFB> level) { _nivelInfoFB = std::move(level); }
  double fichas() const { return _fichas; }
  /** None when built without a source. */
  const std::optional<std::vector<UnlockedTindaroData>>& arrUnlockedSlots() const { return _arrUnlockedSlots; }
  void setArrUnlockedSlots(std::optional<std::vector<UnlockedTindaroData>> slots) {
    _arrUnlockedSlots = std::move(slots);
  }
  bool sonido() const { return _sonido; }
  const std::string& nombre() const { return _nombre; }
  /** The four texts are stored without white space at either end. */
  void setNombre(const std::string& name);
  const std::string& eMail() const { return _eMail; }
  void setEMail(const std::string& address);
  const std::string& descripcion() const { return _descripcion; }
  void setDescripcion(const std::string& description);
  const std::string& pais() const { return _pais; }
  void setPais(const std::string& country);
  const Date& fechaNacimiento() const { return _fechaNacimiento; }
  bool sexoMasculino() const { return _sexoMasculino; }
  bool isAdmin() const { return _isAdmin; }
  int idCiudad() const { return _idCiudad; }
  const std::string& idIdioma() const { return _idIdioma; }

 private:
  bool _newUser = true;
  double _idSession = -1;
  double _idFacebook = -1;
  Date _fechaAlta;
  Date _ultimoAcceso;
  double _bonusTime = -1;
  double _nextBonusSeconds = -1;
  double _nextBonusCredit = -1;
  std::optional<NivelInfoFB> _nivelInfoFB;
  double _fichas = 0;
  std::optional<std::vector<UnlockedTindaroData>> _arrUnlockedSlots;
  bool _sonido = true;
  std::string _nombre;
  std::string _eMail;
  std::string _descripcion;
  Date _fechaNacimiento;
  bool _sexoMasculino = true;
  std::string _pais;
  bool _isAdmin = false;
  int _idCiudad = -1;
  std::string _idIdioma = "en";
};

}  // namespace framework::facebook
