#pragma once

namespace games::videopoker::minigame {

/** The layouts of the double-or-nothing screen, by the server's `tipo`. */
struct MiniGameTypes {
  /** One face-down pile. */
  static constexpr int MONTON = 1;
  /** A row of four or five face-down cards. */
  static constexpr int LISTA = 2;
  /** Four or five face-down cards moving past as a carousel. */
  static constexpr int LISTA_SCROLL = 3;

  static constexpr bool isKnown(int tipo) { return tipo >= MONTON && tipo <= LISTA_SCROLL; }
};

}  // namespace games::videopoker::minigame
