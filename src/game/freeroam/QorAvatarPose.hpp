#pragma once
// Poses the character's simple body from its animator: legs and arms swing with "MoveSpeed",
// arms paddle while "Swimming", the body wobbles while "Stun", tucks while "InAir", and falls
// over in "DieForward" / "DieBackwards".
#include "engine/core/Component.hpp"

namespace engine {
class Animator;
}

namespace game {

class QorAvatarPose : public engine::Component {
 public:
  ENGINE_COMPONENT(QorAvatarPose)

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> body;
  engine::Ref<engine::Transform> leftLeg;
  engine::Ref<engine::Transform> rightLeg;
  engine::Ref<engine::Transform> leftArm;
  engine::Ref<engine::Transform> rightArm;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

 private:
  float phase_ = 0.0f;
  float fall_ = 0.0f;
};

}  // namespace game
