#pragma once

#include <string>

namespace framework::facebook {

/** One feed post; the six texts are posted under the same names, empty by default. */
struct FacebookLinkData {
  std::string message;
  std::string link;
  std::string caption;
  std::string name;
  std::string description;
  std::string picture;
};

}  // namespace framework::facebook
