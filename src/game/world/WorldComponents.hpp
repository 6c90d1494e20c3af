#pragma once

namespace game {

/// Registers the level-world components by name for scene and template files.
void RegisterWorldComponents();

}  // namespace game
