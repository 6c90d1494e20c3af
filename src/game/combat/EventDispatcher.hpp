#pragma once
// Relay on a collider's object: arrow hits and other damage reach the avatar (or any other
// listener, such as a destructible object) through it. Every event passes the dispatcher's own
// object first.
#include "engine/core/Component.hpp"
#include "game/combat/Event.hpp"

namespace game {

class Arrow;
class Avatar;

class EventDispatcher : public engine::Component {
 public:
  ENGINE_COMPONENT(EventDispatcher)

  /// The avatar this collider belongs to; empty for non-combatants.
  engine::Ref<Avatar> AttachedAvatar;
  /// A hit here is a critical hit (heads).
  bool IsCriticalSpot = false;

  Event<engine::SceneObject&, Arrow&> onArrowHit;
  /// (own object, damage, the object that caused it, may be null)
  Event<engine::SceneObject&, int, engine::SceneObject*> onDamaged;
  Event<engine::SceneObject&> onPointerDown;
  /// 3D relays: the other collider.
  Event<engine::SceneObject&, engine::Collider&> onCollisionEnter;
  Event<engine::SceneObject&, engine::Collider&> onTriggerEnter;

  void Fields(engine::FieldVisitor& v) override;

  void OnArrowHit(Arrow& arrow) { onArrowHit(gameObject(), arrow); }
  void OnDamaged(int damage, engine::SceneObject* damager) { onDamaged(gameObject(), damage, damager); }

  void OnPointerDown(const engine::PointerEventData&) override { onPointerDown(gameObject()); }
  void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter(gameObject(), other); }
  /// The engine has no 3D collision hook yet; a 3D physics layer calls this on contact.
  void OnCollisionEnter(engine::Collider& other) { onCollisionEnter(gameObject(), other); }
};

}  // namespace game
