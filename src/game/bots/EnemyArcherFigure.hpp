#pragma once
// The enemy archers' figures as code templates: a left-facing stick figure on the enemy layer
// carrying an AvatarArcher with its bow, aim line and hit marker. The line and the marker hang
// under the bow's pivot, so they vanish with the bow when the archer dies. Levels add the
// behaviour:
//   {"template": "figure_enemy_archer", "components": [{"type": "BotArcher", "aimAccuracy": 0.8}]}
// "figure_boss" is the same archer in the boss's colours, tougher, with a teleport burst.
#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

class AvatarArcher;

inline constexpr const char* kEnemyArcherFigureTemplate = "figure_enemy_archer";
inline constexpr const char* kBossFigureTemplate = "figure_boss";
/// Enemies' health bars are red, the player's blue.
inline constexpr const char* kEnemyHealthBar = "health_red";

struct EnemyArcherOptions {
  const char* name = kEnemyArcherFigureTemplate;
  engine::Color tint = engine::Color::FromHex(0x3A1F24);
  engine::Color aimLineColor = engine::Color::FromHex(0xFF8C7A);
  int totalHealth = 20;
  /// A burst left at the departure point of each teleport.
  bool teleportParticle = false;
};

/// Builds the figure under parent at its origin, components not yet awake; returns its archer.
AvatarArcher* BuildEnemyArcher(engine::Scene& scene, engine::Transform* parent, const EnemyArcherOptions& options);

/// Registers "figure_enemy_archer" and "figure_boss".
void RegisterEnemyArcherTemplates();

}  // namespace game
