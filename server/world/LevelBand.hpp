#pragma once

namespace server::world {

/** An experience level and the points at which it starts and at which the next one starts. */
struct LevelBand {
  int nivel = 1;
  int puntosDesde = 0;
  int puntosHasta = 0;
};

}  // namespace server::world
