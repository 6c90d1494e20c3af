#include "app/lib/AutoplayHazards.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "game/hazards/AngularObstacleMover.hpp"
#include "game/hazards/CircularObstacleMover.hpp"
#include "game/hazards/DamageTrigger.hpp"
#include "game/hazards/LinearObstacleMover.hpp"
#include "game/hazards/TweenObstacleMover.hpp"

namespace app::autoplay_hazards {

using engine::Bounds2D;
using engine::Vector2;

namespace {

Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

Bounds2D Around(Vector2 c, float r) { return {c - Vector2{r, r}, c + Vector2{r, r}}; }

void Add(Bounds2D& b, Vector2 p) {
  b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
  b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
}

// Where the trigger's collider can be while its mover runs: the whole circle of a swing or an
// orbit, the box of a path's waypoints; its own bounds when nothing moves it.
Bounds2D Reach(const game::DamageTrigger& trigger, const engine::Collider2D& col) {
  Bounds2D b = col.bounds();
  const Vector2 ext = b.extents();
  const float size = std::max(ext.x, ext.y);
  const Vector2 at = XY(col.transform().position());
  for (const engine::Transform* t = &trigger.transform(); t; t = t->parent()) {
    const engine::SceneObject& o = t->gameObject();
    if (o.GetComponent<game::AngularObstacleMover>()) {
      const Vector2 pivot = XY(t->position());
      return Around(pivot, (at - pivot).magnitude() + size);
    }
    if (const auto* m = o.GetComponent<game::CircularObstacleMover>()) {
      const Vector2 centre = XY(m->startingRadius > 0.0f ? m->worldCircleCenter : t->position() + m->circleCenter);
      return Around(centre, (at - centre).magnitude() + size);
    }
    if (const auto* m = o.GetComponent<game::LinearObstacleMover>()) {
      const Vector2 offset = at - XY(t->position());
      for (size_t i = 0; i < m->to.size(); ++i) Add(b, XY(m->GetPositionByIndex(static_cast<int>(i))) + offset);
      b.min -= ext;
      b.max += ext;
      return b;
    }
    if (const auto* m = o.GetComponent<game::TweenObstacleMover>()) {
      const Vector2 offset = at - XY(t->position());
      for (size_t i = 0; i < m->targets.size(); ++i) Add(b, XY(m->GetPositionByIndex(static_cast<int>(i))) + offset);
      b.min -= ext;
      b.max += ext;
      return b;
    }
  }
  return b;
}

}  // namespace

bool Dangerous(Vector2 p, float margin) {
  // Where the figure comes to rest below p: the first solid thing under it.
  float floor = p.y - 60.0f;
  for (float y = p.y;;) {
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({p.x, y}, {0.0f, -1.0f}, y - floor, 1u);
    const engine::Collider2D* c = hit.collider.get();
    if (!c) break;
    if (!c->isTrigger()) {
      floor = hit.point.y;
      break;
    }
    y = hit.point.y - 0.01f;  // a trigger is no floor: look on below it
  }
  for (const game::DamageTrigger* trigger : engine::Engine::Get().FindObjectsOfType<game::DamageTrigger>()) {
    if (!trigger->isActiveAndEnabled() || !trigger->canDamage) continue;
    const auto* col = trigger->gameObject().GetComponent<engine::Collider2D>();
    if (!col || !col->enabled()) continue;
    const Bounds2D r = Reach(*trigger, *col);
    const bool acrossX = p.x >= r.min.x - margin && p.x <= r.max.x + margin;
    // From the floor it lands on up to its head once it stands there (or p, if higher).
    const float head = std::max(p.y, floor + kFigureHeight);
    const bool acrossY = head + margin >= r.min.y && floor - margin <= r.max.y;
    if (acrossX && acrossY) return true;
  }
  return false;
}

}  // namespace app::autoplay_hazards
