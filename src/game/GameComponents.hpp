#pragma once

namespace game {

/// Registers every component type of the game with the scene loader (the flow's included) and
/// the code-built screen templates. Call before loading any scene or template.
void RegisterGameComponents();

}  // namespace game
