#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace server::storage {

/** Internal to the storage module: the connection and the fault seam that a database and its statements share. */
struct DatabaseHandle {
  sqlite3* db = nullptr;
  int faultCountdown = -1;
  int depth = 0;

  ~DatabaseHandle() { sqlite3_close(db); }

  platform::base::Error lastError(std::string_view what) const;
  /** True when the simulated fault is due. */
  bool consumeFault();
};

}  // namespace server::storage
