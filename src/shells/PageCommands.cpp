/*
 * Maps a page command and its optional string fields to at most one PageCommand, keeping no state
 * between calls. An empty result means there is nothing to carry out.
 */
#include "shells/PageCommands.hpp"

namespace shells {

namespace {

std::optional<std::string> field(const std::map<std::string, std::string>& params, const char* key) {
  const auto it = params.find(key);
  if (it == params.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<PageCommand> PageCommands::route(const std::string& command,
                                               const platform::page::PageBridge::Params& params) {
  if (!params) return std::nullopt;
  using Kind = PageCommand::Kind;
  // A missing currency still asks for the catalogue, with an empty string in the record.
  if (command == "setCurrency") return PageCommand{Kind::GetShopData, {field(*params, "user_currency").value_or("")}};
  if (command == "buyCompleted") {
    const auto code = field(*params, "error_code");
    // Must come before the general error test, which would report 1383010 as a failed purchase.
    if (code && *code == BUY_COMPLETED_CANCELLED) return std::nullopt;
    if (code) return PageCommand{Kind::BuyError, {*code, "", field(*params, "error_message").value_or("")}};
    const auto signedRequest = field(*params, "signed_request");
    // Missing and empty requests both stop here, so the dereference below has a value.
    if (!signedRequest || signedRequest->empty()) return PageCommand{Kind::BuyError, {"-1", "", UNSIGNED_PURCHASE}};
    return PageCommand{Kind::BuyCompleted, {"web", *signedRequest}};
  }
  if (command == "transactionFinished") {
    const auto error = field(*params, "_err");
    // An "_err" of "5" without a message gives the record ("5", "", "").
    if (!error || *error == TRANSACTION_NO_ERROR) return std::nullopt;
    return PageCommand{Kind::BuyError, {*error, "", field(*params, "_err_message").value_or("")}};
  }
  return std::nullopt;
}

}  // namespace shells
