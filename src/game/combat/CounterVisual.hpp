#pragma once
// A pooled counter that floats above a transform: one icon per unit (icons are made on demand
// from iconPrefab and never destroyed, only hidden) and an optional number.
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/effects/EffectObject.hpp"

namespace engine {
class SceneObject;
class WorldText;
}  // namespace engine

namespace game {

class CounterVisual : public EffectObject {
 public:
  ENGINE_COMPONENT(CounterVisual)

  engine::TemplateRef iconPrefab;
  engine::Ref<engine::Transform> containerTransform;
  /// Local x step between icons under the container.
  float iconSpacing = 0.3f;
  /// Shows the count as a number when set.
  engine::Ref<engine::WorldText> countText;
  engine::Ref<engine::Transform> followTarget;
  float yOffset = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void Init(int count, engine::Transform* follow, float offsetY);
  /// Icon i is active exactly when i < count; a negative count shows none.
  void SetCounter(int count);
  void LateUpdate() override;

  int count() const { return count_; }
  const std::vector<engine::Ref<engine::SceneObject>>& iconList() const { return icons; }

 private:
  std::vector<engine::Ref<engine::SceneObject>> icons;
  int count_ = 0;
};

}  // namespace game
