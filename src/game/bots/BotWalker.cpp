/*
 * Turns scene-authored direction groups into motion. Each physics step FixedUpdate takes the
 * current group, lets its probes judge the way, and then either advances directionIndex and turns
 * the look or pushes the body. Init sets the ragdoll that OnDead tests, and the first look.
 * Clearing allowMove_ pauses the walk without losing the place in the sequence.
 */
#include "game/bots/BotWalker.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void BotWalker::DirectionGroup::Node::Fields(engine::FieldVisitor& v) {
  v("offset", offset);
  v("direction", direction);
  v("checkForEdge", checkForEdge);
  v("groundDistance", groundDistance);
}

void BotWalker::DirectionGroup::Fields(engine::FieldVisitor& v) {
  v("nodes", nodes);
  v("direction", direction);
}

// A node's direction gives both the ray and the point where the floor is tested. With the body at
// (10, 2), offset (0.3, 0.5) and direction (0.5, 0), the ray runs from (10.3, 2.5) to (10.8, 2.5)
// and the circle drops from there. A group without nodes is never blocked.
bool BotWalker::DirectionGroup::CheckCollision(Vector2 origin, int layerMask) const {
  const auto mask = static_cast<engine::LayerMask>(layerMask);
  for (const Node& node : nodes) {
    const Vector2 start = origin + node.offset;
    if (engine::Physics2D::Raycast(start, node.direction.normalized(), node.direction.magnitude(), mask).collider)
      return true;  // a wall ahead
    if (node._CheckEdge() &&
        !engine::Physics2D::CircleCast(start + node.direction, kEdgeProbeRadius, Vector2(0.0f, -1.0f),
                                       node.groundDistance, mask)
             .collider)
      return true;  // no floor ahead
  }
  return false;
}

void BotWalker::Fields(engine::FieldVisitor& v) {
  Bot::Fields(v);
  v("walkMask", walkMask);
  v("body", body);
  v("walkSpeed", walkSpeed);
  v("walkAccel", walkAccel);
  v("directions", directions);
  v("directionIndex", directionIndex);
  v("lookTransform", lookTransform);
  v("invertLookDir", invertLookDir);
  v("AllowMove", allowMove_);
}

void BotWalker::Init(AvatarArcher& enemyArcher) {
  Bot::Init(enemyArcher);
  ragdoll = dynamic_cast<AvatarRagdoll*>(avatar.get());
  LookToCurrentDir();
}

const BotWalker::DirectionGroup* BotWalker::CurrentGroup() const {
  if (directions.empty()) return nullptr;
  const int n = static_cast<int>(directions.size());
  // The remainder of a negative index is negative in C++, so n is added before the second one: -1
  // with 3 groups gives 2.
  return &directions[static_cast<size_t>(((directionIndex % n) + n) % n)];
}

void BotWalker::LookToDir(Vector3 dir) {
  if (invertLookDir) dir = -dir;
  engine::Transform* look = lookTransform.get();
  if (!look || directions.empty()) return;
  // An earlier turn still running would write the same rotation as the new one.
  engine::TweenManager::Current().Kill(look, false);
  const Quaternion to = Quaternion::LookRotation(dir, Vector3::up());
  engine::Ref<engine::Transform> target(look);
  engine::Tweens::Rotate([target] { return target ? target->rotation() : Quaternion::identity(); },
                         [target](Quaternion q) {
                           if (target) target->SetRotation(q);
                         },
                         to, kLookTurnSeconds)
      .SetTarget(look);
}

void BotWalker::LookToCurrentDir() {
  // The direction's raw length sets how far the look turns from the viewer: (1, 0) gives 45
  // degrees, (3, 0) about 72.
  if (const DirectionGroup* g = CurrentGroup()) LookToDir({g->direction.x, g->direction.y, -1.0f});
}

void BotWalker::FixedUpdate() {
  const Avatar* own = avatar.get();
  engine::Rigidbody2D* b = body.get();
  if (!enemy || !own || own->Dead() || !allowMove_ || !b) return;
  const DirectionGroup* g = CurrentGroup();
  if (!g) return;
  const Vector3 at = b->transform().position();
  if (g->CheckCollision({at.x, at.y}, walkMask.layerMask)) {
    ++directionIndex;
    LookToCurrentDir();
    return;
  }
  // The speed counts vertical motion too, so a fast fall also stops the push. Mass in the force
  // makes heavy and light bodies gain speed alike.
  if (b->velocity().magnitude() < walkSpeed)
    b->AddForce(g->direction.normalized() * (b->mass() * walkAccel * engine::Time::fixedDeltaTime()));
}

void BotWalker::OnDead(Avatar&) {
  if (ragdoll) return;
  if (engine::Rigidbody2D* b = body.get()) b->SetBodyType(engine::RigidbodyType2D::Static);
}

}  // namespace game
