#pragma once

namespace game {

/// Registers the record table's component types with the scene loader.
void RegisterResultScreenComponents();

}  // namespace game
