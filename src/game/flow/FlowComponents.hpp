#pragma once

namespace game {

/// Registers the component types of the game flow with the scene loader.
void RegisterFlowComponents();

}  // namespace game
