/*
 * Turns an avatar's child bodies into a ragdoll that reacts to hits. Awake fills the part and
 * balancer lists, which the limp timer, the death blast and the size tween then walk. Both damage
 * callbacks take the same path: note whether the avatar was already dead, let the base class
 * handle the hit, push the torso, and blow the parts apart if this hit was the fatal one. The
 * lists hold references that can go empty when a part is destroyed, so they are checked before
 * use.
 */
#include "game/combat/AvatarRagdoll.hpp"

#include <cfloat>

#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/decor/OutlineEffect.hpp"

namespace game {

using engine::Rigidbody2D;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The header spells the layer as a literal, so this stops the build should it drift from the
// shared figure layers.
static_assert(AvatarRagdoll::_deadBodyPartLayerNumber == figure_layers::kDeadBodyPart);

void AvatarRagdoll::Fields(engine::FieldVisitor& v) {
  Avatar::Fields(v);
  v("onDeathExplosionForce", onDeathExplosionForce);
  v("damageRequiredToGoLimp", damageRequiredToGoLimp);
}

void AvatarRagdoll::Awake() {
  Avatar::Awake();
  bodyParts.clear();
  bodyParts.reserve(10);
  std::vector<Transform*> children = transform().children();
  for (Transform* child : children) _AddBodyPartHelper(*child);

  Rigidbody2D* own = gameObject().GetComponent<Rigidbody2D>();
  Rigidbody2D* torso = GetBodyPart("torso");
  Rigidbody2D* head = GetBodyPart("head");
  // Without a part of that name, the body on the avatar's own object stands in. That may be null
  // too, so users of torso_ and head_ have to check.
  torso_ = torso ? torso : own;
  head_ = head ? head : own;
  // Without any body the avatar's own transform stays the centre.
  if (torso_) SetCenterTransform(&torso_->transform());

  balancers.clear();
  for (Rigidbody2DBalance* b : gameObject().GetComponentsInChildren<Rigidbody2DBalance>()) balancers.push_back(b);
}

// Registers a part before its children, so when two parts on one chain share a name, GetBodyPart
// finds the upper one.
void AvatarRagdoll::_AddBodyPartHelper(Transform& bodyPart) {
  engine::SceneObject& obj = bodyPart.gameObject();
  Rigidbody2D* body = obj.GetComponent<Rigidbody2D>();
  if (!body) return;
  bodyParts.emplace_back(obj.name, body);
  auto* dispatcher = obj.AddComponent<EventDispatcher>();
  dispatcher->IsCriticalSpot = obj.name == "head";
  Hook(*dispatcher);
  std::vector<Transform*> children = bodyPart.children();
  for (Transform* child : children) _AddBodyPartHelper(*child);
}

Rigidbody2D* AvatarRagdoll::GetBodyPart(const std::string& partName) const {
  for (const auto& [name, body] : bodyParts)
    if (name == partName) return body.get();
  return nullptr;
}

void AvatarRagdoll::OnDamaged(engine::SceneObject& g, int damage, engine::SceneObject* damager) {
  // Read before the base call, which can change it. A hit on a corpse stops below, and Explode
  // runs just for the hit that takes the avatar from alive to dead.
  const bool wasDead = Dead();
  Avatar::OnDamaged(g, damage, damager);
  if (wasDead) return;
  Vector3 d;
  if (damager && torso_) d = (torso_->transform().position() - damager->transform().position()).normalized();
  // A unit direction in the drawing plane gives an impulse of 15 x 3 = 45. Any z part is dropped
  // after normalizing, so a depth difference weakens the push.
  GettingHitHelper(Vector2(d.x, d.y) * kDamagePush, damage);
  if (Dead()) Explode();
}

void AvatarRagdoll::OnArrowHitCallback(engine::SceneObject& limb, Arrow& arrow) {
  const bool wasDead = Dead();
  Avatar::OnArrowHitCallback(limb, arrow);
  if (wasDead) return;
  // The arrow's velocity is the push itself, without kDamagePush: at 20 units per second the torso
  // gets an impulse of 60.
  GettingHitHelper(arrow.Velocity(), arrow.Damage);
  if (Dead()) Explode();
}

void AvatarRagdoll::GettingHitHelper(Vector2 force, int damage) {
  if (Rigidbody2D* torso = torso_.get()) torso->AddForce(force * kPushScale, engine::ForceMode2D::Impulse);
  // With the default threshold of 10, damage 9 leaves the balancers on and damage 10 turns them
  // off for one second. At zero health or less, FLT_MAX keeps them off for good.
  if (damage >= damageRequiredToGoLimp) DeactiveBalencersForSeconds(Health() > 0 ? 1.0f : FLT_MAX);
}

void AvatarRagdoll::DeactiveBalencersForSeconds(float seconds) {
  for (auto& b : balancers)
    if (Rigidbody2DBalance* balancer = b.get()) balancer->DeactivateBalacenceForSeconds(seconds);
}

void AvatarRagdoll::Explode() {
  // A highlighted figure loses its rim with its body.
  if (OutlineEffect* outline = gameObject().GetComponent<OutlineEffect>()) engine::Engine::Get().Destroy(outline);
  for (auto& b : balancers)
    if (Rigidbody2DBalance* balancer = b.get()) balancer->SetEnabled(false);
  for (auto& [name, ref] : bodyParts) {
    Rigidbody2D* part = ref.get();
    if (!part) continue;
    if (auto* hinge = part->gameObject().GetComponent<engine::HingeJoint2D>()) hinge->SetEnabled(false);
    part->transform().SetParent(nullptr, true);
    // Set before the impulses below, since a static or kinematic body does not react to them.
    part->SetBodyType(engine::RigidbodyType2D::Dynamic);
    part->SetSimulated(true);
    // Scaling by mass gives heavy and light parts the same range of speed change: at force 5 a 2
    // kg part gets up to 10 per axis, which is 5 units per second.
    const float f = onDeathExplosionForce * part->mass();
    const float x = engine::Random::Range(-f, f);
    const float y = engine::Random::Range(-f, f);
    const float spin = engine::Random::Range(-f, f);
    part->AddForce({x, y}, engine::ForceMode2D::Impulse);
    part->AddTorque(spin, engine::ForceMode2D::Impulse);
    part->gameObject().layer = _deadBodyPartLayerNumber;
  }
}

void AvatarRagdoll::TweenBodyPartsSizes(float size, float time) {
  for (auto& [name, ref] : bodyParts) {
    Rigidbody2D* part = ref.get();
    if (!part) continue;
    Transform* t = &part->transform();
    // The callbacks hold a reference and not the raw pointer, because the part may be destroyed
    // while the tween runs; the setter then does nothing.
    engine::Ref<Transform> target(t);
    engine::Tweens::To([target] { return target ? target->localScale() : Vector3::one(); },
                       [target](Vector3 s) {
                         if (target) target->SetLocalScale(s);
                       },
                       Vector3{size, size, size}, time)
        .SetTarget(t);
  }
}

}  // namespace game
