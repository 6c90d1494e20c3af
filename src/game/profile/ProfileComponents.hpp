#pragma once

namespace game {

/// Registers the item managers with the scene loader.
void RegisterProfileComponents();

}  // namespace game
