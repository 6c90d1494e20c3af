#pragma once
// On death: hides the listed objects, then spawns an effect at the anchor's pose.
#include <string>
#include <vector>

#include "engine/core/Transform.hpp"
#include "game/combat/AvatarAction.hpp"

namespace game {

class AvatarDeathParticleAction : public AvatarAction {
 public:
  ENGINE_COMPONENT(AvatarDeathParticleAction)
  std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;
  std::string deathParticleName;
  /// Where the effect appears; without one, nothing is spawned.
  engine::Ref<engine::Transform> spawnAnchor;

  void Fields(engine::FieldVisitor& v) override;
  void OnDeath(Avatar& avatar) override;
};

}  // namespace game
