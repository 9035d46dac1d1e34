#pragma once

#include <string>
#include <vector>

#include "platform/net/Loader.hpp"

namespace games::videopokercontainer::controller {

/**
 * The report of a completed purchase to the maker's web host ("/tombolix/checkPaymentError.php"): the
 * player's login name, the platform, whether the completion had to be reported as an error, and the
 * purchase record's items as they came from the store or the page, under "0", "1", ...
 */
struct PaymentReport {
  static constexpr const char* PATH = "/tombolix/checkPaymentError.php";

  std::string user;
  std::string platform;
  bool error = false;
  std::vector<std::string> record;

  platform::net::FormFields fields() const;
};

}  // namespace games::videopokercontainer::controller
