#pragma once
// Spawners build the pooled objects their play will need while the level loads, so that
// spawning in play takes ready instances instead of building them (heap work inside a frame).
#include "engine/core/Component.hpp"

namespace game {

/// Builds `count` dormant instances of `prefab` into the scene of `owner`; nothing when the
/// template is missing (its spawns report that) or count is not positive.
void ReservePooled(const engine::TemplateRef& prefab, int count, const engine::Component& owner);

}  // namespace game
