/*
 * Turns off contacts within each side and cuts dead parts off from all but the level.
 */
#include "game/combat/FigureLayers.hpp"

#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Physics2DTypes.hpp"

namespace game::figure_layers {

void SetupFigureLayerCollisions() {
  using engine::Physics2D;
  Physics2D::SetLayerName(kPlayer, "Player");
  Physics2D::SetLayerName(kEnemy, "Enemy");
  Physics2D::SetLayerName(kDeadBodyPart, "DeadBodyPart");
  Physics2D::IgnoreLayerCollision(kPlayer, kPlayer);
  Physics2D::IgnoreLayerCollision(kEnemy, kEnemy);
  // The third argument is the ignore flag: false for kLevel, true for the rest, kDeadBodyPart
  // itself included.
  for (int layer = 0; layer < engine::kLayerCount; ++layer) {
    Physics2D::IgnoreLayerCollision(kDeadBodyPart, layer, layer != kLevel);
  }
}

}  // namespace game::figure_layers
