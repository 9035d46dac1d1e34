#pragma once

#include <cstdint>

namespace server::accounts {

/** Why a stage was unlocked. */
enum UnlockReason : int { UNLOCK_START = 0, UNLOCK_LEVEL = 1, UNLOCK_PURCHASE = 2, UNLOCK_CHALLENGE = 3 };

/** A player's progress on one unlocked stage. */
struct UserStage {
  std::int64_t userId = 0;
  int stageId = 0;
  int razonDesbloqueo = UNLOCK_START;
  /** Seconds since the epoch; `fechaUltimoAcceso` is 0 until the player first enters the stage. */
  std::int64_t fechaDesbloqueo = 0;
  std::int64_t fechaUltimoAcceso = 0;
  std::int64_t gananciaAcumulada = 0;
  std::int64_t gastoAcumulado = 0;
  int numJugadasPremiadasParaMinijuego = 0;
  /** Progress toward the next challenge star (hands, prizes or credits, by the stage's challenge type). */
  std::int64_t estadoReto = 0;
  /** Challenge stars earned, 0 to 3. */
  int retosConseguidos = 0;
};

}  // namespace server::accounts
