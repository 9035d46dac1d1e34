/*
 * Creates one StageExtension per catalogue stage and passes its ownership to the registry; the
 * shared pointer keeps the one random source alive while any extension holds it.
 */
#include "server/game/StageExtensions.hpp"

#include <memory>

#include "server/game/SecureRandomSource.hpp"
#include "server/game/StageExtension.hpp"
#include "server/world/StageCatalog.hpp"

namespace server::game {

void addStageExtensions(ext::ExtensionRegistry& registry) {
  auto random = std::make_shared<SecureRandomSource>();
  for (const world::Stage& stage : world::StageCatalog::all()) {
    const auto added = registry.add(std::make_unique<StageExtension>(stage, random));
    (void)added;
    assert(added && "stage extension names are distinct");
  }
}

}  // namespace server::game
