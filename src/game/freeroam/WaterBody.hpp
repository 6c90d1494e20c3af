#pragma once
// A body of water: a trigger collider whose top is the surface (or a set surface level).
// Characters entering it wade and swim; Buoyancy bodies inside it float.
#include "engine/core/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

class WaterBody : public engine::Component {
 public:
  ENGINE_COMPONENT(WaterBody)

  bool customSurfaceLevel = false;
  float surfaceLevel = 0.0f;
  engine::Ref<engine::Collider> coll;

  /// The surface height: surfaceLevel when custom, else the top of the collider (kept in
  /// surfaceLevel).
  float GetYBound();

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
