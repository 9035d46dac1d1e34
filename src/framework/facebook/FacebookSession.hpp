#pragma once

#include <optional>
#include <string>

namespace framework::facebook {

/**
 * What a successful social-network login reports on `IFacebook::sigLogin`: the SDK's session record
 * (`uid`, `user`, `accessToken`), or an authorisation answer, which carries no `user`.
 * `uid` is the social-network id as decimal text. The access token is a secret: never log it.
 */
struct FacebookSession {
  struct User {
    std::string name;
    std::string email;
    std::string birthday;
  };

  std::string uid;
  std::optional<User> user;
  std::string accessToken;
};

}  // namespace framework::facebook
