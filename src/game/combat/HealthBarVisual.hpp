#pragma once
// A floating health bar drawn in the world: a front bar that drops almost at once, a trailing
// bar that follows it, and the health number. A bar is any transform whose local x scale is its
// fill (0..1); build it anchored at its left end (a box whose offset is half its width), so it
// shrinks towards the left. Pooled like every effect; it despawns only when told (its avatar's
// death), so autoDespawn defaults to false here.
#include "engine/core/Transform.hpp"
#include "engine/core/Tween.hpp"
#include "game/effects/EffectObject.hpp"

namespace engine {
class WorldText;
}

namespace game {

class HealthBarVisual : public EffectObject {
 public:
  ENGINE_COMPONENT(HealthBarVisual)
  HealthBarVisual() { autoDespawn = false; }

  /// Trailing bar (0.5 s, ease-in quad) and front bar (0.1 s, default ease).
  engine::Ref<engine::Transform> sliderMid;
  engine::Ref<engine::Transform> sliderTop;
  engine::Ref<engine::WorldText> healthText;
  engine::Ref<engine::Transform> followTarget;
  /// World units above followTarget.
  float yOffset = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void LateUpdate() override;
  void OnDespawned() override { StopHealthBar(); }

  void Init(int healthAmount, engine::Transform* follow, float offsetY);
  /// Shows `health`; both fills go to t (tweened when animate).
  void UpdateHealth(int health, float t, bool animate);
  void StopHealthBar();

  static float Fill(const engine::Transform* bar);
  static void SetFill(engine::Transform* bar, float t);

 private:
  engine::Tween midTween_, topTween_;
};

}  // namespace game
