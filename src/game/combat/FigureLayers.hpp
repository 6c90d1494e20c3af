#pragma once
// Physics layers of the combat figures, in one place. The level's solid ground is the Default
// layer (0).
namespace game::figure_layers {

inline constexpr int kLevel = 0;
/// Living parts of the player's figure, and of enemies. Parts of one side never collide with
/// each other: the limbs of a figure overlap at their joints.
inline constexpr int kPlayer = 8;
inline constexpr int kEnemy = 9;
/// Parts of a dead figure: they fall onto the level and touch nothing else.
inline constexpr int kDeadBodyPart = 12;

/// Names the layers and sets the collision matrix of the current physics world. The game
/// calls it once at start, after the physics world exists.
void SetupFigureLayerCollisions();

}  // namespace game::figure_layers
