#pragma once

#include <filesystem>

#include "platform/base/Result.hpp"

namespace server::core {

/**
 * Makes the server's data folder ready: a missing one is created for the owner only (0700); an
 * existing one is left with its modes, since it may be shared with others on purpose.
 */
platform::base::Status prepareDataFolder(const std::filesystem::path& folder);

}  // namespace server::core
