#pragma once
// What one flight cast of an arrow met.
#include "engine/core/Ref.hpp"
#include "engine/physics2d/RaycastHit2D.hpp"

namespace game {

class Arrow;
class EventDispatcher;

struct HitData {
  /// The arrow that cast; empty when the cast met no collider at all.
  engine::Ref<Arrow> arrow;
  /// The dispatcher of the collider hit, when the cast counts as a hit and there is one.
  engine::Ref<EventDispatcher> HitDispatcher;
  /// The first collider along the cast; empty when none was met.
  engine::RaycastHit2D raycastHit;
  /// The cast counts as a hit (not a trigger, not a part of the arrow's own shooter).
  bool hit = false;
};

}  // namespace game
