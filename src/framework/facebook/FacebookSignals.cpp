/*
 * Builds the one shared signal hub on the first `me()` call.
 */
#include "framework/facebook/FacebookSignals.hpp"

namespace framework::facebook {

FacebookSignals& FacebookSignals::me() {
  static FacebookSignals instance;
  return instance;
}

}  // namespace framework::facebook
