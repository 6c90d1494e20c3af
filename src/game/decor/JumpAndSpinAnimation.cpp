/*
 * Builds one looping tween sequence at start and leaves the motion to it. The position read in
 * Start is the base of every hop, and the sequence is killed on destroy because its callbacks hold
 * a raw pointer to the transform.
 */
#include "game/decor/JumpAndSpinAnimation.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/TransformTweens.hpp"

namespace game {

void JumpAndSpinAnimation::Fields(engine::FieldVisitor& v) {
  v("jumpheight", jumpheight);
  v("jumpTime", jumpTime);
  v("intervalRange", intervalRange);
}

void JumpAndSpinAnimation::Start() {
  engine::Transform& t = transform();
  engine::Transform* tp = &t;
  const engine::Vector3 p = t.localPosition();
  const float yaw = t.rotation().eulerAngles().y;
  const float pause = engine::Random::Source().Range(intervalRange.x, intervalRange.y);
  // FastBeyond360 keeps the full extra turn, where a shortest-path rotation would see no
  // difference.
  auto turn = engine::Tweens::Rotate([tp] { return tp->localRotation(); },
                                     [tp](engine::Quaternion q) { tp->SetLocalRotation(q); },
                                     {0.0f, yaw + 360.0f, 0.0f}, jumpTime, engine::RotateMode::FastBeyond360)
                  .SetTarget(tp);
  auto rise = engine::TransformTweens::LocalPosition(t, p + engine::Vector3{0.0f, jumpheight, 0.0f}, jumpTime * 0.5f)
                  .SetEase(engine::EaseType::OutSine);
  auto fall = engine::TransformTweens::LocalPosition(t, p, jumpTime * 0.5f).SetEase(engine::EaseType::InSine);
  // Turn and rise start together after the pause. With jumpTime 0.5 the rise ends at 0.25 s, the
  // object hangs until 0.4 s, and the fall ends at 0.65 s.
  seq = engine::Tweens::NewSequence().AppendInterval(pause).Append(turn).Join(rise).Insert(pause + 0.4f, fall);
  seq.SetTarget(tp);
  seq.SetLoops(-1);
}

}  // namespace game
