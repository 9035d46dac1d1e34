#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server::accounts {

/** How a player signs in, and so how the account is found again. */
enum class AccountKind { Guest, Facebook, Session, Standalone };

/**
 * One row of the players' table: what the server keeps of a player. Credits, points and counters are
 * the server's own figures; the client only ever sees them.
 */
struct Account {
  static constexpr std::int64_t START_CREDITS = 10000;
  /** Credits stay within what the client's 32-bit records can show. */
  static constexpr std::int64_t MAX_CREDITS = 2147483647;
  /** Seconds between two timed free bonuses. */
  static constexpr int BONUS_TIME = 3600;

  std::int64_t id = 0;
  AccountKind kind = AccountKind::Guest;
  /** The social-network id of a Facebook account, the session digest of a session account; else none. */
  std::optional<std::string> loginKey;
  std::string nombre;
  std::string idIdioma = "es";
  /** Registration, last access and last timed bonus, in seconds since the epoch. */
  std::int64_t fechaAlta = 0;
  std::int64_t ultimoAcceso = 0;
  std::int64_t lastBonusAt = 0;
  std::int64_t fichas = START_CREDITS;
  std::int64_t gemas = 0;
  std::int64_t puntosExperiencia = 0;
  int currentStage = 1;
  bool tutorial = true;
  bool tutorialDobleNada = true;
  int freeBonusGames = 0;
  bool sonido = true;

  /** The social-network id as text; empty for accounts of other kinds. */
  std::string idFacebook() const { return kind == AccountKind::Facebook && loginKey ? *loginKey : std::string(); }
};

}  // namespace server::accounts
