#pragma once
// Tweens of a transform's pose. Each one targets the transform, so the engine kills it when the
// transform is destroyed and it never writes into freed memory.
#include "engine/core/Transform.hpp"
#include "engine/core/Tweens.hpp"

namespace engine::TransformTweens {

inline Tween Position(Transform& t, const Vector3& end, float duration) {
  Transform* p = &t;
  return Tweens::To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration).SetTarget(p);
}

inline Tween LocalPosition(Transform& t, const Vector3& end, float duration) {
  Transform* p = &t;
  return Tweens::To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration)
      .SetTarget(p);
}

inline Tween LocalScale(Transform& t, const Vector3& end, float duration) {
  Transform* p = &t;
  return Tweens::To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, duration)
      .SetTarget(p);
}

inline Tween PunchLocalScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f) {
  Transform* p = &t;
  return Tweens::Punch([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, punch, duration,
                       vibrato, elasticity)
      .SetTarget(p);
}

}  // namespace engine::TransformTweens
