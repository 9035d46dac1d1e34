#pragma once

#include "server/ext/ExtensionRegistry.hpp"

namespace server::game {

/**
 * Adds the room extension of every stage of the catalogue, each named like its room, all dealing from
 * one cryptographically secure random source.
 */
void addStageExtensions(ext::ExtensionRegistry& registry);

}  // namespace server::game
