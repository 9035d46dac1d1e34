#pragma once

namespace server::ext {

/** The error numbers a client reads in `_err` (its table of error keys is indexed by them). */
enum ServerError : int {
  GENERAL_ERROR = 3,
  LOGIN_ERROR = 4,
  USER_NOT_FOUND = 5,
  DATABASE_ERROR = 6,
  UNKNOWN_SOURCE = 7,
  ROOM_DOESNT_EXIST = 9,
  POKER_ENGINE_ERROR = 10,
  PARSING_XML = 11,
  SALDO_INSUFICIENTE = 14,
  FIRST_HAND_NOT_TERMINATED = 15,
  PARTIDA_NOT_FOUND = 16,
  DUPLICATED_SECOND_HAND = 17,
  FACEBOOK_ERROR = 18,
};

}  // namespace server::ext
