#pragma once

#include <string>

namespace framework::facebook {

/** The `error` of a failed login or post, as `IFacebook::sigError` reports it. */
struct FacebookError {
  /** A session that must be renewed: the caller logs out and logs in again. */
  static constexpr int SESSION_EXPIRED = 2500;

  int code = 0;
  std::string type;
  std::string message;
};

}  // namespace framework::facebook
