/*
 * Builds one row of texts per language during static initialization and answers lookups with a
 * copy from that table. Each row builder fills the slots of the codes it has words for and leaves
 * the rest as empty strings, so a code without a text reads as empty rather than failing.
 */
#include "framework/error/Errors.hpp"

#include <string_view>

namespace framework::error {

namespace {

using Row = std::array<std::string, Errors::SLOTS>;

constexpr std::string_view ES_GENERAL =
    "Lo sentimos, en estos momentos no es posible jugar por motivos técnicos. Espere unos minutos y "
    "vuelva a intentarlo.";
constexpr std::string_view PT_GENERAL =
    "Desculpe-nos, neste momento não é possível jogar por motivos técnicos. Espere alguns minutos e "
    "tente novamente";

// An empty text gives the bare code without a trailing blank: prefixed(5, "") is "(5)", while
// prefixed(4, "x") is "(4) x".
std::string prefixed(int code, std::string_view text) {
  std::string message = "(" + std::to_string(code) + ")";
  if (!text.empty()) message.append(" ").append(text);
  return message;
}

Row spanish() {
  Row row{};
  row[1] = "Formato erróneo del resultado de jugada";
  row[2] = prefixed(2, ES_GENERAL);
  row[3] = prefixed(3, ES_GENERAL);
  row[4] = prefixed(4, "Se ha perdido la conexión con el servidor.");
  row[5] = prefixed(5, "");
  row[10] = prefixed(10, "Saldo insuficiente para realizar la jugada");
  row[14] = prefixed(14, "Saldo insuficiente para realizar la jugada");
  row[15] = "Atención: el total de fichas que se jugarán de forma automática es ";
  return row;
}

Row portuguese() {
  Row row{};
  row[1] = "Formato errôneo do resultado da jogada";
  row[2] = prefixed(2, PT_GENERAL);
  row[3] = prefixed(3, PT_GENERAL);
  row[4] = prefixed(4, "A conexão com o servidor foi perdida");
  row[5] = prefixed(5, "");
  row[10] = prefixed(10, "Saldo insuficiente para realizar a jogada");
  row[14] = prefixed(14, "Saldo insuficiente para realizar a jogada");
  row[15] = "Atenção: O total de fichas que serão jogadas de forma automática é ";
  return row;
}

}  // namespace

// The order of the builders must match the row index chosen in `getErrorMessage`.
const std::array<std::array<std::string, Errors::SLOTS>, 2> Errors::errorMessages{spanish(), portuguese()};

std::string Errors::getErrorMessage(std::string_view lang, int code) {
  // Checked before the cast, because -1 would turn into a huge index; 99 lies past the 50 slots
  // and also gives an empty text.
  if (code < 0 || code >= static_cast<int>(SLOTS)) return {};
  return errorMessages[lang == "pt" ? 1 : 0][static_cast<std::size_t>(code)];
}

}  // namespace framework::error
