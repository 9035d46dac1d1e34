/*
 * Flattens a purchase report into form fields: three named ones, then the record's items keyed by
 * their position from "0" up.
 */
#include "games/videopokercontainer/controller/PaymentReport.hpp"

namespace games::videopokercontainer::controller {

platform::net::FormFields PaymentReport::fields() const {
  platform::net::FormFields fields{{"user", user}, {"platform", platform}, {"error", error ? "true" : "false"}};
  for (std::size_t i = 0; i < record.size(); ++i) fields.emplace_back(std::to_string(i), record[i]);
  return fields;
}

}  // namespace games::videopokercontainer::controller
