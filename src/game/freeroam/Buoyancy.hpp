#pragma once
// Makes a rigid body float in water bodies: while its collider overlaps one and its centre
// (+ offsetY) is under the surface, an upward force of buoyantForce x mass x (1 + depth), depth
// clamped to 0..1 (x depthPower); 85% of it while already rising, which lets it bob and settle.
#include "engine/core/Component.hpp"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class WaterBody;

class Buoyancy : public engine::Component {
 public:
  ENGINE_COMPONENT(Buoyancy)

  float buoyantForce = 8.0f;
  float depthPower = 1.0f;
  float offsetY = 0.0f;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> coll;
  float yBound = 0.0f;

  /// The force the float step gives for this water now (0 above the surface).
  float FloatForce(WaterBody& water);
  void Float(WaterBody& water);

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  // The last water touched, so a step in the same pool looks nothing up.
  engine::Ref<engine::Collider> lastWaterCollider_;
  engine::Ref<WaterBody> lastWater_;
};

}  // namespace game
