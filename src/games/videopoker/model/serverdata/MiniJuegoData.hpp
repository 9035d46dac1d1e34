#pragma once

#include <nlohmann/json.hpp>

namespace games::videopoker::model::serverdata {

/** The server's double-or-nothing offer for one hand (`miniJuegoData`), and its settlement. */
class MiniJuegoData {
 public:
  MiniJuegoData() = default;
  explicit MiniJuegoData(const nlohmann::json& object);

  int id() const { return _id; }
  /** 1: the game goes on after each won step; 2: it ends after one won step (`claseMiniJuego`). */
  int clase() const { return _clase; }
  /** The layout of the mini-game screen, 1 to 3. */
  int tipo() const { return _tipo; }
  int condicion() const { return _condicion; }
  /** How many steps the player will win (`dat`). */
  int count() const { return _count; }
  /** The prize the mini-game starts from: the hand's win. */
  int pi() const { return _pi; }
  /** The final prize (`mjRes.pf`); only in the settlement answer, 0 otherwise. */
  int pf() const { return _pf; }

 private:
  int _id = 0;
  int _clase = 0;
  int _tipo = 0;
  int _condicion = 0;
  int _count = 0;
  int _pi = 0;
  int _pf = 0;
};

}  // namespace games::videopoker::model::serverdata
