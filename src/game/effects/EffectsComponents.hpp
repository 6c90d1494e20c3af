#pragma once

namespace game {

/// Registers the effect components by name for scene and template files.
void RegisterEffectsComponents();

}  // namespace game
