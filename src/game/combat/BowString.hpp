#pragma once
// The bow's string, drawn as two thin quads from the limb tips to the nock point. While a hand
// (target) holds the string grip the string is drawn back to it; otherwise it hangs straight
// between the tips. Runs in LateUpdate, after the archer has moved the hands for the frame.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class ShapeRenderer;
}

namespace game {

class BowString final : public engine::Component {
 public:
  ENGINE_COMPONENT(BowString)

  /// The two halves, children of the bow, and the tips they start from (bow space).
  engine::Ref<engine::ShapeRenderer> halfA, halfB;
  engine::Vector2 tipA, tipB;
  /// Where a drawing hand holds the string, and the points that may hold it.
  engine::Ref<engine::Transform> grip;
  std::vector<engine::Ref<engine::Transform>> hands;
  /// World units.
  float width = 0.022f;
  /// A hand this near the grip holds the string.
  static constexpr float kHoldDistance = 0.1f;

  void Fields(engine::FieldVisitor& v) override;
  void LateUpdate() override;
  /// True while a hand holds the string drawn.
  bool Drawn() const;
  /// Makes r a quad of the given width from a to b (its own object's space).
  static void SetSegment(engine::ShapeRenderer& r, engine::Vector2 a, engine::Vector2 b, float width);
};

}  // namespace game
